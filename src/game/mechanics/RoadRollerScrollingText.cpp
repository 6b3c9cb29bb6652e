#include "game/mechanics/RoadRollerScrollingText.h"

#include "engine/render/renderer.h"

void RoadRollerScrollingText::DoActivateTrigger() {
    Reverse = !Reverse;
}

void RoadRollerScrollingText::LateUpdate() {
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
        renderer->material()->mainTextureOffset = {kestrel::Time::time() * verticalScrollSpeed,
                                                   0.0f};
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
