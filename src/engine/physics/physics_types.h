#pragma once
/// Small value types shared by the physics headers.

#include "engine/math/vector3.h"

namespace kestrel {

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    /// Half the size on each axis.
    Vector3 extents;

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = min();
        const Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
};

/// Ray casts and overlap queries: whether trigger colliders are reported.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as Physics::queriesHitTriggers() says (true unless changed)
    Ignore,
    Collide,
};

namespace physics_detail {

/// The physics world's record behind a component. It is never copied with the component:
/// a copy made by Instantiate starts unregistered and registers itself when enabled.
template <class T>
class RecordLink {
public:
    RecordLink() = default;
    RecordLink(const RecordLink&) {}
    RecordLink& operator=(const RecordLink&) { return *this; }
    T* get() const { return record_; }
    void set(T* record) { record_ = record; }

private:
    T* record_ = nullptr;
};

struct BodyRecord;
struct ColliderRecord;
/// The physics world's way into the components' private state.
struct Access;

}  // namespace physics_detail
}  // namespace kestrel
