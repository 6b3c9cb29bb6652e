#include "game/levels/Level4Clear.h"

bool Level4Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level4Clear, LevelClear);

void Level4Clear::LevelClearBtnClick() {
    RaiseLevelClear();
    SetConfirmButtonShown(false);
    gameObject()->SetActive(false);
    kestrel::Debug::Log("Yess");
}

void Level4Clear::Reflect(kestrel::Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(SandDropBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
