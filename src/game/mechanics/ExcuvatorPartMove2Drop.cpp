#include "game/mechanics/ExcuvatorPartMove2Drop.h"
