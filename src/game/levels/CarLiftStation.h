#pragma once
/// What the two car-lift stations share (ExcavatorCarPicker at the sunken car,
/// ExcavatorCarDroper at the drop zone): the drive-mode excavator rolling in is stopped and
/// offered `okBtn`; the press swaps in the station's work-mode excavator, which stands at its
/// working place in the scene, turns the vehicle camera off and shows the arm's buttons and the
/// work area. The way back is the car pick or drop itself.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class CarLiftStation : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> okBtn;
    /// The drive-mode excavator; the picker adopts the first one to enter when this is empty.
    kestrel::Ref<kestrel::GameObject> ExcavatorObj;
    /// This station's work-mode excavator.
    kestrel::Ref<kestrel::GameObject> ExcavatorCarPickerObj;
    kestrel::Ref<kestrel::Camera> VehicleCamera;
    kestrel::Ref<kestrel::GameObject> ExcavatorGearBtn1, ExcavatorGearBtn2, ExcavatorGearBtn3;
    /// The work area volume the car pick or drop watches.
    kestrel::Ref<kestrel::GameObject> CarPickAreaCollider;

    /// First frame: only the button is hidden (both excavators keep their scene state).
    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void okBtn_Click();

    void Reflect(kestrel::Reflector& r) override;

protected:
    CarLiftStation() = default;
    CarLiftStation(const CarLiftStation&) = default;

    /// The body to stop for an entering excavator.
    virtual kestrel::GameObject* VehicleToFreeze(kestrel::Collider& entering) = 0;
    /// Whether the press shows the third button group (the picker) or hides it (the dropper).
    virtual bool ShowsThirdGroup() const = 0;
};
