#include "game/levels/Level9Clear.h"

bool Level9Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level9Clear, LevelClear);

void Level9Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void Level9Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
