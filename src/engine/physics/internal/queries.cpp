#include "engine/physics/internal/queries.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel::physics_detail {
namespace {

bool UnderObject(const GameObject* go, const GameObject* root) {
    return go == root || go->transform()->IsChildOf(root->transform());
}

// The collider a ray result names: the object's own collider, or the compound child that
// Bullet reports in the shape info (part -1, index = child).
ColliderRecord* ColliderOfRay(const btCollisionWorld::LocalRayResult& r) {
    const auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
    if (!tag)
        return nullptr;
    if (tag->kind == ObjectTag::Kind::Collider) {
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(tag));
    }
    const auto* b = static_cast<const BodyRecord*>(tag);
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    for (ColliderRecord* c : b->solids) {
        if (c->childIndex == child)
            return c;
    }
    return nullptr;
}

// Where the ray from `from` to `to` enters a box shape of `obj` (its faces, margin included),
// as a fraction of the ray, with the face's world normal. No hit for a ray that starts inside
// or on the box, or misses it within its length.
bool RayIntoBox(const btCollisionObject& obj, const btBoxShape& box, const btVector3& from,
                const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btTransform& pose = obj.getWorldTransform();
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;  // parallel to this pair of faces, outside them
            continue;
        }
        btScalar near = (-half[i] - a[i]) / d[i];
        btScalar far = (half[i] - a[i]) / d[i];
        btScalar faceSide = -1;  // entering through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            faceSide = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = faceSide;
        }
        exit = std::min(exit, far);
        if (enter > exit)
            return false;
    }
    if (axis < 0 || enter <= 0 || enter > 1)
        return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Admitted hits only; a ray that starts inside a shape does not hit it.
template <class Keep>
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const ResolvedFilter& f, Keep k, const btVector3& rayFrom, const btVector3& rayTo)
        : filter(f), keep(k), from(rayFrom), to(rayTo) {
        // Bullet's default ray-versus-convex test is off by millimetres, depending on where the
        // ray starts: enough to shake a suspension. The GJK cast is exact for boxes.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const ResolvedFilter& filter;
    Keep keep;
    btVector3 from;
    btVector3 to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.Admits(obj))
            return false;
        // A lone box (a static box collider, the usual ground and road) is answered here, in
        // closed form, instead of by the iterative GJK cast: the same face hits at a fraction
        // of the cost. Bodies are compounds and go the general way.
        if (obj->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return true;
        const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag || tag->kind != ObjectTag::Kind::Collider)
            return true;
        auto* c = const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(tag));
        btScalar fraction = 1;
        btVector3 normal(0, 1, 0);
        auto& self = const_cast<RayCallback&>(*this);
        if (RayIntoBox(*obj, *static_cast<const btBoxShape*>(obj->getCollisionShape()), from, to,
                       fraction, normal) &&
            fraction < m_closestHitFraction) {
            normal.safeNormalize();
            self.keep(RayResult{c, fraction, normal}, self);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRecord* c = ColliderOfRay(r);
        if (!c || !filter.Admits(*c))
            return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (r.m_hitFraction <= 0.0f)
            return m_closestHitFraction;  // started inside
        n.safeNormalize();
        return keep(RayResult{c, r.m_hitFraction, n}, *this);
    }
};

}  // namespace

bool ResolvedFilter::Admits(const btCollisionObject* obj) const {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag)
        return false;
    if (tag->kind == ObjectTag::Kind::Collider) {
        return Admits(*static_cast<const ColliderRecord*>(tag));
    }
    const auto* b = static_cast<const BodyRecord*>(tag);
    if (b == ignoreBody)
        return false;
    if (ignoreObject && UnderObject(b->rb->gameObject(), ignoreObject))
        return false;
    return true;
}

bool ResolvedFilter::Admits(const ColliderRecord& c) const {
    if (c.isTrigger() && !hitTriggers)
        return false;
    if (c.body && c.body == ignoreBody)
        return false;
    const GameObject* go = c.collider->gameObject();
    if ((layerMask & (1 << (go->layer & 31))) == 0)
        return false;
    if (ignoreObject) {
        if (UnderObject(go, ignoreObject))
            return false;
        if (c.body && UnderObject(c.body->rb->gameObject(), ignoreObject))
            return false;
    }
    return true;
}

bool CastRay(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
             const ResolvedFilter& filter, RayResult& out) {
    RayResult best;
    bool found = false;
    auto keep = [&](const RayResult& r, btCollisionWorld::RayResultCallback& cb) {
        if (!found || r.fraction < best.fraction ||
            (r.fraction == best.fraction && r.collider->id < best.collider->id)) {
            best = r;
            found = true;
        }
        cb.m_collisionObject = nullptr;
        cb.m_closestHitFraction = best.fraction;
        return best.fraction;
    };
    RayCallback<decltype(keep)> cb(filter, keep, from, to);
    impl.dynamics->rayTest(from, to, cb);
    if (found)
        out = best;
    return found;
}

std::vector<RayResult> CastRayAll(const PhysicsWorld::Impl& impl, const btVector3& from,
                                  const btVector3& to, const ResolvedFilter& filter) {
    std::vector<RayResult> hits;
    auto keep = [&](const RayResult& r, btCollisionWorld::RayResultCallback& cb) {
        hits.push_back(r);
        return cb.m_closestHitFraction;  // keep looking along the whole ray
    };
    RayCallback<decltype(keep)> cb(filter, keep, from, to);
    impl.dynamics->rayTest(from, to, cb);
    std::sort(hits.begin(), hits.end(), [](const RayResult& a, const RayResult& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    // One hit per collider: the nearest.
    std::vector<RayResult> unique;
    for (const RayResult& r : hits) {
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&](const RayResult& u) { return u.collider == r.collider; });
        if (!seen)
            unique.push_back(r);
    }
    return unique;
}

}  // namespace kestrel::physics_detail
