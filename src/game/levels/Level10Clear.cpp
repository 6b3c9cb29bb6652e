#include "game/levels/Level10Clear.h"

bool Level10Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level10Clear, LevelClear);

void Level10Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level10Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
