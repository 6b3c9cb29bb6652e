/*
 * Passes reflection straight on to the base class and registers nothing more.
 */
#include "game/cameras/WheelCamera.h"

void WheelCamera::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
