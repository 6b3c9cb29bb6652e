/*
 * Computes the texture offset from the absolute game time, not by adding steps, so a restarted
 * drift takes up the offset for the current time and not the one it stopped at.
 */
#include "game/levels/FloodWater.h"

#include "engine/render/renderer.h"

void FloodWater::FixedUpdate() {
    if (!scroll)
        return;
    if (auto* renderer = GetComponent<kestrel::Renderer>()) {
        // At 0.25 per second, 10 s gives an offset of 2.5.
        const float t = kestrel::Time::time();
        renderer->material()->mainTextureOffset = {t * horizontalScrollSpeed,
                                                   t * verticalScrollSpeed};
    }
}

void FloodWater::DoActivateTrigger() {
    scroll = !scroll;
}

void FloodWater::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
