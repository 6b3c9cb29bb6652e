/*
 * Carries one station from approach to swap, with the virtual SecondStation choosing how it ends.
 * Start shows the drive-mode excavator and hides the work-mode one, entry freezes the former and
 * offers the button, and the button handler exchanges them and switches the arrows.
 */
#include "game/levels/TreePickStation.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void TreePickStation::Start() {
    SetShown(TreePickBtn, false, *this);
    SetShown(ExcuvatorPickControls, false, *this);
    SetShown(ExcuvatorCarControls, true, *this);
}

void TreePickStation::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(TreePickBtn, true, *this);
    // Freezes the referenced excavator, whichever tagged collider came in.
    FreezeBody(ExcuvatorCarControls.get(), *this);
}

void TreePickStation::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(TreePickBtn, false, *this);
}

void TreePickStation::TreePickBtnClick() {
    // StoneCrushPoint1::Update hides its gear buttons while this shared counter is 1, so it is
    // cleared before they are shown.
    GameManagerzz::MobileControlCounter = 0;
    SetShown(GearButton1, true, *this);
    SetShown(GearButton2, true, *this);
    SetShown(GearButton3, true, *this);
    SetShown(ExcuvatorPickControls, true, *this);
    // The pose is copied only when both references are filled; otherwise the excavator is shown
    // where it stands.
    if (ExcuvatorPickControls && ExcuvatorPickControlsTempPosition) {
        const Transform& pose = *ExcuvatorPickControlsTempPosition->transform();
        ExcuvatorPickControls->transform()->SetPositionAndRotation(pose.position(),
                                                                   pose.rotation());
    }
    SetShown(ExcuvatorCarControls, false, *this);
    if (SecondStation())
        SetShown(TreePickBtn, false, *this);
    SetShown(ArrowPick, false, *this);
    SetShown(ArrowDrop, true, *this);
    ReleaseBody(ExcuvatorCarControls.get(), *this);
    if (SecondStation()) {
        // Deactivating keeps the object in the scene, and the return keeps it from the Destroy
        // below.
        gameObject()->SetActive(false);
        return;
    }
    SetShown(TreePickBtn, false, *this);
    Destroy(gameObject());
}

void TreePickStation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TreePickBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorPickControls);
    KESTREL_FIELD(ExcuvatorPickControlsTempPosition);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
    KESTREL_FIELD(ArrowPick);
    KESTREL_FIELD(ArrowDrop);
    KESTREL_FIELD(MainCarCamera);
    KESTREL_METHOD(TreePickBtnClick);
}
