/*
 * Helpers without state of their own for moving from one vehicle to another: copying a pose,
 * handing on the camera and finding the body to freeze or release.
 */
#include "game/levels/VehicleHandOver.h"

#include "game/levels/SceneRefs.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

void ShowAtPose(const Ref<GameObject>& shown, const Ref<GameObject>& poseOf,
                const Component& owner) {
    // The pose is set before showing, so the object does not appear at its old place first.
    if (shown && poseOf) {
        shown->transform()->SetPositionAndRotation(poseOf->transform()->position(),
                                                   poseOf->transform()->rotation());
    }
    SetShown(shown, true, owner);
}

void HandOverVehicleCamera(const Ref<GameObject>& carMainCamera, const Ref<ChaseCamera>& chase) {
    // Each step has its own check, so one missing reference does not block the others.
    if (carMainCamera)
        carMainCamera->transform()->SetParent(nullptr);
    if (chase)
        chase->SetEnabled(true);
    if (auto* manager = FindObjectOfType<CameraManager>())
        manager->cameraCounter = 0;
}

GameObject* VehicleBodyObject(GameObject* vehicle) {
    if (vehicle == nullptr || vehicle->GetComponent<Rigidbody>() != nullptr)
        return vehicle;
    if (auto* body = vehicle->GetComponentInChildren<Rigidbody>(true))
        return body->gameObject();
    return vehicle;
}
