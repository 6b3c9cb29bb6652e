/*
 * Reflects the base behaviour alone, as the marker has no fields.
 */
#include "game/cameras/CockpitCamera.h"

void CockpitCamera::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
