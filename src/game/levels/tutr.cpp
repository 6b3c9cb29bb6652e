/*
 * A collider tagged "CatterpillarTag" hides the arrows and then deactivates this object; a null or
 * differently tagged collider changes nothing.
 */
#include "game/levels/tutr.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"

void tutr::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("CatterpillarTag"))
        return;
    SetShown(arrows, false, *this);
    gameObject()->SetActive(false);
}

void tutr::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(hand1);
    KESTREL_FIELD(arrows);
}
