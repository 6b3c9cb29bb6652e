/*
 * Slides the texture of a renderer's second material while a switch is on. DoActivateTrigger flips
 * the switch; FixedUpdate reads it on each physics step and, once it knows the second material
 * exists, passes that and both speeds to the shared scroll helper.
 */
#include "game/mechanics/ArrowScrollingTexturesCurve.h"

#include "engine/render/renderer.h"
#include "game/mechanics/TextureScroll.h"

void ArrowScrollingTexturesCurve::DoActivateTrigger() {
    scroll = !scroll;
}

void ArrowScrollingTexturesCurve::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<kestrel::Renderer>();
    // The curve's arrow stripes are its second material; a renderer without one has none.
    if (!renderer || renderer->materialCount() < 2)
        return;
    texture_scroll::ScrollWithClock(*renderer->materials()[1], horizontalScrollSpeed,
                                    verticalScrollSpeed);
}

void ArrowScrollingTexturesCurve::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
