#pragma once
/// The rock-breaker station: a trigger volume before the boulders. The drive-mode excavator
/// rolling in is stopped and offered `StoneCrushBtn`; the press swaps in the excavator with the
/// rock breaker at its working pose, shows the arm's button groups and removes the station.
/// While the driving controls are in use the arm's groups stay hidden.

#include "engine/engine.h"

class StoneCrushPoint1 : public kestrel::Behaviour {
    KESTREL_COMPONENT(StoneCrushPoint1)
public:
    StoneCrushPoint1() = default;
    StoneCrushPoint1(const StoneCrushPoint1&) = default;

    kestrel::Ref<kestrel::GameObject> StoneCrushBtn;
    /// Drive-mode excavator (with its rigid body) and the excavator with the rock breaker.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorStoneControls;
    /// The rock breaker's working pose.
    kestrel::Ref<kestrel::GameObject> ExcuvatorStoneControlsTempPosition;
    /// The arm's button groups.
    kestrel::Ref<kestrel::GameObject> GearButton1, GearButton2, GearButton3;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void StoneCrushBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    void Show(const kestrel::Ref<kestrel::GameObject>& object, bool shown);
};
