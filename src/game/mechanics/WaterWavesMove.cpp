#include "game/mechanics/WaterWavesMove.h"

#include "engine/render/renderer.h"

void WaterWavesMove::DoActivateTrigger() {
    scroll = !scroll;
}

void WaterWavesMove::FixedUpdate() {
    if (!scroll)
        return;
    auto* renderer = GetComponent<kestrel::Renderer>();
    if (!renderer)
        return;
    const float t = kestrel::Time::time();
    renderer->material()->mainTextureOffset = {t * horizontalScrollSpeed, t * verticalScrollSpeed};
}

void WaterWavesMove::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(horizontalScrollSpeed);
    KESTREL_FIELD(verticalScrollSpeed);
    KESTREL_FIELD(scroll);
    KESTREL_METHOD(DoActivateTrigger);
}
