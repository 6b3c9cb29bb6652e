/*
 * Swaps both vehicles in one step when the container excavator enters, with no button and no pose
 * copying, so the objects shown appear where they already stand.
 */
#include "game/levels/RescueLevel20Control.h"

#include "game/levels/SceneRefs.h"

using namespace kestrel;

void RescueLevel20Control::OnTriggerEnter(Collider* other) {
    if (other == nullptr || other->gameObject()->tag != "ExcuvatorContainerTag")
        return;
    SetShown(dummyTruck, false, *this);
    SetShown(realTruck, true, *this);
    SetShown(dummyExcavator, true, *this);
    SetShown(realExcavator, false, *this);
    // Done last; with the volume off, the swap does not run again.
    gameObject()->SetActive(false);
}

void RescueLevel20Control::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(dummyTruck);
    KESTREL_FIELD(realTruck);
    KESTREL_FIELD(dummyExcavator);
    KESTREL_FIELD(realExcavator);
}
