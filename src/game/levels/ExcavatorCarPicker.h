#pragma once
/// The car-lift station at the sunken car. It stops the body of the entering excavator's own
/// object and adopts that excavator as `ExcavatorObj` when the scene left the field empty (a
/// later excavator does not replace it); its press shows all three button groups.

#include "game/levels/CarLiftStation.h"

class ExcavatorCarPicker : public CarLiftStation {
    KESTREL_COMPONENT(ExcavatorCarPicker)
public:
    ExcavatorCarPicker() = default;
    ExcavatorCarPicker(const ExcavatorCarPicker&) = default;

protected:
    kestrel::GameObject* VehicleToFreeze(kestrel::Collider& entering) override;
    bool ShowsThirdGroup() const override { return true; }
};
