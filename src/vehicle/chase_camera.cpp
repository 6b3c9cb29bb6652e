#include "vehicle/chase_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"

namespace kestrel {

namespace {
// Below this the camera counts as moved by other code (its last position is compared).
constexpr float kMovedSqr = 1e-6f;
// Degrees per second: a heading turning faster is a jump, not a vehicle turning.
constexpr float kMaxFollowRate = 120.0f;
}  // namespace

bool ChaseCamera::HasPhysics() const {
    return PhysicsWorld::Of(gameObject()->world()) != nullptr;
}

QueryFilter ChaseCamera::Filter(const Transform& t) const {
    QueryFilter f;
    f.layerMask = obstructionLayers;
    f.triggers = QueryTriggerInteraction::Ignore;
    // The whole rig the target belongs to: truck body, trailer, their wheels and volumes.
    f.ignoreObject = t.root()->gameObject();
    return f;
}

bool ChaseCamera::GroundUnder(Vector3 p, float probeAbove, const QueryFilter& filter,
                              float& ground) const {
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3::up() * probeAbove, Vector3::down(), hit,
                          probeAbove + groundClearance, filter))
        return false;
    ground = hit.point.y;
    return true;
}

ChaseCamera::Placement ChaseCamera::Place(const Transform& t, float yaw, float& y,
                                          float behind) const {
    Placement p;
    const Vector3 at = t.position();
    p.lookAt = at + Vector3::up() * lookAtHeight;
    const Vector3 back = Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::forward() * behind;
    p.rest = Vector3(at.x - back.x, y, at.z - back.z);
    if (!HasPhysics()) {
        p.clearDistance = Vector3::Distance(p.lookAt, p.rest);
        return p;
    }
    const QueryFilter filter = Filter(t);

    // Probe from well above, so a resting place sunk into a hillside rises out of it.
    float ground = 0.0f;
    if (GroundUnder(p.rest, Mathf::Max(distance, 0.0f) + Mathf::Max(height, 0.0f), filter,
                    ground) &&
        ground + groundClearance > p.rest.y) {
        y = p.rest.y = ground + groundClearance;
    }

    const Vector3 toRest = p.rest - p.lookAt;
    const float length = toRest.magnitude();
    p.clearDistance = length;
    if (length < 1e-4f)
        return p;
    const Vector3 dir = toRest / length;
    Vector3 right = Vector3::Cross(Vector3::up(), dir);
    right = right.sqrMagnitude() > 1e-8f ? right.normalized() : Vector3::right();
    const Vector3 up = Vector3::Cross(dir, right).normalized();
    const float r = Mathf::Max(probeRadius, 0.0f);
    const Vector3 ends[] = {p.rest, p.rest + right * r, p.rest - right * r, p.rest + up * r,
                            p.rest - up * r};
    // Nearest obstruction as a fraction of the way from the look-at point to the rest.
    float nearest = 1.0f;
    for (const Vector3& end : ends) {
        const Vector3 ray = end - p.lookAt;
        const float rayLength = ray.magnitude();
        RaycastHit hit;
        if (Physics::Raycast(p.lookAt, ray, hit, rayLength, filter))
            nearest = Mathf::Min(nearest, hit.distance / rayLength);
    }
    if (nearest < 1.0f) {
        const float inFront = nearest * length - obstructionMargin;
        p.clearDistance = Mathf::Min(length, Mathf::Max(inFront, minDistance));
    }
    return p;
}

void ChaseCamera::Put(const Transform& t, const Placement& p, float reach) {
    Transform& cam = *transform();
    const Vector3 toRest = p.rest - p.lookAt;
    const float length = toRest.magnitude();
    Vector3 pos = length > 1e-4f ? p.lookAt + toRest * (reach / length) : p.rest;
    float ground = 0.0f;
    if (HasPhysics() && GroundUnder(pos, 0.0f, Filter(t), ground) &&
        ground + groundClearance > pos.y) {
        pos.y = ground + groundClearance;
    }
    cam.SetPosition(pos);
    cam.LookAt(p.lookAt);
    placed_ = true;
    placedAt_ = cam.position();
}

void ChaseCamera::Snap() {
    Transform* t = target.get();
    if (!t)
        return;
    yaw_ = t->eulerAngles().y;
    y_ = t->position().y + height;
    extra_ = 0.0f;
    tracked_ = true;
    targetWas_ = t->position();
    headingWas_ = yaw_;
    const Placement p = Place(*t, yaw_, y_, distance);
    reach_ = p.clearDistance;
    Put(*t, p, reach_);
}

void ChaseCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t)
        return;
    const Transform& cam = *transform();
    if (!placed_ || (cam.position() - placedAt_).sqrMagnitude() > kMovedSqr) {
        yaw_ = cam.eulerAngles().y;
        y_ = cam.position().y;
        reach_ = Mathf::Infinity;
        tracked_ = false;
    }
    const float dt = Time::deltaTime();
    // Exponential easing: the same path at any frame rate.
    const float turn = 1.0f - std::exp(-Mathf::Max(rotationDamping, 0.0f) * dt);
    const float rise = 1.0f - std::exp(-Mathf::Max(heightDamping, 0.0f) * dt);
    const float heading = t->eulerAngles().y;
    // Turn with the vehicle's own turn of this frame (no faster than a vehicle turns), then
    // ease toward its heading.
    if (tracked_ && dt > 0.0f) {
        const float turned = Mathf::DeltaAngle(headingWas_, heading);
        if (std::fabs(turned) < kMaxFollowRate * dt)
            yaw_ += turned * Mathf::Clamp01(yawFollow);
    }
    yaw_ = Mathf::LerpAngle(yaw_, heading, turn);
    headingWas_ = heading;
    y_ = Mathf::Lerp(y_, t->position().y + height, rise);
    // Further back at speed, so the road ahead shows.
    const Vector3 now = t->position();
    const float speed = tracked_ && dt > 0.0f ? Vector3::Distance(now, targetWas_) / dt : 0.0f;
    targetWas_ = now;
    tracked_ = true;
    // A jump (a teleport, a rewind) is no speed.
    const float wanted = speed < 60.0f ? speed * Mathf::Max(distancePerSpeed, 0.0f) : extra_;
    extra_ = Mathf::Lerp(extra_, wanted, rise);
    const Placement p = Place(*t, yaw_, y_, distance + extra_);
    // In at once, so nothing is ever seen in front of the vehicle; back out smoothly.
    if (reach_ >= p.clearDistance)
        reach_ = p.clearDistance;
    else
        reach_ = Mathf::Lerp(reach_, p.clearDistance, 1.0f - std::exp(-returnDamping * dt));
    Put(*t, p, reach_);
}

void ChaseCamera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(distance);
    KESTREL_FIELD(height);
    KESTREL_FIELD(lookAtHeight);
    KESTREL_FIELD(heightDamping);
    KESTREL_FIELD(rotationDamping);
    KESTREL_FIELD(yawFollow);
    KESTREL_FIELD(distancePerSpeed);
    KESTREL_FIELD(obstructionLayers);
    KESTREL_FIELD(probeRadius);
    KESTREL_FIELD(obstructionMargin);
    KESTREL_FIELD(minDistance);
    KESTREL_FIELD(returnDamping);
    KESTREL_FIELD(groundClearance);
    KESTREL_METHOD(Snap);
}

}  // namespace kestrel
