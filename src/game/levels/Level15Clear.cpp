/*
 * Provides the flag only; start and press come from GearButtonGoal.
 */
#include "game/levels/Level15Clear.h"

bool Level15Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level15Clear, LevelClear);
