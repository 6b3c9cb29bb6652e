/*
 * Answers ray casts and sphere overlaps against the physics world of the current World, and reads
 * or changes that world's gravity and trigger setting. A query looks the world up afresh, turns
 * its layer mask and trigger choice into a resolved filter, and calls Sync before it searches, so
 * that pending changes are seen. Rays become finite Bullet segments first; the results come back
 * as fractions of a segment and are converted to engine types at the end. With no physics world,
 * queries find nothing and the getters return fixed defaults. Between calls the code itself keeps
 * just the warning flag and the scratch vectors of RaycastEach.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/internal/physics_impl.h"
#include "engine/physics/internal/queries.h"

namespace kestrel {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Longer rays are cut here (single precision).
constexpr float kMaxRayLength = 1.0e6f;

// Returns nullptr when there is no current World or it has no physics world, so callers must
// check. The static flag limits the log to the first failure; later ones are silent.
PhysicsWorld::Impl* Current() {
    if (World::hasCurrent()) {
        if (PhysicsWorld* p = PhysicsWorld::Of(World::current()))
            return &p->impl();
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Debug::LogError("[physics] no physics world installed in the current World");
    }
    return nullptr;
}

physics_detail::ResolvedFilter Resolve(const PhysicsWorld::Impl& impl, int layerMask,
                                       QueryTriggerInteraction triggers) {
    physics_detail::ResolvedFilter f;
    f.layerMask = layerMask;
    // UseGlobal takes the world's flag at the time of the call, Collide gives true and Ignore
    // gives false. The ignore fields keep their defaults here; the QueryFilter overload of Raycast
    // fills them in afterwards.
    f.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                        ? impl.queriesHitTriggers
                        : triggers == QueryTriggerInteraction::Collide;
    return f;
}

// Needs the same end points the ray was cast with, because r.fraction is relative to them. For a
// 10 unit segment and a fraction of 0.25, the point lies a quarter of the way along and the
// distance is 2.5.
RaycastHit ToHit(const physics_detail::RayResult& r, const btVector3& from, const btVector3& to) {
    RaycastHit hit;
    hit.collider = r.collider->collider;
    hit.point = FromBt(from.lerp(to, r.fraction));
    hit.normal = FromBt(r.normal);
    hit.distance = (to - from).length() * r.fraction;
    hit.rigidbody = r.collider->body ? r.collider->body->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
    return hit;
}

// The ray's end points; false for a ray that can hit nothing.
bool Segment(Vector3 origin, Vector3 direction, float maxDistance, btVector3& from, btVector3& to) {
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is rejected along with zero and
    // negative ones.
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f))
        return false;
    // The default distance is infinity, which would give infinite or NaN end points when
    // multiplied by the direction; the cut keeps them finite.
    const float length = std::min(maxDistance, kMaxRayLength);
    from = ToBt(origin);
    to = ToBt(origin + dir * length);
    return true;
}

bool RaycastWith(PhysicsWorld::Impl& impl, Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance, const physics_detail::ResolvedFilter& filter) {
    btVector3 from, to;
    if (!Segment(origin, direction, maxDistance, from, to))
        return false;
    // Comes after the Segment test, so a ray that can hit nothing costs no Sync. On a miss the
    // caller's hit is left as it was.
    impl.Sync(false);
    physics_detail::RayResult r;
    if (!physics_detail::CastRay(impl, from, to, filter, r))
        return false;
    hit = ToHit(r, from, to);
    return true;
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld::Impl* impl = Current();
    return impl ? impl->gravity : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(Vector3 g) {
    if (World::hasCurrent()) {
        if (PhysicsWorld* p = PhysicsWorld::Of(World::current())) {
            p->SetGravity(g);
            return;
        }
    }
    // Reached just when there is no world to set; called for its warning, with the result dropped.
    Current();
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld::Impl* impl = Current();
    return impl ? impl->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld::Impl* impl = Current())
        impl->queriesHitTriggers = hit;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld::Impl* impl = Current();
    if (!impl)
        return false;
    return RaycastWith(*impl, origin, direction, hit, maxDistance,
                       Resolve(*impl, layerMask, triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      const QueryFilter& filter) {
    PhysicsWorld::Impl* impl = Current();
    if (!impl)
        return false;
    physics_detail::ResolvedFilter f = Resolve(*impl, filter.layerMask, filter.triggers);
    // Runs before the body's record is read below, so the pointer is taken from the synchronised
    // state.
    impl->Sync(false);
    if (filter.ignoreBody) {
        f.ignoreBody =
            physics_detail::Access::Link(const_cast<Rigidbody&>(*filter.ignoreBody)).get();
    }
    f.ignoreObject = filter.ignoreObject;
    return RaycastWith(*impl, origin, direction, hit, maxDistance, f);
}

void Physics::RaycastEach(std::span<const Vector3> origins, Vector3 direction,
                          std::span<bool> found, std::span<RaycastHit> hits, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
    // The shortest span sets the count, so no span is overrun; entries past it are not touched.
    const std::size_t n = std::min({origins.size(), found.size(), hits.size()});
    // Clearing first lets every early return below report misses.
    std::fill_n(found.begin(), n, false);
    PhysicsWorld::Impl* impl = Current();
    if (!impl || n == 0)
        return;
    const physics_detail::ResolvedFilter filter = Resolve(*impl, layerMask, triggers);
    // Kept from one call to the next: a row of sensors asks every frame.
    thread_local std::vector<btVector3> from, to;
    thread_local std::vector<physics_detail::RayResult> results;
    from.resize(n);
    to.resize(n);
    // Old results may remain in the reused elements, so an entry means something only where
    // found[i] is true.
    results.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!Segment(origins[i], direction, maxDistance, from[i], to[i]))
            return;  // the direction or the distance lets no ray hit anything
    }
    impl->Sync(false);
    physics_detail::CastRays(
        *impl, std::span<const btVector3>(from.data(), n), std::span<const btVector3>(to.data(), n),
        filter, std::span<physics_detail::RayResult>(results.data(), n), found.first(n));
    // Entries of hits whose ray missed keep their previous contents.
    for (std::size_t i = 0; i < n; ++i) {
        if (found[i])
            hits[i] = ToHit(results[i], from[i], to[i]);
    }
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld::Impl* impl = Current();
    if (!impl)
        return out;
    btVector3 from, to;
    if (!Segment(origin, direction, maxDistance, from, to))
        return out;
    impl->Sync(false);
    // The hits keep the order in which CastRayAll returns them.
    for (const auto& r :
         physics_detail::CastRayAll(*impl, from, to, Resolve(*impl, layerMask, triggers))) {
        out.push_back(ToHit(r, from, to));
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Impl* impl = Current();
    if (!impl || !(radius > 0.0f))
        return out;
    impl->Sync(false);
    const physics_detail::ResolvedFilter filter = Resolve(*impl, layerMask, triggers);

    // The shape and the probe live on the stack and are never added to the world; they have to
    // outlast contactTest, which uses them.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Collect final : btCollisionWorld::ContactResultCallback {
        Collect(const PhysicsWorld::Impl& i, const physics_detail::ResolvedFilter& f,
                const btCollisionObject* p)
            : impl(i), filter(f), probe(p) {}
        const PhysicsWorld::Impl& impl;
        const physics_detail::ResolvedFilter& filter;
        const btCollisionObject* probe;
        std::vector<physics_detail::ColliderRecord*> found;

        // Replaces Bullet's default group and mask test with the query's filter, turning away
        // whole objects before contacts are computed.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            // Bullet can also report pairs that are close but still apart, with a positive
            // distance. Zero, just touching, counts as an overlap.
            if (cp.getDistance() > 0.0f)
                return 0;
            // The probe may be on either side of the pair, so the other object and its index must
            // be taken from the same side.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            physics_detail::ColliderRecord* c =
                impl.ColliderOf(other, firstIsProbe ? index1 : index0);
            // The object passed the filter in needsCollision; here the single collider found
            // through the index is tested too.
            if (c && filter.Admits(*c))
                found.push_back(c);
            return 0;
        }
    } collect(*impl, filter, &probe);
    impl->dynamics->contactTest(&probe, collect);
    // One collider can be reported for several contact points. Sorting by id puts its copies side
    // by side, as unique requires, and gives a stable order: ids 7, 3, 7 become 3, 7, 7 and then
    // 3, 7.
    std::sort(collect.found.begin(), collect.found.end(),
              [](const auto* a, const auto* b) { return a->id < b->id; });
    collect.found.erase(std::unique(collect.found.begin(), collect.found.end()),
                        collect.found.end());
    for (auto* c : collect.found)
        out.push_back(c->collider);
    return out;
}

}  // namespace kestrel
