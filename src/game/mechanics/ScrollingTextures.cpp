/*
 * Scrolls the object's texture on frames when its wheel turns fast enough; without a wheel or a
 * renderer the frame changes nothing.
 */
#include "game/mechanics/ScrollingTextures.h"

#include "engine/render/renderer.h"
#include "game/mechanics/TextureScroll.h"

void ScrollingTextures::DoActivateTrigger() {
    Reverse = !Reverse;
}

void ScrollingTextures::LateUpdate() {
    const kestrel::WheelCollider* wheel = mywheelCollider.get();
    if (!wheel)
        return;
    // Both flags go into the wheel test, but the scroll call below takes neither of them.
    if (!texture_scroll::WheelTurns(*wheel, Forward, Reverse))
        return;  // a slow wheel leaves the texture where it is
    if (auto* renderer = GetComponent<kestrel::Renderer>()) {
        // The same sign either way of travel.
        texture_scroll::ScrollWithClock(*renderer->material(), 0.0f, verticalScrollSpeed);
    }
}

void ScrollingTextures::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(mywheelCollider);
    KESTREL_FIELD(Forward);
    KESTREL_FIELD(Reverse);
    KESTREL_METHOD(DoActivateTrigger);
}
