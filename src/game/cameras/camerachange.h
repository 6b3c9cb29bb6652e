#pragma once
/// A trigger that moves the vehicle camera on to its next view once: when the truck's trailer
/// first enters, the camera manager changes view (as its camera button does) and the trigger
/// hides its own object.

#include "engine/engine.h"

namespace kestrel {
class CameraManager;
}

class camerachange : public kestrel::Behaviour {
    KESTREL_COMPONENT(camerachange)
public:
    kestrel::Ref<kestrel::CameraManager> mobilbtnScript;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
