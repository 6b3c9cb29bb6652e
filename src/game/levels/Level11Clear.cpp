#include "game/levels/Level11Clear.h"

bool Level11Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level11Clear, LevelClear);

void Level11Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level11Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
