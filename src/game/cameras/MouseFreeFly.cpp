/*
 * Moves and turns its own object from the input axes, scaled by frame time.
 */
#include "game/cameras/MouseFreeFly.h"

void MouseFreeFly::Update() {
    using kestrel::Input;
    const float f = Input::GetKey(kestrel::KeyCode::LeftShift) ? 10.0f : 1.0f;
    const float dt = kestrel::Time::deltaTime();
    // In degrees: a mouse axis of 1 at 0.02 s turns 0.4, or 4 with Shift held.
    lookAngle = kestrel::Vector3(-f * Input::GetAxis("Mouse Y") * dt * rotFactor,
                                 f * Input::GetAxis("Mouse X") * dt * rotFactor,
                                 f * Input::GetAxis("Mouse ScrollWheel") * dt * rotFactor * 100.0f);
    // Turning first makes this frame's movement follow the new heading.
    transform()->Rotate(lookAngle);
    transform()->Translate({f * Input::GetAxis("Horizontal") * dt * moveFactor, 0.0f,
                            f * Input::GetAxis("Vertical") * dt * moveFactor});
}

void MouseFreeFly::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(moveFactor);
    KESTREL_FIELD(rotFactor);
    KESTREL_FIELD(lookAngle);
}
