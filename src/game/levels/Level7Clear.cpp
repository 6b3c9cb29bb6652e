/*
 * The flag is static, so it belongs to no instance.
 */
#include "game/levels/Level7Clear.h"

bool Level7Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level7Clear, LevelClear);
