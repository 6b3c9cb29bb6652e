/*
 * Sets up the scene's figures and the OK button at the start, then undoes the animation view on
 * the press. Start must run before the press, since it is what shows the button.
 */
#include "game/mechanics/PickingController.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void PickingController::Start() {
    SetShown(okBtn, true, *this);
    SetShown(BoyAnim, false, *this);
    SetShown(FemaleAnim, false, *this);
    SetShown(BoyChildObj, true, *this);
    SetShown(FemaleChidlObj, true, *this);
}

void PickingController::OkBtn_Click() {
    // The bulldozer's body is released here, before the view returns to it.
    ReleaseBody(CaterPillar.get(), *this);
    SetShown(AnimationCam, false, *this);
    // This is a camera component, so it is enabled rather than shown like the AnimationCam object.
    if (VehicleCamera)
        VehicleCamera->SetEnabled(true);
    SetShown(okBtn, false, *this);
    SetShown(LevelClearCollider, true, *this);
}

void PickingController::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(okBtn);
    KESTREL_FIELD(CaterPillar);
    KESTREL_FIELD(AnimationCam);
    KESTREL_FIELD(VehicleCamera);
    KESTREL_FIELD(BoyAnim);
    KESTREL_FIELD(FemaleAnim);
    KESTREL_FIELD(BoyChildObj);
    KESTREL_FIELD(FemaleChidlObj);
    KESTREL_FIELD(LevelClearCollider);
    KESTREL_METHOD(OkBtn_Click);
}
