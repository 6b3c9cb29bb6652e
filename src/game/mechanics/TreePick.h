#pragma once
/// The log grab of the work-mode excavator (a trigger collider on the grab). While the grab is
/// inside a log's pick-up volume (tagged "SandDropObj") the pick button shows; the press hangs
/// the log on the drive-mode excavator, hands the driving back and opens the drop station the
/// log belongs to: the first, or the second once the first log lies in the yard.

#include "engine/engine.h"

class TreeDropCollider;

class TreePick : public kestrel::Behaviour {
    KESTREL_COMPONENT(TreePick)
public:
    TreePick() = default;
    TreePick(const TreePick&) = default;

    kestrel::Ref<kestrel::GameObject> TreePickBtn;
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    kestrel::Ref<kestrel::GameObject> TreePick1AreaCollider, TreePick2AreaCollider;
    /// Log 1 and log 2 lying at their pick-up places.
    kestrel::Ref<kestrel::GameObject> TreeDropModel, TreeDropModel2;
    /// The log hanging from the drive-mode excavator.
    kestrel::Ref<kestrel::GameObject> TreeChildModel;
    /// The first and the second drop station.
    kestrel::Ref<kestrel::GameObject> TreeDropColloder, TreeDrop2Collider;
    kestrel::Ref<TreeDropCollider> DropColiderScript;
    kestrel::Ref<kestrel::GameObject> GearButton1, GearButton2, GearButton3;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void TreePickBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The grab is inside a pick-up volume.
    bool TreepickBool = false;
};
