#include "game/levels/Level5Clear.h"

bool Level5Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level5Clear, LevelClear);

void Level5Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level5Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(SandDropBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
