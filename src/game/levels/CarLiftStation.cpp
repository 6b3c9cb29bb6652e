/*
 * Runs a station that stops an entering vehicle and, on a button press, swaps it for another
 * object. Entering shows the button and freezes the body that the derived class names; the press
 * releases ExcavatorObj, switches objects, camera and controls, then removes the station.
 */
#include "game/levels/CarLiftStation.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void CarLiftStation::Start() {
    SetShown(okBtn, false, *this);
}

void CarLiftStation::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(okBtn, true, *this);
    FreezeBody(VehicleToFreeze(*other), *this);
}

void CarLiftStation::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    // Leaving only hides the button; the freeze is lifted by okBtn_Click.
    SetShown(okBtn, false, *this);
}

void CarLiftStation::okBtn_Click() {
    ReleaseBody(ExcavatorObj.get(), *this);
    SetShown(ExcavatorCarPickerObj, true, *this);
    if (VehicleCamera)
        VehicleCamera->SetEnabled(false);
    SetShown(ExcavatorObj, false, *this);
    GameManagerzz::MobileControlCounter = 0;
    SetShown(ExcavatorGearBtn1, true, *this);
    SetShown(ExcavatorGearBtn2, true, *this);
    SetShown(ExcavatorGearBtn3, ShowsThirdGroup(), *this);
    SetShown(CarPickAreaCollider, true, *this);
    SetShown(okBtn, false, *this);
    // The station works once: its object goes with the press, after the steps that still use its
    // fields.
    Destroy(gameObject());
}

void CarLiftStation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(okBtn);
    KESTREL_FIELD(ExcavatorObj);
    KESTREL_FIELD(ExcavatorCarPickerObj);
    KESTREL_FIELD(VehicleCamera);
    KESTREL_FIELD(ExcavatorGearBtn1);
    KESTREL_FIELD(ExcavatorGearBtn2);
    KESTREL_FIELD(ExcavatorGearBtn3);
    KESTREL_FIELD(CarPickAreaCollider);
    KESTREL_METHOD(okBtn_Click);
}
