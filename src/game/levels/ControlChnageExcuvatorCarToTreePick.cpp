#include "game/levels/ControlChnageExcuvatorCarToTreePick.h"
