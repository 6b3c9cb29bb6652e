/*
 * Sets the level's opening state on top of the shared goal start, then leaves the trigger to the
 * base class. The press undoes only the MobileControlCounter value set at start and finishes the
 * goal.
 */
#include "game/levels/Level12Clear.h"

#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

bool Level12Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level12Clear, LevelClear);

void Level12Clear::Start() {
    ConfirmGoal::Start();  // LevelClear = false; LevelClearBtn hidden
    // Sets both excavators explicitly, so the drive-mode one is the one in use whatever state the
    // scene gave them.
    SetShown(ExcuvatorStoneControls, false, *this);
    SetShown(ExcuvatorCarControls, true, *this);
    GameManagerzz::MobileControlCounter = 1;
    SetShown(GearButton1, false, *this);
    SetShown(GearButton2, false, *this);
    SetShown(GearButton3, false, *this);
    SetShown(ParkMsgText, true, *this);
    // Both arrows are set as a pair, leaving just the back one on.
    SetShown(ArrowForward, false, *this);
    SetShown(ArrowBack, true, *this);
}

// Ends as Confirm does, plus the counter reset: RaiseLevelClear only sets a bool, so hiding the
// button before it makes no difference.
void Level12Clear::LevelClearBtnClick() {
    GameManagerzz::MobileControlCounter = 0;
    SetConfirmButtonShown(false);
    RaiseLevelClear();
    RemoveGoal();
}

void Level12Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(LevelClearBtn);
    KESTREL_FIELD(ExcuvatorCarControls);
    KESTREL_FIELD(ExcuvatorStoneControls);
    KESTREL_FIELD(ExcuvatorStoneControlsTempPosition);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
    KESTREL_FIELD(MainCarCamera);
    KESTREL_FIELD(ArrowForward);
    KESTREL_FIELD(ArrowBack);
    KESTREL_FIELD(ParkMsgText);
    KESTREL_METHOD(LevelClearBtnClick);
}
