/*
 * The trigger callback only raises the three hole counters, and Update turns them into what is
 * seen and into the mission clear. Visibility is worked out afresh from the counters every frame,
 * so the objects need no state of their own. Start sets the untouched look and arms ParkMsgBool,
 * which lets the clear through once.
 */
#include "game/mechanics/BladeSurfaceStaright.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void BladeSurfaceStaright::Start() {
    SetShown(Hole1Static, true, *this);
    SetShown(Hole1Crater, true, *this);
    SetShown(Hole1Press, false, *this);
    SetShown(Hole2Static, true, *this);
    SetShown(Hole2Crater, true, *this);
    SetShown(Hole2Press, false, *this);
    SetShown(Hole3Static, true, *this);
    SetShown(Hole3Crater, true, *this);
    SetShown(Hole3Press, false, *this);
    SetShown(ParkMsg, false, *this);
    SetShown(LevelClearCollider, false, *this);
    ParkMsgBool = true;
}

void BladeSurfaceStaright::OnTriggerEnter(Collider* other) {
    if (other == nullptr)
        return;
    // Only an entry counts, so a further pass needs the blade to leave and come back. The cap
    // keeps a fourth pass from moving the counter beyond the 3 that Update tests for with ==.
    if (other->CompareTag("Hole1") && Hole1counter < 3)
        ++Hole1counter;
    else if (other->CompareTag("Hole2") && Hole2counter < 3)
        ++Hole2counter;
    else if (other->CompareTag("Hole3") && Hole3counter < 3)
        ++Hole3counter;
}

void BladeSurfaceStaright::ShowHole(int counter, const Ref<GameObject>& staticSurface,
                                    const Ref<GameObject>& press, const Ref<GameObject>& crater) {
    // 0 untouched, 1 pressed once (crater still open), 2 pressed flat, 3 levelled.
    SetShown(staticSurface, counter == 0, *this);
    // At 1 the pressed surface and the crater show together; at 2 the crater goes; at 3 all three
    // objects are hidden.
    SetShown(press, counter == 1 || counter == 2, *this);
    SetShown(crater, counter <= 1, *this);
}

void BladeSurfaceStaright::Update() {
    // Clearing ParkMsgBool inside keeps LevelClear from being set again on later frames.
    if (Hole1counter == 3 && Hole2counter == 3 && Hole3counter == 3 && ParkMsgBool) {
        GameManagerzz::LevelClear = true;
        SetShown(DropArrows, false, *this);
        ParkMsgBool = false;
    }
    ShowHole(Hole1counter, Hole1Static, Hole1Press, Hole1Crater);
    ShowHole(Hole2counter, Hole2Static, Hole2Press, Hole2Crater);
    ShowHole(Hole3counter, Hole3Static, Hole3Press, Hole3Crater);
}

void BladeSurfaceStaright::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Hole1counter);
    KESTREL_FIELD(Hole2counter);
    KESTREL_FIELD(Hole3counter);
    KESTREL_FIELD(Hole1Static);
    KESTREL_FIELD(Hole1Press);
    KESTREL_FIELD(Hole1Crater);
    KESTREL_FIELD(Hole2Static);
    KESTREL_FIELD(Hole2Press);
    KESTREL_FIELD(Hole2Crater);
    KESTREL_FIELD(Hole3Static);
    KESTREL_FIELD(Hole3Press);
    KESTREL_FIELD(Hole3Crater);
    KESTREL_FIELD(ParkMsgBool);
    KESTREL_FIELD(DropArrows);
    KESTREL_FIELD(ParkMsg);
    KESTREL_FIELD(LevelClearCollider);
}
