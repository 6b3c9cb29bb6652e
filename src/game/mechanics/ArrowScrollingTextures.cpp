#include "game/mechanics/ArrowScrollingTextures.h"

#include "engine/render/renderer.h"

void ArrowScrollingTextures::DoActivateTrigger() {
    scroll = !scroll;
}

void ArrowScrollingTextures::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<kestrel::Renderer>();
    if (!renderer)
        return;
    const float t = kestrel::Time::time();
    renderer->material()->mainTextureOffset = {t * horizontalScrollSpeed, t * verticalScrollSpeed};
}

void ArrowScrollingTextures::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
