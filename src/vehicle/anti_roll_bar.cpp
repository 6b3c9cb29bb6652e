/*
 * Compares how far the suspensions of two wheels on the same body are extended and turns the
 * difference into opposite forces at the wheel mounts.
 */
#include "vehicle/anti_roll_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace kestrel {

float AntiRollBar::Extension(const WheelCollider& wheel) {
    WheelHit hit;
    if (!wheel.GetGroundHit(hit) || wheel.suspensionDistance <= 0.0f)
        return 1.0f;
    const Transform* t = wheel.transform();
    const Vector3 mount = t->TransformPoint(wheel.center);
    // Height of the mount over the contact point along the wheel's up axis, less the radius: 0.6 m
    // with a radius of 0.4 m leaves 0.2 m, which over 0.4 m of travel gives 0.5.
    const float travel = Vector3::Dot(mount - hit.point, t->up()) - wheel.radius;
    return Mathf::Clamp01(travel / wheel.suspensionDistance);
}

void AntiRollBar::FixedUpdate() {
    WheelCollider* left = leftWheel.get();
    WheelCollider* right = rightWheel.get();
    if (!left || !right)
        return;
    Rigidbody* body = left->attachedRigidbody();
    if (!body || body->isKinematic() || body != right->attachedRigidbody())
        return;
    // With 0.75 left, 0.25 right and a stiffness of 20000 this is 10000: down at the left wheel,
    // up at the right. Two wheels off the ground both read 1, which gives zero.
    const float force = (Extension(*left) - Extension(*right)) * stiffness;
    if (force == 0.0f)
        return;
    const Vector3 up = body->transform()->up();
    if (left->isGrounded())
        body->AddForceAtPosition(up * -force, left->transform()->TransformPoint(left->center));
    if (right->isGrounded())
        body->AddForceAtPosition(up * force, right->transform()->TransformPoint(right->center));
}

void AntiRollBar::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(leftWheel);
    KESTREL_FIELD(rightWheel);
    KESTREL_FIELD(stiffness);
}

}  // namespace kestrel
