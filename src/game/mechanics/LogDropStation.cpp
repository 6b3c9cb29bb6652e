/*
 * Handles an excavator's arrival at and departure from a log drop volume, and gives derived
 * stations the two steps for their press. Entry stores the excavator that ReleaseExcavator later
 * uses.
 */
#include "game/mechanics/LogDropStation.h"

#include "engine/physics/collider.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void LogDropStation::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag("ExcuvatorTag"))
        return;
    SetShown(TreeDropBtn, true, *this);
    FreezeBody(other->gameObject(), *this);
    // Not cleared on exit, so an excavator that has left the volume, still frozen, can be
    // released.
    ExcuvatorCarControls = other->gameObject();
}

void LogDropStation::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->CompareTag("ExcuvatorTag"))
        SetShown(TreeDropBtn, false, *this);
}

void LogDropStation::LetTheLogGo() {
    SetShown(TreeDrop, true, *this);
    // Detached, the log no longer follows the object that carried it.
    if (TreeDrop)
        TreeDrop->transform()->SetParent(nullptr, true);
}

void LogDropStation::ReleaseExcavator() {
    if (ExcuvatorCarControls)
        ReleaseBody(ExcuvatorCarControls.get(), *this);
}

void LogDropStation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TreeDropBtn);
    KESTREL_FIELD(TreeChild);
    KESTREL_FIELD(TreeDrop);
    KESTREL_FIELD(ArrowPick);
    KESTREL_FIELD(ArrowDrop);
    KESTREL_FIELD(ExcuvatorCarControls);
}
