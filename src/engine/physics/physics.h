#pragma once
/// Physics queries and settings for game code. They act on the physics world of the current
/// World (PhysicsWorld::Install); without one they log "[physics] ..." and report nothing.
///
/// Queries see the world as it is now: changes made since the last physics step (colliders
/// enabled, moved or resized, bodies teleported) are applied first.

#include <span>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace kestrel {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    /// World-space point where the ray meets the collider.
    Vector3 point;
    /// Surface normal there (unit length, facing the ray).
    Vector3 normal;
    /// Distance from the ray's origin to `point`.
    float distance = 0.0f;
    /// The collider's rigid body, nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The rigid body's transform, else the collider's.
    Transform* transform = nullptr;
};

/// Which colliders a query considers.
struct QueryFilter {
    /// Bit i set: colliders on objects of layer i are considered.
    int layerMask = ~(1 << 2);
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    /// Every collider of this body is skipped (a vehicle casting from inside itself).
    const Rigidbody* ignoreBody = nullptr;
    /// Every collider on this object or below it is skipped, and every collider of a rigid
    /// body on it or below it.
    const GameObject* ignoreObject = nullptr;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    /// Gravity of the current physics world; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    /// Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// The nearest collider along the ray within maxDistance (direction need not be unit
    /// length; a zero direction hits nothing). A collider that contains the origin is not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hit that passes the filter (e.g. skipping the caster's own colliders).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                        const QueryFilter& filter);
    /// Raycast along one direction from each of `origins` (a row of sensors): `found[i]` and
    /// `hits[i]` are what Raycast gives for origins[i]; `found` and `hits` hold at least as
    /// many entries as `origins`. Rays close together share one search of the world.
    static void RaycastEach(std::span<const Vector3> origins, Vector3 direction,
                            std::span<bool> found, std::span<RaycastHit> hits,
                            float maxDistance = Mathf::Infinity,
                            int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace kestrel
