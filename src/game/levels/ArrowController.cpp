/*
 * Turns an object step by step toward a tagged target. Each LateUpdate picks the target, stores it
 * for the next search, and rotates the forward direction by an angle limited by speed and frame
 * time.
 */
#include "game/levels/ArrowController.h"

#include <cmath>

namespace {

/// `from` turned toward `to` by at most `maxRadians` (its length kept).
kestrel::Vector3 TurnToward(kestrel::Vector3 from, kestrel::Vector3 to, float maxRadians) {
    using kestrel::Vector3;
    // A target at the pointer's own position has no direction, so the heading stays as it is.
    if (to.sqrMagnitude() < 1e-12f || from.sqrMagnitude() < 1e-12f)
        return from;
    const float angle = Vector3::Angle(from, to) * kestrel::Mathf::Deg2Rad;
    if (angle <= maxRadians)
        return to.normalized() * from.magnitude();
    Vector3 axis = Vector3::Cross(from.normalized(), to.normalized());
    // Opposite directions have a cross product near zero, which gives no axis to turn about.
    if (axis.sqrMagnitude() < 1e-8f) {
        // Straight behind: turn about up (or about right when looking straight up or down).
        axis = std::fabs(from.normalized().y) > 0.99f ? Vector3::right() : Vector3::up();
    }
    return kestrel::Quaternion::AngleAxis(maxRadians * kestrel::Mathf::Rad2Deg, axis.normalized()) *
           from;
}

}  // namespace

kestrel::Transform* ArrowController::FindTarget() const {
    // The last target is kept while it is still valid, so a second tagged object appearing does
    // not pull the pointer away.
    kestrel::Transform* last = target.get();
    if (last && last->gameObject()->activeInHierarchy() &&
        last->gameObject()->CompareTag(kTargetTag) && !last->gameObject()->destroyPending())
        return last;
    kestrel::GameObject* found = kestrel::GameObject::FindWithTag(kTargetTag);
    return found ? found->transform() : nullptr;
}

void ArrowController::LateUpdate() {
    kestrel::Transform* found = FindTarget();
    if (!found)
        return;
    target = found;
    const kestrel::Vector3 wanted = found->position() - transform()->position();
    const kestrel::Vector3 forward =
        TurnToward(transform()->forward(), wanted, speed * kestrel::Time::deltaTime());
    transform()->SetRotation(kestrel::Quaternion::LookRotation(forward, kestrel::Vector3::up()));
}

void ArrowController::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(speed);
}
