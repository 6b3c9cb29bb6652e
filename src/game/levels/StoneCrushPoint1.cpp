/*
 * Exchanges two excavators in steps: Start shows the drive-mode one, a tagged collider entering
 * freezes it and brings up the button, and the button handler makes the swap. The handler and
 * Update share GameManagerzz::MobileControlCounter: each frame that finds it at 1 hides the gear
 * buttons.
 */
#include "game/levels/StoneCrushPoint1.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void StoneCrushPoint1::Show(const Ref<GameObject>& object, bool shown) {
    SetShown(object, shown, *this);
}

void StoneCrushPoint1::Start() {
    Show(StoneCrushBtn, false);
    Show(ExcuvatorStoneControls, false);
    Show(ExcuvatorCarControls, true);
}

void StoneCrushPoint1::Update() {
    if (GameManagerzz::MobileControlCounter != 1)
        return;
    Show(GearButton1, false);
    Show(GearButton2, false);
    Show(GearButton3, false);
}

void StoneCrushPoint1::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    Show(StoneCrushBtn, true);
    // The tag only identifies the visitor; the object frozen is the referenced excavator, not the
    // collider's own.
    FreezeBody(ExcuvatorCarControls.get(), *this);
}

void StoneCrushPoint1::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    Show(StoneCrushBtn, false);
}

void StoneCrushPoint1::StoneCrushBtnClick() {
    // Must leave 1 along with showing the gear buttons, or the next Update would hide them again.
    GameManagerzz::MobileControlCounter = 0;
    Show(GearButton1, true);
    Show(GearButton2, true);
    Show(GearButton3, true);
    Show(ExcuvatorStoneControls, true);
    // With either reference empty, the pose step is skipped and the rock-breaker excavator keeps
    // its place.
    if (ExcuvatorStoneControls && ExcuvatorStoneControlsTempPosition) {
        const Transform& pose = *ExcuvatorStoneControlsTempPosition->transform();
        ExcuvatorStoneControls->transform()->SetPositionAndRotation(pose.position(),
                                                                    pose.rotation());
    }
    Show(ExcuvatorCarControls, false);
    // Releases the same object that OnTriggerEnter froze.
    ReleaseBody(ExcuvatorCarControls.get(), *this);
    Show(StoneCrushBtn, false);
    Destroy(gameObject());
}

void StoneCrushPoint1::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(StoneCrushBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorStoneControls);
    KESTREL_FIELD(ExcuvatorStoneControlsTempPosition);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
    KESTREL_METHOD(StoneCrushBtnClick);
}
