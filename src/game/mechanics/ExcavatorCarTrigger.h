#pragma once
/// The car in the water (scene 25). When the work-mode excavator's grab (a volume tagged
/// "SandDropObj") reaches it, `PickBtn` is offered; the press hangs the car under the
/// drive-mode excavator, which takes over where it was left standing, and opens the drop.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class ExcavatorCarTrigger : public kestrel::Behaviour {
    KESTREL_COMPONENT(ExcavatorCarTrigger)
public:
    ExcavatorCarTrigger() = default;
    ExcavatorCarTrigger(const ExcavatorCarTrigger&) = default;

    kestrel::Ref<kestrel::GameObject> PickBtn;
    /// The car station's work-mode excavator and the drive-mode excavator.
    kestrel::Ref<kestrel::GameObject> ExcavatorCarPickerObj, ExcavatorObj;
    kestrel::Ref<kestrel::Camera> VehicleCamera;
    kestrel::Ref<kestrel::GameObject> ExcavatorGearBtn1, ExcavatorGearBtn2, ExcavatorGearBtn3;
    kestrel::Ref<kestrel::GameObject> AreaCollider;
    /// The car in the water, the car hanging under the excavator.
    kestrel::Ref<kestrel::GameObject> CarinWater, CarinChild;
    /// The drop station and its drop zone.
    kestrel::Ref<kestrel::GameObject> CarDropCollider, CarDropAreaCollider;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void CarPickBtn_Click();

    void Reflect(kestrel::Reflector& r) override;
};
