/*
 * Scrolls a texture and blinks a colour, both computed straight from the game time rather than
 * added up step by step.
 */
#include "game/levels/ArrowDirectionScrolling.h"

#include <cmath>

#include "engine/render/renderer.h"

void ArrowDirectionScrolling::DoActivateTrigger() {
    scroll = !scroll;
}

void ArrowDirectionScrolling::FixedUpdate() {
    if (!scroll)
        return;
    if (auto* renderer = GetComponent<kestrel::Renderer>()) {
        // Restarting after a stop makes the texture jump to the offset for the current time, not
        // carry on from where it stood.
        const float t = kestrel::Time::time();
        renderer->material()->mainTextureOffset = {t * horizontalScrollSpeed,
                                                   t * verticalScrollSpeed};
    }
}

void ArrowDirectionScrolling::LateUpdate() {
    // At Speed 1 and time 3.7 the tick is 3, odd, so red; at 4.0 it is white.
    const auto ticks = static_cast<long long>(std::floor(kestrel::Time::time() * Speed));
    colourNum = static_cast<int>(ticks % 2);
    if (auto* renderer = GetComponent<kestrel::Renderer>())
        renderer->material()->color =
            colourNum == 1 ? kestrel::Color::red() : kestrel::Color::white();
}

void ArrowDirectionScrolling::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_FIELD(colourNum);
    KESTREL_FIELD(Speed);
    KESTREL_METHOD(DoActivateTrigger);
}
