#pragma once
/// Colliders: the shapes the physics world sees.
///
/// A collider belongs to its own object and to the nearest Rigidbody on that object or above it
/// (attachedRigidbody()). Colliders under one rigid body move with it as one compound body; a
/// collider with no rigid body above it is static (it may still be moved by code: its pose
/// follows its transform before every physics step).
///
/// A trigger collider (isTrigger) blocks nothing and reports overlaps: OnTriggerEnter, Stay and
/// Exit on the behaviours of both objects (see PhysicsWorld). Two colliders of which neither
/// belongs to a rigid body never report anything to each other, as in any component engine: a
/// volume that is moved by code and must see static volumes needs a kinematic Rigidbody.
///
/// Fields may be changed at any time; the change reaches the physics world before the next
/// physics step. Mesh and height data go through their setters. Enabling, disabling and moving
/// a collider is seen by queries at once.
/// A collider takes part while its object is active in hierarchy and it is enabled.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace kestrel {

class Rigidbody;

class Collider : public Component {
public:
    /// Reports overlaps instead of blocking.
    bool isTrigger = false;
    /// For a trigger under a rigid body: whether it reports static solids (the ground, walls)
    /// too. A marker that only other vehicles and rays look for sets it false, which spares the
    /// physics testing it against the terrain under it every step.
    bool seesStaticSolids = true;
    /// Offset of the shape in the object's own axes (scaled with the object).
    Vector3 center = Vector3::zero();

    bool enabled() const { return enabled_; }
    /// A disabled collider leaves the physics world at once; inside a trigger this sends no
    /// exit, and enabling it again inside the volume sends a new enter.
    void SetEnabled(bool enabled);

    /// The Rigidbody on this object or the nearest ancestor that has one; nullptr for a static
    /// collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounding box of the shape at its current pose (zero size if not in a world).
    Bounds bounds() const;

    /// True while this collider is part of a physics world (active, enabled, world installed).
    bool registered() const { return record_.get() != nullptr; }
    /// Bumped by the setters of mesh and height data.
    std::uint64_t dataVersion() const { return dataVersion_; }

    void Reflect(Reflector& r) override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
    void OnTransformChanged() override;

    /// The shape kind, for the physics world.
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain, Wheel };
    virtual Kind kind() const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other)
        : Component(other),
          isTrigger(other.isTrigger),
          seesStaticSolids(other.seesStaticSolids),
          center(other.center),
          enabled_(other.enabled_) {}
    /// Tells the physics world that data behind a setter (mesh, heights) changed.
    void DataChanged();

private:
    friend struct physics_detail::Access;
    void UpdateRegistration();

    bool enabled_ = true;
    bool engineEnabled_ = false;  // object active in hierarchy (OnEngineEnable seen)
    std::uint64_t dataVersion_ = 0;
    physics_detail::RecordLink<physics_detail::ColliderRecord> record_;
};

/// A box of `size` around `center`.
class BoxCollider final : public Collider {
    KESTREL_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    Vector3 size = Vector3::one();

    Kind kind() const override { return Kind::Box; }
    void Reflect(Reflector& r) override;
};

/// A sphere of `radius` around `center` (scaled by the largest axis of the object's scale).
class SphereCollider final : public Collider {
    KESTREL_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    float radius = 0.5f;

    Kind kind() const override { return Kind::Sphere; }
    void Reflect(Reflector& r) override;
};

/// A capsule: `height` is the full length including both caps, along local axis `direction`
/// (0 x, 1 y, 2 z). A height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
    KESTREL_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() = default;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Kind kind() const override { return Kind::Capsule; }
    void Reflect(Reflector& r) override;
};

/// A triangle mesh in the object's own axes. A static mesh (no rigid body above it) is used as
/// it is; under a rigid body, or with `convex` set, its convex hull is used.
class MeshCollider final : public Collider {
    KESTREL_COMPONENT(MeshCollider)
public:
    MeshCollider() = default;
    bool convex = false;

    /// Vertices and triangles (three vertex indices each). Indices out of range or a count that
    /// is not a multiple of three are logged and the mesh is left empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    Kind kind() const override { return Kind::Mesh; }
    void Reflect(Reflector& r) override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

/// A height field: resolution × resolution samples, heights[z * resolution + x] in 0..1 of
/// size.y; the field spans size.x along local x and size.z along local z from the object's
/// position (its corner), like a terrain. Static only: under a rigid body it is ignored.
class TerrainCollider final : public Collider {
    KESTREL_COMPONENT(TerrainCollider)
public:
    TerrainCollider() = default;

    /// A resolution below 2, a height count other than resolution², or a size that is not
    /// positive is logged and leaves the terrain empty. Heights are clamped to 0..1.
    void SetHeights(int resolution, std::vector<float> heights, Vector3 size);
    int resolution() const { return resolution_; }
    const std::vector<float>& heights() const { return heights_; }
    Vector3 size() const { return size_; }
    /// Height in world units above the object's position at a local (x, z), interpolated
    /// between the samples; 0 outside the field.
    float SampleHeight(float localX, float localZ) const;

    Kind kind() const override { return Kind::Terrain; }
    void Reflect(Reflector& r) override;

private:
    int resolution_ = 0;
    std::vector<float> heights_;
    Vector3 size_ = Vector3::zero();
};

}  // namespace kestrel
