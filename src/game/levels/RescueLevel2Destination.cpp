/*
 * Turns control from the truck over to the excavator, either by a button offered to the trailer or
 * by a timer in scene 4. Both routes run the same method, so changes to the switch affect the
 * timed start as well.
 */
#include "game/levels/RescueLevel2Destination.h"

#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

void RescueLevel2Destination::Start() {
    SetShown(ExcavatorChangeBtn, false, *this);
    // The family rescue starts in the excavator: switch without waiting for the truck.
    if (SceneManager::activeBuildIndex() == 4)
        Invoke("SwitchtoExcavatorBtnClick", 2.0f);
}

void RescueLevel2Destination::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->CompareTag("PlayerTruckTrailer"))
        SetShown(ExcavatorChangeBtn, true, *this);
}

void RescueLevel2Destination::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("PlayerTruckTrailer"))
        SetShown(ExcavatorChangeBtn, false, *this);
}

void RescueLevel2Destination::SwitchtoExcavatorBtnClick() {
    // The poses run in opposite directions: the truck's static copy goes to where the truck was
    // driven, while the drivable excavator goes to where its static copy waits.
    ShowAtPose(TruckTemp, TruckControl, *this);
    SetShown(TruckControl, false, *this);
    HandOverVehicleCamera(CarMainCamera, cARcAMsCRIPT);
    ShowAtPose(ExacuvatorControl, ExacuvatorTemp, *this);
    SetShown(ExacuvatorTemp, false, *this);
    SetShown(ExcuvatorDestinationCollider, true, *this);
    SetShown(DisplayMsg, true, *this);
    SetShown(ExcavatorChangeBtn, false, *this);
    // In scene 4 the station stays, so its trigger and button keep working after the timed switch.
    if (SceneManager::activeBuildIndex() != 4)
        Destroy(gameObject(), 0.5f);
}

void RescueLevel2Destination::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(CarMainCamera);
    KESTREL_FIELD(cARcAMsCRIPT);
    KESTREL_FIELD(ExcavatorChangeBtn);
    KESTREL_FIELD(TruckControl);
    KESTREL_FIELD(TruckTemp);
    KESTREL_FIELD(ExacuvatorControl);
    KESTREL_FIELD(ExacuvatorTemp);
    KESTREL_FIELD(ExcuvatorDestinationCollider);
    KESTREL_FIELD(DisplayMsg);
    KESTREL_METHOD(SwitchtoExcavatorBtnClick);
}
