/*
 * Sets up the single flag this goal shares program-wide, false.
 */
#include "game/levels/Level6Clear.h"

bool Level6Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level6Clear, LevelClear);
