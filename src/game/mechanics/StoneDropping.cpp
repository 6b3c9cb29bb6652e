/*
 * Counts boulders on entry and, from the third on, raises the level-clear flag every frame.
 */
#include "game/mechanics/StoneDropping.h"

#include "engine/physics/collider.h"
#include "game/mission/GameManagerzz.h"

void StoneDropping::Start() {
    counter = 0;
}

void StoneDropping::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr || !other->CompareTag("Stone"))
        return;
    if (counter < 3)
        ++counter;
    // With the tag gone, a boulder that leaves and re-enters is not counted twice.
    other->gameObject()->tag = "Awin";
}

void StoneDropping::Update() {
    if (counter == 3)
        GameManagerzz::LevelClear = true;
}

void StoneDropping::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(counter);
}
