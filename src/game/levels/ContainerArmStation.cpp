/*
 * Handles the trigger side of a station for one collider tag. Entry shows the button and freezes
 * the excavator's body; exit only hides the button and leaves the body as it is.
 */
#include "game/levels/ContainerArmStation.h"

#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/levels/VehicleHandOver.h"

using namespace kestrel;

void ContainerArmStation::Start() {
    SetShown(ExcavatorChangeBtn, false, *this);
}

void ContainerArmStation::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorContainerTag"))
        return;
    SetShown(ExcavatorChangeBtn, true, *this);
    // The body is looked up from the ExacuvatorControl field, not from the entering collider, so
    // that field must refer to the excavator that carries the tag.
    FreezeBody(VehicleBodyObject(ExacuvatorControl.get()), *this);
}

void ContainerArmStation::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("ExcuvatorContainerTag"))
        SetShown(ExcavatorChangeBtn, false, *this);
}

void ContainerArmStation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(ExcavatorChangeBtn);
    KESTREL_FIELD(controls);
    KESTREL_FIELD(ExacuvatorControl);
    KESTREL_FIELD(MainCam);
    KESTREL_FIELD(Hand1);
}
