#pragma once
/// Shows `activateThis` and everything under it once `delay` seconds of game time have passed
/// since its own object became active (and keeps showing them every frame from then on).
///
///     obj->AddComponent<activateWithDelay>()->activateThis = sign;  // sign shows after 2 s

#include "engine/engine.h"

class activateWithDelay : public kestrel::Behaviour {
    KESTREL_COMPONENT(activateWithDelay)
public:
    kestrel::Ref<kestrel::GameObject> activateThis;
    float delay = 2.0f;

    void Update() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    float delayTime = 0.0f;
};
