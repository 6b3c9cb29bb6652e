/*
 * Writes a frame rate to a text at intervals measured on the unscaled clock.
 */
#include "game/mechanics/HUDFPS.h"

#include <string>

void HUDFPS::Update() {
    const float now = kestrel::Time::unscaledTime();
    if (!(now > _timer))
        return;
    const float frameTime = kestrel::Time::unscaledDeltaTime();
    if (!(frameTime > 0.0f))
        return;  // 1 / 0 has no reading
    // The cast drops the fraction: 0.017 s gives 58.8 and shows 58.
    if (kestrel::Text* text = _fpsText.get())
        text->text = "FPS: " + std::to_string(static_cast<int>(1.0f / frameTime));
    // Counted from now, not from the old deadline, so a long stall brings one refresh and no
    // burst.
    _timer = now + _hudRefreshRate;
}

void HUDFPS::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(_fpsText);
    KESTREL_FIELD(_hudRefreshRate);
    KESTREL_FIELD(_timer);
}
