#include "game/levels/RescueLevel1Clear.h"

bool RescueLevel1Clear::LevelClear = false;
KESTREL_STATIC_FIELD(RescueLevel1Clear, LevelClear);
