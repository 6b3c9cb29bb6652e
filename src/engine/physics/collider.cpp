/*
 * Keeps a collider's presence in the physics world in step with its state, answers bounds and
 * height queries, and checks mesh and height data. SetEnabled and the engine hooks for enable,
 * disable and destroy each set one flag and then call UpdateRegistration, which acts when the
 * flags and the record disagree. The record is null while the collider is unregistered, so queries
 * branch on it. The mesh and height setters store their data and bump a version number.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace kestrel {

using physics_detail::Access;
using physics_detail::FromBt;
using physics_detail::PhysicsOf;

void Collider::SetEnabled(bool enabled) {
    enabled_ = enabled;
    UpdateRegistration();
}

void Collider::UpdateRegistration() {
    // Both the object's active state and the collider's own switch must be on. Only a mismatch
    // with the record goes further, so repeated calls do not register or unregister twice.
    const bool want = engineEnabled_ && enabled_;
    physics_detail::ColliderRecord* rec = record_.get();
    if (want == (rec != nullptr))
        return;
    PhysicsWorld::Impl* impl = PhysicsOf(*this);
    if (!impl)
        return;
    if (want) {
        impl->Register(this);
    } else {
        impl->Unregister(this);
    }
}

void Collider::OnEngineEnable() {
    engineEnabled_ = true;
    UpdateRegistration();
}

void Collider::OnEngineDisable() {
    engineEnabled_ = false;
    UpdateRegistration();
}

void Collider::OnEngineDestroy() {
    engineEnabled_ = false;
    UpdateRegistration();
}

void Collider::OnTransformChanged() {
    if (record_.get()) {
        if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
            impl->ColliderMoved(this);
    }
}

void Collider::DataChanged() {
    ++dataVersion_;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (const physics_detail::ColliderRecord* rec = record_.get()) {
        // A registered collider answers from its record, where a null body means static; an
        // unregistered one has to search the hierarchy.
        return rec->body ? rec->body->rb : nullptr;
    }
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    const physics_detail::ColliderRecord* rec = record_.get();
    if (!rec || !rec->shape) {
        return {transform() ? transform()->position() : Vector3::zero(), Vector3::zero()};
    }
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->Sync(false);
    btTransform pose;
    // A solid collider under a body gets its pose from the body's pose combined with its local
    // offset; a trigger or a collider without a body uses its own collision object's transform.
    if (rec->body && !rec->isTrigger()) {
        pose = rec->body->ObjectPose() * rec->localToBody;
    } else if (rec->object) {
        pose = rec->object->getWorldTransform();
    } else {
        return {transform()->position(), Vector3::zero()};
    }
    btVector3 lo, hi;
    rec->shape->getAabb(pose, lo, hi);
    // Passes centre and half size: corners at 1 and 5 on an axis give 3 and 2.
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

void Collider::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.field("isTrigger", isTrigger);
    r.field("seesStaticSolids", seesStaticSolids);
    r.field("center", center);
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.field("size", size);
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.field("radius", radius);
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.field("radius", radius);
    r.field("height", height);
    r.field("direction", direction);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const auto count = static_cast<int>(vertices.size());
    const bool badIndex = std::any_of(triangles.begin(), triangles.end(),
                                      [count](int i) { return i < 0 || i >= count; });
    if (triangles.size() % 3 != 0 || badIndex) {
        Debug::LogError("[physics] MeshCollider '" + (gameObject() ? gameObject()->name : "?") +
                        "': triangle list does not fit its " + std::to_string(count) +
                        " vertices; mesh left empty");
        // Rejected input still falls through to the assignments, so it replaces the previous mesh
        // with an empty one and bumps the version.
        vertices.clear();
        triangles.clear();
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    DataChanged();
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.field("convex", convex);
}

void TerrainCollider::SetHeights(int resolution, std::vector<float> heights, Vector3 size) {
    // The negated comparisons also reject NaN. A zero size.y is accepted as flat terrain, but x
    // and z must be positive because SampleHeight divides by them.
    const bool badSize = !(size.x > 0.0f) || !(size.z > 0.0f) || !(size.y >= 0.0f);
    // Testing the resolution first keeps a negative value from being cast, and multiplying as
    // size_t avoids int overflow, which 50000 * 50000 would cause with 32 bits.
    if (resolution < 2 || heights.size() != static_cast<std::size_t>(resolution) * resolution ||
        badSize) {
        Debug::LogError("[physics] TerrainCollider '" + (gameObject() ? gameObject()->name : "?") +
                        "': " + std::to_string(heights.size()) + " heights for resolution " +
                        std::to_string(resolution) + "; terrain left empty");
        resolution_ = 0;
        heights_.clear();
        size_ = Vector3::zero();
    } else {
        for (float& h : heights)
            h = std::clamp(h, 0.0f, 1.0f);  // NaN becomes 0 below
        for (float& h : heights) {
            if (!(h >= 0.0f))
                h = 0.0f;
        }
        resolution_ = resolution;
        heights_ = std::move(heights);
        size_ = size;
    }
    DataChanged();
}

float TerrainCollider::SampleHeight(float localX, float localZ) const {
    if (resolution_ < 2)
        return 0.0f;
    // Converts to sample units: with resolution 3 and size.x 10, localX 2.5 gives fx 0.5, halfway
    // between samples 0 and 1.
    const float fx = localX / size_.x * static_cast<float>(resolution_ - 1);
    const float fz = localZ / size_.z * static_cast<float>(resolution_ - 1);
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || fx > resolution_ - 1 || fz > resolution_ - 1) {
        return 0.0f;
    }
    // Keeps the far edge in the last cell so that x0 + 1 stays a valid index: with resolution 3
    // and fx 2, x0 is 1 and tx is 1, which yields sample 2.
    const int x0 = std::min(static_cast<int>(fx), resolution_ - 2);
    const int z0 = std::min(static_cast<int>(fz), resolution_ - 2);
    const float tx = fx - x0;
    const float tz = fz - z0;
    auto at = [this](int x, int z) {
        return heights_[static_cast<std::size_t>(z) * resolution_ + x];
    };
    const float h0 = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float h1 = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return (h0 + (h1 - h0) * tz) * size_.y;
}

void TerrainCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
}

}  // namespace kestrel
