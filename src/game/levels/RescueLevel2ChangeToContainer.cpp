/*
 * Turns control from the excavator over to the truck. Entering and leaving the trigger govern the
 * button, and the press does the swap, after which the station is destroyed with a short delay.
 * Vehicles are changed by showing one object and hiding its counterpart.
 */
#include "game/levels/RescueLevel2ChangeToContainer.h"

#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

void RescueLevel2ChangeToContainer::Start() {
    SetShown(ExcavatorChangeBtn, false, *this);
}

void RescueLevel2ChangeToContainer::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorContainerTag"))
        return;
    // The scene test covers just the button; the arrow below is hidden in every scene.
    if (SceneManager::activeBuildIndex() == 3)
        SetShown(ExcavatorChangeBtn, true, *this);
    SetShown(exvatrreturnArow, false, *this);
}

void RescueLevel2ChangeToContainer::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("ExcuvatorContainerTag"))
        SetShown(ExcavatorChangeBtn, false, *this);
}

void RescueLevel2ChangeToContainer::SwitchtoContainerTruckBtnClick() {
    // The drivable truck takes no pose from its static copy, so the two have to be placed alike in
    // the scene.
    SetShown(TruckTemp, false, *this);
    SetShown(TruckControl, true, *this);
    SetShown(TruckControlPos, false, *this);
    HandOverVehicleCamera(CarMainCamera, cARcAMsCRIPT);
    // The static excavator takes the pose of the driven one, so it seems to stop where the player
    // left it.
    ShowAtPose(ExacuvatorTemp, ExacuvatorControl, *this);
    SetShown(ExacuvatorControl, false, *this);
    SetShown(TrailerChildSandBin, true, *this);
    SetShown(DestinationTrailer, true, *this);
    SetShown(DisplayMsg, true, *this);
    SetShown(ExcavatorChangeBtn, false, *this);
    Destroy(gameObject(), 0.5f);
}

void RescueLevel2ChangeToContainer::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(CarMainCamera);
    KESTREL_FIELD(cARcAMsCRIPT);
    KESTREL_FIELD(ExcavatorChangeBtn);
    KESTREL_FIELD(TruckControl);
    KESTREL_FIELD(TruckTemp);
    KESTREL_FIELD(TruckControlPos);
    KESTREL_FIELD(ExacuvatorControl);
    KESTREL_FIELD(ExacuvatorTemp);
    KESTREL_FIELD(TrailerChildSandBin);
    KESTREL_FIELD(DestinationTrailer);
    KESTREL_FIELD(DisplayMsg);
    KESTREL_FIELD(exvatrreturnArow);
    KESTREL_METHOD(SwitchtoContainerTruckBtnClick);
}
