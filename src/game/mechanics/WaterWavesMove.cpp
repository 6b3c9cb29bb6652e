/*
 * Scrolls the texture of the object's own material at each fixed step while `scroll` is true.
 * DoActivateTrigger flips that flag, so a second call undoes the first.
 */
#include "game/mechanics/WaterWavesMove.h"

#include "engine/render/renderer.h"
#include "game/mechanics/TextureScroll.h"

void WaterWavesMove::DoActivateTrigger() {
    scroll = !scroll;
}

void WaterWavesMove::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<kestrel::Renderer>();
    // An object without a renderer is left alone; one with a renderer must have a material, which
    // is dereferenced below.
    if (!renderer)
        return;
    texture_scroll::ScrollWithClock(*renderer->material(), horizontalScrollSpeed,
                                    verticalScrollSpeed);
}

void WaterWavesMove::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
