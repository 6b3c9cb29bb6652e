/*
 * Turns the camera's yaw smoothly toward Target1 on each update, until the position check sets
 * counter to 2 and the turning ends.
 */
#include "game/cameras/CameraAnim.h"

void CameraAnim::Start() {
    counter = 1;
    if (!_me)
        _me = transform();
}

void CameraAnim::Update() {
    const kestrel::Transform* goal = Target1.get();
    kestrel::Transform* me = _me.get();
    if (!goal || !me)
        return;
    if (counter == 1) {
        const kestrel::Quaternion look =
            kestrel::Quaternion::LookRotation(goal->position() - me->position());
        const kestrel::Quaternion turned =
            kestrel::Quaternion::Slerp(me->rotation(), look, kestrel::Time::deltaTime() * 9.0f);
        // Keeps just the yaw of the blended rotation, dropping pitch and roll. At 0.02 s a frame
        // the blend factor is 0.18.
        me->SetRotation(kestrel::Quaternion::Euler(0.0f, turned.eulerAngles().y, 0.0f));
    }
    if (transform()->position() == goal->position())
        counter = 2;
}

void CameraAnim::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Target1);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(_me);
}
