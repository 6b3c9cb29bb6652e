/*
 * Exposes the marker's view mode to reflection; it has no behaviour.
 */
#include "game/cameras/ChildCameraPosition2N.h"

void ChildCameraPosition2N::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(mode);
}
