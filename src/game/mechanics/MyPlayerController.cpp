/*
 * Clears one obstacle object when a tagged collider enters.
 */
#include "game/mechanics/MyPlayerController.h"

#include "engine/physics/collider.h"

void MyPlayerController::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("TerrainRemover"))
        return;
    if (removeAbleObj)
        removeAbleObj->SetActive(false);
    // Retagged even when removeAbleObj is unset, so one collider triggers this once.
    other->gameObject()->tag = "Awin";
}

void MyPlayerController::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(removeAbleObj);
}
