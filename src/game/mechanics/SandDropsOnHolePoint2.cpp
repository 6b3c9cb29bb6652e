#include "game/mechanics/SandDropsOnHolePoint2.h"
