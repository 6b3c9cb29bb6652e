/*
 * Gives this goal's class-wide flag its storage, starting out false.
 */
#include "game/levels/Level16Clear.h"

bool Level16Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level16Clear, LevelClear);
