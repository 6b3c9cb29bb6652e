#include "engine/physics/internal/queries.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Rays inside a box no larger than this on any side (m) are cast among the objects near them
// (see CastRay).
constexpr btScalar kShortRay = 40.0f;

bool SmallBox(const btVector3& low, const btVector3& high) {
    const btVector3 size = high - low;
    return size.x() <= kShortRay && size.y() <= kShortRay && size.z() <= kShortRay;
}

// Cells of a height field a direct ray test walks at most; a longer ray goes Bullet's way.
constexpr int kMaxFieldCells = 64;

// Where the segment from `from` to `to` (in the field's frame) crosses triangle `v`, as
// Bullet's triangle ray test finds it (the same plane distances, edge tolerance and normal
// facing the ray's start), if nearer than `fraction`.
bool RayIntoTriangle(const btVector3 v[3], const btVector3& from, const btVector3& to,
                     btScalar& fraction, btVector3& normal) {
    btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
    const btScalar dist = v[0].dot(n);
    const btScalar distA = n.dot(from) - dist;
    const btScalar distB = n.dot(to) - dist;
    if (distA * distB >= btScalar(0.0))
        return false;
    const btScalar at = distA / (distA - distB);
    if (!(at < fraction))
        return false;
    const btScalar tolerance = n.length2() * btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, at);
    const btVector3 p0 = v[0] - point;
    const btVector3 p1 = v[1] - point;
    const btVector3 p2 = v[2] - point;
    if (p0.cross(p1).dot(n) < tolerance || p1.cross(p2).dot(n) < tolerance ||
        p2.cross(p0).dot(n) < tolerance)
        return false;
    n.normalize();
    fraction = at;
    normal = distA <= btScalar(0.0) ? -n : n;
    return true;
}

// The field's protected layout, read through member pointers formed in a derived class.
struct FieldLayout : btHeightfieldTerrainShape {
    static constexpr btVector3 btHeightfieldTerrainShape::*kOrigin = &FieldLayout::m_localOrigin;
    static constexpr btScalar btHeightfieldTerrainShape::*kWidth = &FieldLayout::m_width;
    static constexpr btScalar btHeightfieldTerrainShape::*kLength = &FieldLayout::m_length;
    static constexpr int btHeightfieldTerrainShape::*kUpAxis = &FieldLayout::m_upAxis;
    static constexpr PHY_ScalarType btHeightfieldTerrainShape::*kType =
        &FieldLayout::m_heightDataType;
};

// The vertices of a height field built on `heights` (single-precision, y up, res × res, row by
// row along z): btHeightfieldTerrainShape::getVertex's own arithmetic, read straight from the
// heights instead of through its virtual height look-up. Without the heights (another kind of
// field), the field's getVertex.
struct FieldGrid {
    FieldGrid(const btHeightfieldTerrainShape& f, const std::vector<float>& h, int r)
        : field(f), res(r), scale(f.getLocalScaling()) {
        if (f.*FieldLayout::kUpAxis == 1 && f.*FieldLayout::kType == PHY_FLOAT &&
            h.size() == static_cast<std::size_t>(r) * static_cast<std::size_t>(r)) {
            heights = h.data();
        }
        left = -(f.*FieldLayout::kWidth) / btScalar(2.0);
        back = -(f.*FieldLayout::kLength) / btScalar(2.0);
        originY = (f.*FieldLayout::kOrigin).getY();
    }
    btVector3 Vertex(int x, int z) const {
        btVector3 v;
        if (!heights) {
            field.getVertex(x, z, v);
            return v;
        }
        v.setValue(left + x, heights[z * res + x] - originY, back + z);
        v *= scale;
        return v;
    }
    const btHeightfieldTerrainShape& field;
    const float* heights = nullptr;
    int res;
    btVector3 scale;
    btScalar left = 0, back = 0, originY = 0;
};

// The two triangles of cell (x, z), split as Bullet splits them (from (x, z + 1) to (x + 1, z)),
// unless the ray's part over the cell, between heights `low` and `high`, passes wholly above
// or below the cell's four corners.
bool RayIntoCell(const FieldGrid& grid, int x, int z, btScalar low, btScalar high,
                 const btVector3& a, const btVector3& b, btScalar& fraction, btVector3& normal) {
    const btVector3 v00 = grid.Vertex(x, z);
    const btVector3 v01 = grid.Vertex(x, z + 1);
    const btVector3 v10 = grid.Vertex(x + 1, z);
    const btVector3 v11 = grid.Vertex(x + 1, z + 1);
    const btScalar top = std::max({v00.y(), v01.y(), v10.y(), v11.y()});
    const btScalar bottom = std::min({v00.y(), v01.y(), v10.y(), v11.y()});
    if (low > top || high < bottom)
        return false;
    const btVector3 first[3] = {v00, v01, v10};
    const btVector3 second[3] = {v10, v01, v11};
    bool hit = RayIntoTriangle(first, a, b, fraction, normal);
    hit |= RayIntoTriangle(second, a, b, fraction, normal);
    return hit;
}

