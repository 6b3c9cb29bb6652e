/*
 * Picks the configured excavator whichever collider entered; null if the field is empty.
 */
#include "game/levels/ExcavatorCarDroper.h"

kestrel::GameObject* ExcavatorCarDroper::VehicleToFreeze(kestrel::Collider& entering) {
    (void)entering;
    return ExcavatorObj.get();
}
