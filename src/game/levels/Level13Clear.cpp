/*
 * Provides the static flag that ParkBtnGoal's press raises for this level.
 */
#include "game/levels/Level13Clear.h"

bool Level13Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level13Clear, LevelClear);
