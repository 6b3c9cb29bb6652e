#pragma once
/// What the three sand drop stations share (SandDropsOnHolePoint1, 2 and 3): a trigger volume
/// at a hole. The drive-mode excavator rolling in is stopped and offered `SandDropBtn`; the
/// press puts the work-mode excavator at the hole's working pose, shows the hole's dumping zone
/// and ends the station, so each hole is worked once.

#include "engine/engine.h"

class SandDropStation : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> SandDropBtn;
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    /// The working pose at this hole.
    kestrel::Ref<kestrel::GameObject> ExcuvatorPickControlsTempPosition;
    /// The dumping zone of this hole (the field has this name at every hole).
    kestrel::Ref<kestrel::GameObject> SandDropPoint1AreaCollider;

    /// First frame: driving, the button and the dumping zone hidden.
    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SandDropBtnClick();

    void Reflect(kestrel::Reflector& r) override;

protected:
    SandDropStation() = default;
    SandDropStation(const SandDropStation&) = default;

    /// Shown by the press in the scenes that point the arm's picking arrows (first hole only).
    virtual void ShowPickingArrows() {}
};
