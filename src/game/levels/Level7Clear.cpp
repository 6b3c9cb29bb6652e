#include "game/levels/Level7Clear.h"

bool Level7Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level7Clear, LevelClear);

void Level7Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level7Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
