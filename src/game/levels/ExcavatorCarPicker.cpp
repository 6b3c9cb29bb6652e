/*
 * Takes the vehicle from the entering collider, even when the field already names another.
 */
#include "game/levels/ExcavatorCarPicker.h"

kestrel::GameObject* ExcavatorCarPicker::VehicleToFreeze(kestrel::Collider& entering) {
    kestrel::GameObject* vehicle = entering.gameObject();
    if (!ExcavatorObj)
        ExcavatorObj = vehicle;
    return vehicle;
}
