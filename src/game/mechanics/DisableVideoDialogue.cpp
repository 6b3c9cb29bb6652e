/*
 * Each enabling queues DlayOff by name, so the string must follow any renaming.
 */
#include "game/mechanics/DisableVideoDialogue.h"

void DisableVideoDialogue::OnEnable() {
    Invoke("DlayOff", kShownFor);
}

void DisableVideoDialogue::DlayOff() {
    gameObject()->SetActive(false);
}

void DisableVideoDialogue::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(DlayOff);
}
