/*
 * Switches one way only, to the cinematic view: the flag is set even when no cameras are assigned,
 * and each camera object is shown or hidden only if its reference is present.
 */
#include "game/cameras/RaceCameraManager.h"

void RaceCameraManager::SwitchToCinematicCamera() {
    cinematic = true;
    if (cinematicCamera)
        cinematicCamera->SetActive(true);
    if (followCamera)
        followCamera->SetActive(false);
}

void RaceCameraManager::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(cinematicCamera);
    KESTREL_FIELD(followCamera);
    KESTREL_FIELD(cinematic);
    KESTREL_METHOD(SwitchToCinematicCamera);
}
