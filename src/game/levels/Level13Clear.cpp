#include "game/levels/Level13Clear.h"

bool Level13Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level13Clear, LevelClear);

void Level13Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level13Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