// The nearest crossing of a terrain's height field by a ray, tested on the field's own
// triangles in the cells the ray passes over, walked from its start (a wheel's ray over one or
// two cells, a camera's over a line of them): what Bullet's ray test of the field finds,
// without its general machinery. A ray longer than kMaxFieldCells cells leaves `direct` false
// (Bullet answers it).
bool RayIntoField(const btCollisionObject& obj, const btHeightfieldTerrainShape& field,
                  const std::vector<float>& heights, int res, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal, bool& direct) {
    direct = true;
    const btTransform toField = obj.getWorldTransform().inverse();
    const btVector3 a = toField * from;
    const btVector3 b = toField * to;
    const btVector3& scale = field.getLocalScaling();
    const btScalar half = btScalar(res - 1) * btScalar(0.5);
    // Grid coordinates: vertex (x, z) sits at ((x - half) * scale.x, ..., (z - half) * scale.z).
    const double ax = a.x() / scale.x() + half, bx = b.x() / scale.x() + half;
    const double az = a.z() / scale.z() + half, bz = b.z() / scale.z() + half;
    const double dx = bx - ax, dz = bz - az;
    if (std::fabs(dx) + std::fabs(dz) > kMaxFieldCells) {
        direct = false;
        return false;
    }
    const FieldGrid grid(field, heights, res);
    // The cells within a hair of the ray's line: a ray along a cell edge takes both sides.
    constexpr double kSlack = 1e-3;
    const int last = res - 2;
    bool hit = false;
    btVector3 local(0, 1, 0);
    // Heights of the ray's part over the cell being walked, with a centimetre to spare.
    btScalar low = 0, high = 0;
    auto visit = [&](int x, int z) {
        if (x >= 0 && z >= 0 && x <= last && z <= last)
            hit |= RayIntoCell(grid, x, z, low, high, a, b, fraction, local);
    };
    // Walk the cells the segment crosses, in order; where its part in a cell runs within
    // kSlack of an edge, the cell across that edge too.
    int x = static_cast<int>(std::floor(ax));
    int z = static_cast<int>(std::floor(az));
    const int stepX = dx > 0 ? 1 : -1;
    const int stepZ = dz > 0 ? 1 : -1;
    const double inf = std::numeric_limits<double>::infinity();
    const double tDeltaX = dx != 0 ? std::fabs(1.0 / dx) : inf;
    const double tDeltaZ = dz != 0 ? std::fabs(1.0 / dz) : inf;
    double tMaxX = dx != 0 ? (dx > 0 ? x + 1 - ax : ax - x) * tDeltaX : inf;
    double tMaxZ = dz != 0 ? (dz > 0 ? z + 1 - az : az - z) * tDeltaZ : inf;
    double tEnter = 0.0;
    for (int cells = 0; cells <= 2 * kMaxFieldCells + 2; ++cells) {
        const double tExit = std::min({tMaxX, tMaxZ, 1.0});
        const double x0 = ax + dx * tEnter, x1 = ax + dx * tExit;
        const double z0 = az + dz * tEnter, z1 = az + dz * tExit;
        const bool lowX = std::min(x0, x1) - x < kSlack, highX = x + 1 - std::max(x0, x1) < kSlack;
        const bool lowZ = std::min(z0, z1) - z < kSlack, highZ = z + 1 - std::max(z0, z1) < kSlack;
        const btScalar y0 = a.y() + (b.y() - a.y()) * static_cast<btScalar>(tEnter);
        const btScalar y1 = a.y() + (b.y() - a.y()) * static_cast<btScalar>(tExit);
        low = std::min(y0, y1) - btScalar(0.01);
        high = std::max(y0, y1) + btScalar(0.01);
        for (int nz = lowZ ? -1 : 0; nz <= (highZ ? 1 : 0); ++nz) {
            for (int nx = lowX ? -1 : 0; nx <= (highX ? 1 : 0); ++nx)
                visit(x + nx, z + nz);
        }
        if (tExit >= 1.0)
            break;
        if (tMaxX < tMaxZ) {
            tMaxX += tDeltaX;
            x += stepX;
        } else {
            tMaxZ += tDeltaZ;
            z += stepZ;
        }
        tEnter = tExit;
    }
    if (hit)
        normal = obj.getWorldTransform().getBasis() * local;
    return hit;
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
        // A terrain is answered the same way, on its own triangles under the ray.
        const int type = obj->getCollisionShape()->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != TERRAIN_SHAPE_PROXYTYPE)
            return true;
        const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag || tag->kind != ObjectTag::Kind::Collider)
            return true;
        auto* c = const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(tag));
        btScalar fraction = 1;
        btVector3 normal(0, 1, 0);
        auto& self = const_cast<RayCallback&>(*this);
        bool hit = false;
        if (type == BOX_SHAPE_PROXYTYPE) {
            hit = RayIntoBox(*obj, *static_cast<const btBoxShape*>(obj->getCollisionShape()), from,
                             to, fraction, normal) &&
                  fraction < m_closestHitFraction;
        } else {
            const int res =
                static_cast<int>(std::lround(std::sqrt(static_cast<double>(c->heightData.size()))));
            if (res < 2 || static_cast<std::size_t>(res) * res != c->heightData.size())
                return true;
            fraction = m_closestHitFraction;
            bool direct = true;
            hit = RayIntoField(
                *obj, *static_cast<const btHeightfieldTerrainShape*>(obj->getCollisionShape()),
                c->heightData, res, from, to, fraction, normal, direct);
            if (!direct)
                return true;
        }
        if (hit) {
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
    // A short ray (a car's sensor, a foot probe) goes among the objects whose bounds meet its
    // box, found in one walk of the broadphase: the same hit as the world's ray test, whose
    // walk of the same tree costs more per node.
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    if (SmallBox(low, high)) {
        thread_local std::vector<const btCollisionObject*> near;
        ObjectsNear(impl, low, high, near);
        return CastRayAmong(near, from, to, filter, out);
    }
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

std::vector<const btCollisionObject*> ObjectsNear(const PhysicsWorld::Impl& impl,
                                                  const btVector3& low, const btVector3& high) {
    std::vector<const btCollisionObject*> objects;
    ObjectsNear(impl, low, high, objects);
    return objects;
}

void ObjectsNear(const PhysicsWorld::Impl& impl, const btVector3& low, const btVector3& high,
                 std::vector<const btCollisionObject*>& out) {
    struct Collect final : btBroadphaseAabbCallback {
        explicit Collect(std::vector<const btCollisionObject*>& o) : objects(o) {}
        std::vector<const btCollisionObject*>& objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collect(out);
    out.clear();
    impl.dynamics->getBroadphase()->aabbTest(low, high, collect);
}

bool CastRayAmong(const std::vector<const btCollisionObject*>& objects, const btVector3& from,
                  const btVector3& to, const ResolvedFilter& filter, RayResult& out) {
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
    btTransform fromPose = btTransform::getIdentity();
    btTransform toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    // As the world's ray test does for each object whose bounds the ray enters.
    for (const btCollisionObject* obj : objects) {
        btBroadphaseProxy* proxy = const_cast<btCollisionObject*>(obj)->getBroadphaseHandle();
        btScalar enter = 1;
        btVector3 face;
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, enter, face) &&
            !TestPointAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, from))
            continue;
        if (!cb.needsCollision(proxy))
            continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(obj),
                                        obj->getCollisionShape(), obj->getWorldTransform(), cb);
    }
    if (found)
        out = best;
    return found;
}

void CastRays(const PhysicsWorld::Impl& impl, std::span<const btVector3> from,
              std::span<const btVector3> to, const ResolvedFilter& filter, std::span<RayResult> out,
              std::span<bool> found) {
    const std::size_t n = std::min({from.size(), to.size(), out.size(), found.size()});
    if (n == 0)
        return;
    btVector3 low = from[0];
    btVector3 high = from[0];
    for (std::size_t i = 0; i < n; ++i) {
        low.setMin(from[i]);
        low.setMin(to[i]);
        high.setMax(from[i]);
        high.setMax(to[i]);
    }
    if (!SmallBox(low, high)) {
        for (std::size_t i = 0; i < n; ++i)
            found[i] = CastRay(impl, from[i], to[i], filter, out[i]);
        return;
    }
    thread_local std::vector<const btCollisionObject*> near;
    ObjectsNear(impl, low, high, near);
    for (std::size_t i = 0; i < n; ++i)
        found[i] = CastRayAmong(near, from[i], to[i], filter, out[i]);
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
