#include "game/levels/RescueLevel2LevelClear.h"

bool RescueLevel2LevelClear::LevelClear = false;
KESTREL_STATIC_FIELD(RescueLevel2LevelClear, LevelClear);
