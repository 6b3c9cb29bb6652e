/*
 * Adds the hiding of three button groups to the shared goal steps. The press runs its own sequence
 * in place of Confirm, so that it can also reset MobileControlCounter.
 */
#include "game/levels/GearButtonGoal.h"

#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void GearButtonGoal::Start() {
    // This override replaces the base start, so without the call an old flag value would survive
    // and the confirm button would not be hidden.
    ConfirmGoal::Start();
    SetGearButtonsShown(false);
}

void GearButtonGoal::LevelClearBtnClick() {
    SetGearButtonsShown(false);
    RaiseLevelClear();
    GameManagerzz::MobileControlCounter = 0;
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void GearButtonGoal::SetGearButtonsShown(bool shown) {
    SetShown(GearButton1, shown, *this);
    SetShown(GearButton2, shown, *this);
    SetShown(GearButton3, shown, *this);
}

void GearButtonGoal::Reflect(Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ExcuvatorParkBtn);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
    KESTREL_METHOD(LevelClearBtnClick);
}
