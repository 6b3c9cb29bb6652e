/*
 * Static storage for this goal's flag, false until it is raised.
 */
#include "game/levels/Level9Clear.h"

bool Level9Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level9Clear, LevelClear);
