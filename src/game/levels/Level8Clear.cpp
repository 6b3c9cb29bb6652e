#include "game/levels/Level8Clear.h"

bool Level8Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level8Clear, LevelClear);

void Level8Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level8Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
