/*
 * Replaces the driven excavator with its container-dropping counterpart when the button is
 * pressed, using the references held by the shared station base.
 */
#include "game/levels/RescueLevel2DestinationConatinerDroper.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"

using namespace kestrel;

void RescueLevel2DestinationConatinerDroper::SwitchtoExcavatorDropperBtnClick() {
    SetShown(controls, false, *this);
    SetShown(Hand1, true, *this);
    // The final marker appears with the press itself, before the container has been set down.
    SetShown(FinalCollider, true, *this);
    SetShown(ExacuvatorDropControl, true, *this);
    SetShown(ExacuvatorControl, false, *this);
    // An unset camera is skipped and the rest of the swap still runs.
    if (MainCam)
        MainCam->SetEnabled(false);
    SetShown(ExcavatorChangeBtn, false, *this);
    // Leaves the hidden excavator unfrozen for later use.
    ReleaseBody(VehicleBodyObject(ExacuvatorControl.get()), *this);
    Destroy(gameObject(), 0.5f);
}

void RescueLevel2DestinationConatinerDroper::Reflect(Reflector& r) {
    ContainerArmStation::Reflect(r);
    KESTREL_FIELD(ExacuvatorDropControl);
    KESTREL_FIELD(FinalCollider);
    KESTREL_FIELD(firstarrows);
    KESTREL_FIELD(secondarrow);
    KESTREL_METHOD(SwitchtoExcavatorDropperBtnClick);
}
