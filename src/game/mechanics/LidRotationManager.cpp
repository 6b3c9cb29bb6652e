/*
 * Eases the lid open each frame once the truck is in place, and latches isLidOpened.
 */
#include "game/mechanics/LidRotationManager.h"

#include "game/mechanics/TruckUnloader.h"

using namespace kestrel;

bool LidRotationManager::isLidOpened = false;
KESTREL_STATIC_FIELD(LidRotationManager, isLidOpened);

void LidRotationManager::Start() {
    // A static outlives the scene, so each start clears it.
    isLidOpened = false;
}

void LidRotationManager::LateUpdate() {
    if (!TruckUnloader::isUnloadedPosition)
        return;
    Transform* lid = transform();
    const Quaternion open = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    lid->SetLocalRotation(Quaternion::Lerp(lid->localRotation(), open, 2.1f * Time::deltaTime()));
    // The goal's q.x is about −0.707, so −0.7 is passed at roughly 89°.
    if (lid->localRotation().x <= -0.7f)
        isLidOpened = true;
}

void LidRotationManager::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
}
