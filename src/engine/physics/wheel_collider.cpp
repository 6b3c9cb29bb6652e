/*
 * Reports on a ray-cast wheel from the state its last physics step left in the private fields: its
 * speed, its ground contact and a pose for the wheel model. The stepping happens elsewhere; the
 * queries here read that state and don't change it. Copying takes over the settings but not the
 * state, and reflection exposes settings by name.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/internal/physics_impl.h"

namespace kestrel {

using physics_detail::FromBt;

// The step state keeps its defaults, so a copy starts ungrounded, at rest and with zero spin. A
// new setting has to be added to this list by hand, or copies silently get its default.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Collider(o),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      suspensionSpring(o.suspensionSpring),
      mass(o.mass),
      wheelDampingRate(o.wheelDampingRate),
      forceAppPointDistance(o.forceAppPointDistance),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle),
      camber(o.camber),
      solveTolerance(o.solveTolerance) {}

float WheelCollider::rpm() const {
    // One turn is 2π radians, so 10 rad/s reads as about 95.5 rpm; the sign is kept.
    return angularVelocity_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_)
        return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    // On a body in the world: the mount where the body's pose puts it, the travel of the last
    // step. Otherwise where the transform says, the suspension let out.
    Vector3 mount;
    Quaternion base;
    Vector3 down;
    float travel = suspensionDistance;
    if (const physics_detail::ColliderRecord* rec =
            physics_detail::Access::Link(const_cast<WheelCollider&>(*this)).get();
        rec && rec->body && rec->body->inWorld) {
        const btTransform object = rec->body->ObjectPose();
        const btTransform pose = object * rec->localToBody;
        mount = FromBt(pose.getOrigin());
        base = FromBt(pose.getRotation());
        // Column 1 of the basis is the body's own up axis in world space. It comes from the body's
        // pose, not the collider's, so the local offset cannot tilt the suspension.
        down = -FromBt(object.getBasis().getColumn(1));
        // In the air the wheel hangs at full suspensionDistance.
        if (grounded_)
            travel = travel_;
    } else {
        const Transform* t = transform();
        mount = t->TransformPoint(center);
        base = t->rotation();
        down = -t->up();
    }
    position = mount + down * travel;
    // The rightmost turn acts first: spin about the axle, then camber, then steering, so the axle
    // is tilted and steered along with the wheel.
    rotation = base * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(camber, Vector3::forward()) *
               Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

void WheelCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.field("radius", radius);
    r.field("suspensionDistance", suspensionDistance);
    r.field("suspensionSpring.spring", suspensionSpring.spring);
    r.field("suspensionSpring.damper", suspensionSpring.damper);
    r.field("suspensionSpring.targetPosition", suspensionSpring.targetPosition);
    r.field("mass", mass);
    r.field("motorTorque", motorTorque);
    r.field("brakeTorque", brakeTorque);
    r.field("steerAngle", steerAngle);
    r.field("camber", camber);
    r.field("solveTolerance", solveTolerance);
}

}  // namespace kestrel
