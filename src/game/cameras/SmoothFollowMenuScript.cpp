/*
 * Places a camera behind a target by easing its yaw and height, then turning it to face the
 * target. The easing itself is a static function that keeps no state, so other followers can pass
 * in their own wanted values.
 */
#include "game/cameras/SmoothFollowMenuScript.h"

void SmoothFollowMenuScript::FollowStep(kestrel::Transform& camera,
                                        const kestrel::Transform& target, float distance,
                                        float wantedRotationAngle, float wantedHeight,
                                        float rotationDamping, float heightDamping) {
    using kestrel::Mathf;
    const float dt = kestrel::Time::deltaTime();
    // The blend factor is damping times frame time: damping 3 at 0.02 s closes 6% of the gap, and
    // the default damping of 0 leaves the yaw where it is.
    const float angle =
        Mathf::LerpAngle(camera.eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    const float y = Mathf::Lerp(camera.position().y, wantedHeight, heightDamping * dt);
    kestrel::Vector3 place =
        target.position() -
        (kestrel::Quaternion::Euler(0.0f, angle, 0.0f) * kestrel::Vector3::forward()) * distance;
    // The offset behind the target is horizontal, so the eased height replaces the target's own.
    // LookAt comes last because the direction depends on the final position.
    place.y = y;
    camera.SetPosition(place);
    camera.LookAt(target);
}

void SmoothFollowMenuScript::FollowTargetCaller() {
    const kestrel::Transform* t = target.get();
    if (!t)
        return;
    // The step runs before the wanted values are refreshed, so the first call eases toward
    // whatever the fields hold, 0 by default.
    FollowStep(*transform(), *t, distance, wantedRotationAngle, wantedHeight, rotationDamping,
               heightDamping);
    wantedRotationAngle = t->eulerAngles().y;
    wantedHeight = t->position().y + height;
}

void SmoothFollowMenuScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(distance);
    KESTREL_FIELD(height);
    KESTREL_FIELD(rotationDamping);
    KESTREL_FIELD(heightDamping);
    KESTREL_FIELD(wantedRotationAngle);
    KESTREL_FIELD(wantedHeight);
    KESTREL_METHOD(FollowTargetCaller);
}
