/*
 * Eases a body toward its tipped pose on each frame once the lid's static flag is set, and raises
 * the mission-clear flag when it has turned far enough.
 */
#include "game/mechanics/DumperRotationManager.h"

#include "game/mechanics/LidRotationManager.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void DumperRotationManager::Update() {
    if (!LidRotationManager::isLidOpened)
        return;
    Transform* body = transform();
    const Quaternion tipped = Quaternion::Euler(-75.0f, 0.0f, 0.0f);
    body->SetLocalRotation(
        Quaternion::Lerp(body->localRotation(), tipped, 0.5f * Time::deltaTime()));
    // A full −75° turn about x has q.x = sin(−37.5°) ≈ −0.61. The lerp slows as it nears that
    // pose, so the test sits earlier, at −0.54 or about −65°.
    if (body->localRotation().x <= -0.54f)
        GameManagerzz::LevelClear = true;
}

void DumperRotationManager::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
}
