/*
 * Sets the material's texture offset straight from the game clock and keeps no running offset.
 */
#include "game/mechanics/ScrollingSandTextures.h"

#include "engine/render/renderer.h"

using namespace kestrel;

void ScrollingSandTextures::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<Renderer>();
    if (renderer == nullptr)
        return;
    const float t = Time::time();
    // At speed 0.25 and t = 10 the offset is −2.5; switched off then and on again at t = 14, it
    // jumps to −3.5.
    renderer->material()->mainTextureOffset =
        Vector2(-t * horizontalScrollSpeed, -t * verticalScrollSpeed);
}

void ScrollingSandTextures::DoActivateTrigger() {
    scroll = !scroll;
}

void ScrollingSandTextures::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
