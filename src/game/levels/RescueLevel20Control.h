#pragma once
/// The hand-over at the flood wall without a button: the container excavator reaching it is
/// parked as its static copy and the truck waiting with the barrier container becomes the
/// driven vehicle; the volume then switches itself off.

#include "engine/engine.h"

class RescueLevel20Control : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel20Control)
public:
    RescueLevel20Control() = default;
    RescueLevel20Control(const RescueLevel20Control&) = default;

    kestrel::Ref<kestrel::GameObject> dummyTruck, realTruck;
    kestrel::Ref<kestrel::GameObject> dummyExcavator, realExcavator;

    void OnTriggerEnter(kestrel::Collider* other) override;

    void Reflect(kestrel::Reflector& r) override;
};
