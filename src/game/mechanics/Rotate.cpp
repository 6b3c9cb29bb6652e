/*
 * Eases its object toward a backward-facing rotation, or resets it, depending on whether a camera
 * object is active.
 */
#include "game/mechanics/Rotate.h"

void Rotate::Update() {
    kestrel::GameObject* camera = frontCamera.get();
    if (camera && camera->activeInHierarchy()) {
        const kestrel::Quaternion back = kestrel::Quaternion::Euler(0.0f, 160.0f, 0.0f);
        // Starts from the current rotation, so the swing slows as it nears the goal: speed 2 at Δt
        // 0.02 covers 4% each frame.
        transform()->SetLocalRotation(kestrel::Quaternion::Lerp(
            transform()->localRotation(), back, speed * kestrel::Time::deltaTime()));
        return;
    }
    transform()->SetLocalRotation(kestrel::Quaternion::identity());
    if (camera)
        camera->transform()->SetLocalRotation(kestrel::Quaternion::identity());
}

void Rotate::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(frontCamera);
    KESTREL_FIELD(speed);
}
