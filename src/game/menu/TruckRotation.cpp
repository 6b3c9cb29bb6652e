/*
 * Turns its object at a frame-rate-independent speed: 0.5 s gives -10°.
 */
#include "game/menu/TruckRotation.h"

namespace {
constexpr float kDegreesPerSecond = -20.0f;
}  // namespace

void TruckRotation::Update() {
    transform()->Rotate(0.0f, kDegreesPerSecond * kestrel::Time::deltaTime(), 0.0f);
}
