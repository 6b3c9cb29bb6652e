/*
 * Provides this level's flag; the trigger and press steps are inherited.
 */
#include "game/levels/Level14Clear.h"

bool Level14Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level14Clear, LevelClear);
