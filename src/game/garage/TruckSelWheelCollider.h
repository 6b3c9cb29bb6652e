#pragma once
/// On a wheel model of a garage truck: keeps it in step with its physics wheel. It spins with
/// the wheel's rpm, turns with the steering and sits where the suspension holds the wheel (on
/// the ground under it, or hanging at full suspension travel when nothing is below).

#include "engine/engine.h"

class TruckSelWheelCollider : public kestrel::Behaviour {
    KESTREL_COMPONENT(TruckSelWheelCollider)
public:
    TruckSelWheelCollider() = default;
    TruckSelWheelCollider(const TruckSelWheelCollider&) = default;

    kestrel::Ref<kestrel::WheelCollider> mywheelCollider;

    void Update() override;
    void Reflect(kestrel::Reflector& r) override;
};
