/*
 * Adds the two log fields to those reflected by the base class.
 */
#include "game/levels/ControlChnageExcuvatorCarToTreePick2.h"

void ControlChnageExcuvatorCarToTreePick2::Reflect(kestrel::Reflector& r) {
    TreePickStation::Reflect(r);
    KESTREL_FIELD(TreeDropStatic);
    KESTREL_FIELD(TreeChildDropStatic);
}
