#pragma once
/// Our stand-in for a racing kit's camera manager, optional in a scene: switching to its
/// cinematic camera shows `cinematicCamera` and hides `followCamera`.

#include "engine/engine.h"

class RaceCameraManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(RaceCameraManager)
public:
    kestrel::Ref<kestrel::GameObject> cinematicCamera;
    kestrel::Ref<kestrel::GameObject> followCamera;
    bool cinematic = false;

    void SwitchToCinematicCamera();

    void Reflect(kestrel::Reflector& r) override;
};
