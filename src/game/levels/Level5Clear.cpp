/*
 * The goal's flag lives here, one for the whole program.
 */
#include "game/levels/Level5Clear.h"

bool Level5Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level5Clear, LevelClear);
