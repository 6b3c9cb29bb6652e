/*
 * Offers a pick button while a tagged collider is in the trigger, and on its press swaps one set
 * of scene objects for another. The swap is one-way: the handler ends by destroying its own
 * object, so the trigger cannot offer the button again.
 */
#include "game/mechanics/ExcavatorCarTrigger.h"

#include "engine/render/camera.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void ExcavatorCarTrigger::Start() {
    SetShown(PickBtn, false, *this);
}

void ExcavatorCarTrigger::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        SetShown(PickBtn, true, *this);
}

void ExcavatorCarTrigger::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("SandDropObj"))
        SetShown(PickBtn, false, *this);
}

void ExcavatorCarTrigger::CarPickBtn_Click() {
    SetShown(ExcavatorCarPickerObj, false, *this);
    if (VehicleCamera)
        VehicleCamera->SetEnabled(true);
    SetShown(ExcavatorObj, true, *this);
    // Any value but 0 makes EcuvatorButtonsCheck hide its button groups on its next Update, in
    // line with the three gear buttons hidden below.
    GameManagerzz::MobileControlCounter = 1;
    SetShown(ExcavatorGearBtn1, false, *this);
    SetShown(ExcavatorGearBtn2, false, *this);
    SetShown(ExcavatorGearBtn3, false, *this);
    SetShown(AreaCollider, false, *this);
    SetShown(CarinWater, false, *this);
    SetShown(CarinChild, true, *this);
    SetShown(CarDropCollider, true, *this);
    SetShown(CarDropAreaCollider, true, *this);
    // Hidden by hand, because with this object gone no trigger exit would do it.
    SetShown(PickBtn, false, *this);
    // Kept last, since every step above works through this component's own references.
    Destroy(gameObject());
}

void ExcavatorCarTrigger::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(PickBtn);
    KESTREL_FIELD(ExcavatorCarPickerObj);
    KESTREL_FIELD(ExcavatorObj);
    KESTREL_FIELD(VehicleCamera);
    KESTREL_FIELD(ExcavatorGearBtn1);
    KESTREL_FIELD(ExcavatorGearBtn2);
    KESTREL_FIELD(ExcavatorGearBtn3);
    KESTREL_FIELD(AreaCollider);
    KESTREL_FIELD(CarinWater);
    KESTREL_FIELD(CarinChild);
    KESTREL_FIELD(CarDropCollider);
    KESTREL_FIELD(CarDropAreaCollider);
    KESTREL_METHOD(CarPickBtn_Click);
}
