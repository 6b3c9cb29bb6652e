#pragma once
/// Turns its object about its own vertical axis at 20° per second (the showroom turntable).

#include "engine/engine.h"

class TruckRotation : public kestrel::Behaviour {
    KESTREL_COMPONENT(TruckRotation)
public:
    TruckRotation() = default;
    TruckRotation(const TruckRotation&) = default;

    void Update() override;
};
