#include "game/mechanics/ScrollingTextures.h"

#include "engine/render/renderer.h"

void ScrollingTextures::DoActivateTrigger() {
    Reverse = !Reverse;
}

void ScrollingTextures::LateUpdate() {
    const kestrel::WheelCollider* wheel = mywheelCollider.get();
    if (!wheel)
        return;
    const float rate = wheel->rpm();
    if (rate > 20.0f) {
        Forward = true;
    } else if (rate < -20.0f) {
        Reverse = true;
    } else {
        Forward = false;
        Reverse = false;
        return;  // a slow wheel leaves the texture where it is
    }
    if (auto* renderer = GetComponent<kestrel::Renderer>()) {
        // The same sign either way of travel.
        renderer->material()->mainTextureOffset = {0.0f,
                                                   kestrel::Time::time() * verticalScrollSpeed};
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
