/*
 * A tagged collider entering the trigger has its object frozen and brings up the button; the
 * button handler then releases the body found from CatterpillarControl, swaps in the copy and
 * raises the flag. Start lowers the flag, so a value left from an earlier start does not count.
 */
#include "game/levels/RescueLevel2LevelClear.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"

using namespace kestrel;

bool RescueLevel2LevelClear::LevelClear = false;
KESTREL_STATIC_FIELD(RescueLevel2LevelClear, LevelClear);

void RescueLevel2LevelClear::Start() {
    SetShown(LevelClearBtn, false, *this);
    LevelClear = false;
}

void RescueLevel2LevelClear::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("CatterpillarTag"))
        return;
    SetShown(LevelClearBtn, true, *this);
    FreezeBody(other->gameObject(), *this);
}

void RescueLevel2LevelClear::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("CatterpillarTag"))
        SetShown(LevelClearBtn, false, *this);
}

void RescueLevel2LevelClear::LevelClearBtnClick() {
    ReleaseBody(VehicleBodyObject(CatterpillarControl.get()), *this);
    // The copy takes its pose from the vehicle, so it appears where the vehicle stopped.
    ShowAtPose(CatterpillarTemp, CatterpillarControl, *this);
    SetShown(CatterpillarControl, false, *this);
    LevelClear = true;
    SetShown(LevelClearBtn, false, *this);
    // The flag is static and outlives this object.
    Destroy(gameObject(), 0.5f);
}

void RescueLevel2LevelClear::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(LevelClearBtn);
    KESTREL_FIELD(CatterpillarControl);
    KESTREL_FIELD(CatterpillarTemp);
    KESTREL_METHOD(LevelClearBtnClick);
}
