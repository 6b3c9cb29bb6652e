/*
 * Passes reflection to the base class and adds nothing.
 */
#include "game/mechanics/scaleThisTimed.h"

void scaleThisTimed::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
