/*
 * Raises a shared flag when a vehicle with an accepted tag enters the trigger.
 */
#include "game/levels/RescueLevel1Clear.h"

bool RescueLevel1Clear::LevelClear = false;
KESTREL_STATIC_FIELD(RescueLevel1Clear, LevelClear);

void RescueLevel1Clear::Start() {
    // The static flag outlives a scene, so a value left from an earlier run is cleared here.
    LevelClear = false;
}

void RescueLevel1Clear::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr)
        return;
    if (other->CompareTag("PlayerTruckTrailer") ||
        (kestrel::SceneManager::activeBuildIndex() == 3 &&
         other->CompareTag("ExcuvatorContainerTag"))) {
        LevelClear = true;
    }
}

void RescueLevel1Clear::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
