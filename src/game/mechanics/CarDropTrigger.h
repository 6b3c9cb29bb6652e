#pragma once
/// The car's drop zone (scene 25). When the work-mode excavator's grab (tagged "SandDropObj")
/// is inside, `DropBtn` is offered; the press sets the car down, puts the drive-mode excavator
/// at its pose beside the zone and clears the mission.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class CarDropTrigger : public kestrel::Behaviour {
    KESTREL_COMPONENT(CarDropTrigger)
public:
    CarDropTrigger() = default;
    CarDropTrigger(const CarDropTrigger&) = default;

    kestrel::Ref<kestrel::GameObject> DropBtn;
    kestrel::Ref<kestrel::GameObject> ExcavatorCarDroperObj, ExcavatorObj, ExcavatorObjTempPos;
    kestrel::Ref<kestrel::Camera> VehicleCamera;
    kestrel::Ref<kestrel::GameObject> ExcavatorGearBtn1, ExcavatorGearBtn2, ExcavatorGearBtn3;
    kestrel::Ref<kestrel::GameObject> AreaCollider;
    /// The car hanging under the excavator, the car set down.
    kestrel::Ref<kestrel::GameObject> CarinChild, CarOnGround;
    kestrel::Ref<kestrel::GameObject> CarDropCollider, CarDropAreaCollider;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void CarDropBtn_Click();

    void Reflect(kestrel::Reflector& r) override;
};
