/*
 * Answers the tagged trailer's collider by advancing the camera and switching its own object off,
 * which happens even when no camera manager is assigned.
 */
#include "game/cameras/camerachange.h"

#include "vehicle/camera_manager.h"

void camerachange::OnTriggerEnter(kestrel::Collider* other) {
    if (!other || !other->CompareTag("PlayerTruckTrailer"))
        return;
    if (kestrel::CameraManager* cameras = mobilbtnScript.get())
        cameras->ChangeCamera();
    gameObject()->SetActive(false);
}

void camerachange::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(mobilbtnScript);
}
