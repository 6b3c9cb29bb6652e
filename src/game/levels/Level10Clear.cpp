/*
 * Defines this goal's flag, lowered until a press raises it.
 */
#include "game/levels/Level10Clear.h"

bool Level10Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level10Clear, LevelClear);
