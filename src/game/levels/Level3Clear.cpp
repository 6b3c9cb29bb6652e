#include "game/levels/Level3Clear.h"

bool Level3Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level3Clear, LevelClear);

void Level3Clear::LevelCompleteClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level3Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(LevelCompleteBtn);
    KESTREL_METHOD(LevelCompleteClick);
}
