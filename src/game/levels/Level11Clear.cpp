/*
 * Holds the storage for this goal's flag, registered for reflection.
 */
#include "game/levels/Level11Clear.h"

bool Level11Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level11Clear, LevelClear);
