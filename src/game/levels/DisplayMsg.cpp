/*
 * Hides the message at start, then shows it when a collider tagged PlayerTruck enters and destroys
 * the trigger object, so it cannot fire again.
 */
#include "game/levels/DisplayMsg.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"

void DisplayMsg::Start() {
    SetShown(MsgShow, false, *this);
}

void DisplayMsg::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("PlayerTruck"))
        return;
    SetShown(MsgShow, true, *this);
    kestrel::Destroy(gameObject());
}

void DisplayMsg::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MsgShow);
}
