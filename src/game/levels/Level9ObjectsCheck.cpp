/*
 * Counts button presses and reveals the goal object, hidden at the start, when the count arrives
 * at two.
 */
#include "game/levels/Level9ObjectsCheck.h"

#include <string>

#include "game/levels/SceneRefs.h"

void Level9ObjectsCheck::Start() {
    SetShown(LevelClearCollider, false, *this);
}

void Level9ObjectsCheck::Update() {
    kestrel::Debug::Log("Counter Value:" + std::to_string(counter));
}

void Level9ObjectsCheck::TreeDropBtnClick() {
    counter += 1;
    // An exact match: a third press changes nothing, and a starting count of 2 set through
    // reflection would step to 3 and skip the reveal.
    if (counter == 2)
        SetShown(LevelClearCollider, true, *this);
}

void Level9ObjectsCheck::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(LevelClearCollider);
    KESTREL_METHOD(TreeDropBtnClick);
}
