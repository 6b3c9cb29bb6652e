#pragma once
/// The car-lift station at the drop zone. It stops `ExcavatorObj`; its press hides the third
/// button group.

#include "game/levels/CarLiftStation.h"

class ExcavatorCarDroper : public CarLiftStation {
    KESTREL_COMPONENT(ExcavatorCarDroper)
public:
    ExcavatorCarDroper() = default;
    ExcavatorCarDroper(const ExcavatorCarDroper&) = default;

protected:
    kestrel::GameObject* VehicleToFreeze(kestrel::Collider& entering) override;
    bool ShowsThirdGroup() const override { return false; }
};
