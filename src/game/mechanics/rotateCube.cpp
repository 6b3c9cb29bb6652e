/*
 * Spins the object, scaling each step by frame time.
 */
#include "game/mechanics/rotateCube.h"

void rotateCube::Update() {
    transform()->Rotate(kestrel::Vector3::up() * (5.0f * kestrel::Time::deltaTime()));
}

void rotateCube::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
