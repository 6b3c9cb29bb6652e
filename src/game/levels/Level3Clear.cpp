/*
 * Storage for the shared flag of this goal, initially false.
 */
#include "game/levels/Level3Clear.h"

bool Level3Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level3Clear, LevelClear);
