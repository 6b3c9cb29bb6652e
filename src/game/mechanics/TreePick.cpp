/*
 * Tracks whether the grab is inside a pick-up volume and turns a button press into the log's
 * transfer. The trigger callbacks only set TreepickBool; Update carries it to the button, and
 * TreePickBtnClick swaps the excavators, hides the log on the ground and opens a drop station.
 */
#include "game/mechanics/TreePick.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"
#include "game/mechanics/TreeDropCollider.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void TreePick::Start() {
    GameManagerzz::MobileControlCounter = 0;
    TreepickBool = false;
    SetShown(TreePickBtn, false, *this);
    SetShown(TreePick1AreaCollider, true, *this);
    SetShown(TreeDropModel, true, *this);
    SetShown(TreeDropModel2, true, *this);
    SetShown(TreeChildModel, false, *this);
    // TreePick2AreaCollider and TreeDrop2Collider are not touched here, so they begin in whatever
    // state the scene gives them.
    SetShown(TreeDropColloder, false, *this);
}

void TreePick::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        TreepickBool = true;
}

void TreePick::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        TreepickBool = false;
}

void TreePick::Update() {
    // Calls SetActive only when button and flag differ: entering a volume gives one
    // SetActive(true), and the next frame finds them equal.
    if (TreePickBtn && TreePickBtn->activeSelf() != TreepickBool)
        TreePickBtn->SetActive(TreepickBool);
}

void TreePick::TreePickBtnClick() {
    GameManagerzz::MobileControlCounter = 1;
    SetShown(GearButton1, false, *this);
    SetShown(GearButton2, false, *this);
    SetShown(GearButton3, false, *this);
    SetShown(ExcuvatorCarControls, true, *this);
    if (ExcuvatorCarControls && ExcuvatorPickControls) {
        // The drive-mode excavator takes the pose of the work-mode one before that is hidden;
        // otherwise it would appear where it last stood.
        const Transform& pose = *ExcuvatorPickControls->transform();
        ExcuvatorCarControls->transform()->SetPositionAndRotation(pose.position(), pose.rotation());
    }
    SetShown(ExcuvatorPickControls, false, *this);
    SetShown(TreePick1AreaCollider, false, *this);
    SetShown(TreeDropModel, false, *this);
    // After the first log is in the yard, the pick is the second log's.
    if (DropColiderScript && DropColiderScript->Tree2PickBool) {
        SetShown(TreeDropModel2, false, *this);
        SetShown(TreePick2AreaCollider, false, *this);
        SetShown(TreeDrop2Collider, true, *this);
    } else {
        // An empty DropColiderScript also ends here, so without it the first station opens.
        SetShown(TreeDropColloder, true, *this);
    }
    SetShown(TreeChildModel, true, *this);
    // Cleared together with hiding the button; were it left true, the next Update would show the
    // button again.
    TreepickBool = false;
    SetShown(TreePickBtn, false, *this);
}

void TreePick::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TreePickBtn);
    KESTREL_FIELD(TreepickBool);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(TreePick1AreaCollider);
    KESTREL_FIELD(TreePick2AreaCollider);
    KESTREL_FIELD(TreeDropModel);
    KESTREL_FIELD(TreeDropModel2);
    KESTREL_FIELD(TreeChildModel);
    KESTREL_FIELD(TreeDropColloder);
    KESTREL_FIELD(TreeDrop2Collider);
    KESTREL_FIELD(DropColiderScript);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
    KESTREL_METHOD(TreePickBtnClick);
}
