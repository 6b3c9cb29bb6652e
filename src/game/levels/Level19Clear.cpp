/*
 * Carries the goal's shared flag and the confirm press, which also clears the global
 * driving-control counter.
 */
#include "game/levels/Level19Clear.h"

#include "game/mission/GameManagerzz.h"

bool Level19Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level19Clear, LevelClear);

void Level19Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    GameManagerzz::MobileControlCounter = 0;
    SetConfirmButtonShown(false);
    // Comes last, once the flag and the button are dealt with.
    RemoveGoal();
}

void Level19Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ExcuvatorParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
