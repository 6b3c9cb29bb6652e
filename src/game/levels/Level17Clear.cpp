#include "game/levels/Level17Clear.h"

bool Level17Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level17Clear, LevelClear);

void Level17Clear::LevelCompleteClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level17Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(LevelCompleteBtn);
    KESTREL_METHOD(LevelCompleteClick);
}
