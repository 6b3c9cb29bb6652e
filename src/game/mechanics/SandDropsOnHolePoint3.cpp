#include "game/mechanics/SandDropsOnHolePoint3.h"
