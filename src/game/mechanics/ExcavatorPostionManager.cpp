#include "game/mechanics/ExcavatorPostionManager.h"
