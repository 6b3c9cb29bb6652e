/*
 * Entering and leaving the zone only shows or hides the button; the mission moves on when
 * CarDropBtn_Click runs. That one press swaps the two excavators, swaps the hanging car for the
 * one on the ground, sets the shared GameManagerzz state and finally removes the zone's own
 * object.
 */
#include "game/mechanics/CarDropTrigger.h"

#include "engine/render/camera.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void CarDropTrigger::Start() {
    SetShown(DropBtn, false, *this);
}

void CarDropTrigger::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        SetShown(DropBtn, true, *this);
}

void CarDropTrigger::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        SetShown(DropBtn, false, *this);
}

void CarDropTrigger::CarDropBtn_Click() {
    SetShown(ExcavatorCarDroperObj, false, *this);
    if (VehicleCamera)
        VehicleCamera->SetEnabled(true);
    SetShown(ExcavatorObj, true, *this);
    // The pose comes from the marker ExcavatorObjTempPos, not from the excavator being hidden. If
    // either reference is unset, the excavator is still shown but stays where it stood.
    if (ExcavatorObj && ExcavatorObjTempPos) {
        const Transform& pose = *ExcavatorObjTempPos->transform();
        ExcavatorObj->transform()->SetPositionAndRotation(pose.position(), pose.rotation());
    }
    GameManagerzz::MobileControlCounter = 1;
    SetShown(ExcavatorGearBtn1, false, *this);
    SetShown(ExcavatorGearBtn2, false, *this);
    SetShown(ExcavatorGearBtn3, false, *this);
    SetShown(AreaCollider, false, *this);
    SetShown(CarOnGround, true, *this);
    SetShown(CarinChild, false, *this);
    SetShown(CarDropAreaCollider, false, *this);
    GameManagerzz::LevelClear = true;
    SetShown(DropBtn, false, *this);
    // Kept last because the steps above still use this component's fields and pass it as the
    // owner.
    Destroy(gameObject());
}

void CarDropTrigger::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(DropBtn);
    KESTREL_FIELD(ExcavatorCarDroperObj);
    KESTREL_FIELD(ExcavatorObj);
    KESTREL_FIELD(ExcavatorObjTempPos);
    KESTREL_FIELD(VehicleCamera);
    KESTREL_FIELD(ExcavatorGearBtn1);
    KESTREL_FIELD(ExcavatorGearBtn2);
    KESTREL_FIELD(ExcavatorGearBtn3);
    KESTREL_FIELD(AreaCollider);
    KESTREL_FIELD(CarinChild);
    KESTREL_FIELD(CarOnGround);
    KESTREL_FIELD(CarDropCollider);
    KESTREL_FIELD(CarDropAreaCollider);
    KESTREL_METHOD(CarDropBtn_Click);
}
