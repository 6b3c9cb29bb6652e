/*
 * Turns control from the truck over to the container excavator. The trailer's tag decides when the
 * button shows, and the press swaps both vehicles, passes the camera on and reveals the next goal.
 * The sequence is the same in every scene, and the station is removed after each press.
 */
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"

#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"
#include "vehicle/chase_camera.h"

using namespace kestrel;

void RescueLevel2DestinationConatinerPicker::Start() {
    SetShown(ExcavatorChangeBtn, false, *this);
}

void RescueLevel2DestinationConatinerPicker::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->CompareTag("PlayerTruckTrailer"))
        SetShown(ExcavatorChangeBtn, true, *this);
}

void RescueLevel2DestinationConatinerPicker::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("PlayerTruckTrailer"))
        SetShown(ExcavatorChangeBtn, false, *this);
}

void RescueLevel2DestinationConatinerPicker::SwitchtoExcavatorBtnClick() {
    SetShown(TruckControl, false, *this);
    // The parked truck goes to the fixed pose of TruckTempPos, not to where the player stopped, so
    // that marker decides where it ends up.
    ShowAtPose(TruckTemp, TruckTempPos, *this);
    HandOverVehicleCamera(CarMainCamera, cARcAMsCRIPT);
    // The drivable excavator takes over its static copy's pose before that copy is hidden, so the
    // machine seems to stay in place.
    ShowAtPose(ExacuvatorControl, ExacuvatorTemp, *this);
    SetShown(ExacuvatorTemp, false, *this);
    SetShown(ExcuvatorConatinerPickDestination, true, *this);
    SetShown(ExcavatorChangeBtn, false, *this);
    SetShown(MsgDisplay, true, *this);
    SetShown(excavator, true, *this);
    Destroy(gameObject(), 0.5f);
}

void RescueLevel2DestinationConatinerPicker::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(CarMainCamera);
    KESTREL_FIELD(cARcAMsCRIPT);
    KESTREL_FIELD(ExcavatorChangeBtn);
    KESTREL_FIELD(TruckControl);
    KESTREL_FIELD(TruckTemp);
    KESTREL_FIELD(TruckTempPos);
    KESTREL_FIELD(ExacuvatorControl);
    KESTREL_FIELD(ExacuvatorTemp);
    KESTREL_FIELD(ExcuvatorConatinerPickDestination);
    KESTREL_FIELD(MsgDisplay);
    KESTREL_FIELD(excavator);
    KESTREL_METHOD(SwitchtoExcavatorBtnClick);
}
