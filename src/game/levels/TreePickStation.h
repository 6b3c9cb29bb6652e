#pragma once
/// What the two log pick-up stations share (ControlChnageExcuvatorCarToTreePick and
/// ControlChnageExcuvatorCarToTreePick2): the drive-mode excavator rolling in is stopped and
/// offered `TreePickBtn`; the press shows the arm's buttons and the work-mode excavator at the
/// working pose, hides the drive-mode one, points the arrows from the pick-up to the drop place
/// and ends the station.

#include "engine/engine.h"

class TreePickStation : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> TreePickBtn;
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    kestrel::Ref<kestrel::GameObject> ExcuvatorPickControlsTempPosition;
    kestrel::Ref<kestrel::GameObject> GearButton1, GearButton2, GearButton3;
    kestrel::Ref<kestrel::GameObject> ArrowPick, ArrowDrop;
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> MainCarCamera;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void TreePickBtnClick();

    void Reflect(kestrel::Reflector& r) override;

protected:
    TreePickStation() = default;
    TreePickStation(const TreePickStation&) = default;

    /// The second station hides its button before switching the arrows and deactivates its
    /// object instead of removing it.
    virtual bool SecondStation() const = 0;
};
