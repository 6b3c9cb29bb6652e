/*
 * Replaces the driven excavator with its lifting counterpart when the button is pressed. The
 * button, the controls and the driven excavator come from the shared station base.
 */
#include "game/levels/RescueLevel2DestinationChangetoConatinerPick.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"

using namespace kestrel;

void RescueLevel2DestinationChangetoConatinerPick::SwitchtoExcavatorBtnClick() {
    // No pose is copied, so the lifting machine appears where the scene placed it.
    SetShown(ExacuvatorPickControl, true, *this);
    SetShown(ExacuvatorControl, false, *this);
    if (MainCam)
        MainCam->SetEnabled(false);
    SetShown(ExcavatorChangeBtn, false, *this);
    SetShown(controls, false, *this);
    // Lifts the freeze even though the excavator is hidden by now, so it can move when shown
    // again.
    ReleaseBody(VehicleBodyObject(ExacuvatorControl.get()), *this);
    if (SceneManager::activeBuildIndex() == 3)
        SetShown(Hand2, true, *this);
    Destroy(gameObject(), 0.5f);
}

void RescueLevel2DestinationChangetoConatinerPick::Reflect(Reflector& r) {
    ContainerArmStation::Reflect(r);
    KESTREL_FIELD(ExacuvatorPickControl);
    KESTREL_FIELD(Hand2);
    KESTREL_METHOD(SwitchtoExcavatorBtnClick);
}
