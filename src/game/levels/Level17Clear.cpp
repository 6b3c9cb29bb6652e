/*
 * One flag serves all Level17Clear objects; it starts out false.
 */
#include "game/levels/Level17Clear.h"

bool Level17Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level17Clear, LevelClear);
