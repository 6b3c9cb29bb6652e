#pragma once
/// Engine-internal: ray queries over the physics world, shared by Physics and the wheels.

#include <span>
#include <vector>

#include "engine/physics/internal/physics_impl.h"
#include "engine/physics/physics.h"

namespace kestrel::physics_detail {

/// What a query may hit, resolved once per query.
struct ResolvedFilter {
    int layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    const BodyRecord* ignoreBody = nullptr;
    const GameObject* ignoreObject = nullptr;

    /// Whether a collision object can be hit at all (before looking at compound children).
    bool Admits(const btCollisionObject* obj) const;
    /// Whether one collider can be hit.
    bool Admits(const ColliderRecord& c) const;
};

struct RayResult {
    ColliderRecord* collider = nullptr;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 1, 0};
};

/// The nearest admitted hit between two points.
bool CastRay(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
             const ResolvedFilter& filter, RayResult& out);
/// The collision objects whose broadphase bounds meet the box from `low` to `high`: the only
/// ones several short rays inside it can hit (a vehicle's wheels), found in one walk of the
/// broadphase instead of one per ray.
std::vector<const btCollisionObject*> ObjectsNear(const PhysicsWorld::Impl& impl,
                                                  const btVector3& low, const btVector3& high);
/// ObjectsNear into `out` (emptied first), which keeps its storage from one call to the next.
void ObjectsNear(const PhysicsWorld::Impl& impl, const btVector3& low, const btVector3& high,
                 std::vector<const btCollisionObject*>& out);
/// CastRay among those objects only: the same hit, for a ray inside their box.
bool CastRayAmong(const std::vector<const btCollisionObject*>& objects, const btVector3& from,
                  const btVector3& to, const ResolvedFilter& filter, RayResult& out);

/// CastRay for each ray from from[i] to to[i]: found[i], and out[i] where found. Rays whose
/// common box is small are cast among the objects in it, found in one walk of the broadphase.
void CastRays(const PhysicsWorld::Impl& impl, std::span<const btVector3> from,
              std::span<const btVector3> to, const ResolvedFilter& filter, std::span<RayResult> out,
              std::span<bool> found);

/// Every admitted hit, nearest first (ties by collider id).
std::vector<RayResult> CastRayAll(const PhysicsWorld::Impl& impl, const btVector3& from,
                                  const btVector3& to, const ResolvedFilter& filter);

}  // namespace kestrel::physics_detail
