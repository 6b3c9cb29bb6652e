/*
 * Sets MainCam's far plane from the device's memory when the player's trailer enters the trigger;
 * leaving it restores nothing.
 */
#include "game/cameras/CameraFarIncrease.h"

#include "engine/render/camera.h"

void CameraFarIncrease::OnTriggerEnter(kestrel::Collider* other) {
    if (!other || !other->CompareTag("PlayerTruckTrailer"))
        return;
    kestrel::Camera* camera = MainCam.get();
    if (!camera)
        return;
    const int memory = kestrel::SystemInfo::systemMemorySize();
    // Both limits are exclusive: 3072 gives 250 and 2048 gives 150.
    camera->farClipPlane = memory > 3072 ? 350.0f : memory > 2048 ? 250.0f : 150.0f;
}

void CameraFarIncrease::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MainCam);
}
