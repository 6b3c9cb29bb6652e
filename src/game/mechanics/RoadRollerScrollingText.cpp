/*
 * Scrolls a renderer's texture for as long as the linked wheel is judged to be turning. Each
 * LateUpdate asks WheelTurns first and scrolls only on a yes.
 */
#include "game/mechanics/RoadRollerScrollingText.h"

#include "engine/render/renderer.h"
#include "game/mechanics/TextureScroll.h"

void RoadRollerScrollingText::DoActivateTrigger() {
    Reverse = !Reverse;
}

void RoadRollerScrollingText::LateUpdate() {
    const kestrel::WheelCollider* wheel = mywheelCollider.get();
    if (!wheel)
        return;
    if (!texture_scroll::WheelTurns(*wheel, Forward, Reverse))
        return;  // a slow wheel leaves the texture where it is
    // The renderer is looked up on this object each frame; without one nothing scrolls. The speed
    // is the first of the two scroll rates, and the second stays 0.
    if (auto* renderer = GetComponent<kestrel::Renderer>()) {
        // The same sign either way of travel.
        texture_scroll::ScrollWithClock(*renderer->material(), verticalScrollSpeed, 0.0f);
    }
}

void RoadRollerScrollingText::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(mywheelCollider);
    KESTREL_FIELD(Forward);
    KESTREL_FIELD(Reverse);
    KESTREL_METHOD(DoActivateTrigger);
}
