/*
 * Each enabling queues a delayed call, by name, that deactivates the object again.
 */
#include "game/mechanics/NotEnoughMSgScript.h"

void NotEnoughMSgScript::OnEnable() {
    Invoke("MsgDisableCall", kShownFor);
}

void NotEnoughMSgScript::MsgDisableCall() {
    gameObject()->SetActive(false);
}

void NotEnoughMSgScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(MsgDisableCall);
}
