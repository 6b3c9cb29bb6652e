#include "game/mechanics/TextureScroll.h"

namespace texture_scroll {

namespace {
// Below this turning rate (rpm, either way) a wheel's texture stands still.
constexpr float kMinRpm = 20.0f;
}  // namespace

void ScrollWithClock(kestrel::Material& material, float horizontalSpeed, float verticalSpeed) {
    const float t = kestrel::Time::time();
    material.mainTextureOffset = {t * horizontalSpeed, t * verticalSpeed};
}

bool WheelTurns(const kestrel::WheelCollider& wheel, bool& Forward, bool& Reverse) {
    const float rate = wheel.rpm();
    if (rate > kMinRpm) {
        Forward = true;
    } else if (rate < -kMinRpm) {
        Reverse = true;
    } else {
        Forward = false;
        Reverse = false;
        return false;
    }
    return true;
}

}  // namespace texture_scroll
