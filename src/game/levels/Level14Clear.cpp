#include "game/levels/Level14Clear.h"

bool Level14Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level14Clear, LevelClear);

void Level14Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level14Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
