/*
 * Places the goal's static flag in memory with value false.
 */
#include "game/levels/Level8Clear.h"

bool Level8Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level8Clear, LevelClear);
