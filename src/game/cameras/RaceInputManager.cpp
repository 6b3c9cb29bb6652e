/*
 * Registers the device choice and both sets of camera bindings, keyboard and controller, with the
 * reflector after the base class has done its part; nothing here polls a device or checks a
 * binding.
 */
#include "game/cameras/RaceInputManager.h"

void RaceInputManager::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(inputDevice);
    KESTREL_FIELD(switchCameraKey);
    KESTREL_FIELD(lookLeftKey);
    KESTREL_FIELD(lookRightKey);
    KESTREL_FIELD(lookBackKey);
    KESTREL_FIELD(orbitHorizontalAxis);
    KESTREL_FIELD(orbitVerticalAxis);
    KESTREL_FIELD(switchCameraButton);
    KESTREL_FIELD(lookLeftButton);
    KESTREL_FIELD(lookRightButton);
    KESTREL_FIELD(lookBackButton);
    KESTREL_FIELD(controllerOrbitHorizontalAxis);
    KESTREL_FIELD(controllerOrbitVerticalAxis);
}
