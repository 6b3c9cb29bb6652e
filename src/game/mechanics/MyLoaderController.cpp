/*
 * Exchanges two arrow objects on a tagged trigger entry; entering again sets the same states, so
 * repeats change nothing.
 */
#include "game/mechanics/MyLoaderController.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"

void MyLoaderController::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("StonePick"))
        return;
    SetShown(arrows1, false, *this);
    SetShown(arrows2, true, *this);
}

void MyLoaderController::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(arrows1);
    KESTREL_FIELD(arrows2);
}
