/*
 * Slides a material's texture while a switch is on. DoActivateTrigger only flips the flag;
 * FixedUpdate tests it on each physics step, then hands the renderer's material and both speeds to
 * the shared scroll helper.
 */
#include "game/mechanics/ArrowScrollingTextures.h"

#include "engine/render/renderer.h"
#include "game/mechanics/TextureScroll.h"

void ArrowScrollingTextures::DoActivateTrigger() {
    scroll = !scroll;
}

void ArrowScrollingTextures::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<kestrel::Renderer>();
    if (!renderer)
        return;
    texture_scroll::ScrollWithClock(*renderer->material(), horizontalScrollSpeed,
                                    verticalScrollSpeed);
}

void ArrowScrollingTextures::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
