#pragma once
/// A stretch of road that widens the view: each time the truck's trailer enters the trigger,
/// `MainCam` draws 350 units on a device of more than 3 GB, 250 above 2 GB, else 150.

#include "engine/engine.h"

class CameraFarIncrease : public kestrel::Behaviour {
    KESTREL_COMPONENT(CameraFarIncrease)
public:
    kestrel::Ref<kestrel::Camera> MainCam;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
