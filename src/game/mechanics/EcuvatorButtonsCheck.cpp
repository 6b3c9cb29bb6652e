/*
 * Hides three button groups at the start, then sets their visibility from a static counter on
 * every frame, so a change to the counter shows without any call to this class.
 */
#include "game/mechanics/EcuvatorButtonsCheck.h"

#include "game/mechanics/ArmJoint.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void EcuvatorButtonsCheck::Start() {
    arm::ShowOptional(GearButton1, false);
    arm::ShowOptional(GearButton2, false);
    arm::ShowOptional(GearButton3, false);
}

void EcuvatorButtonsCheck::Update() {
    const bool working = GameManagerzz::MobileControlCounter == 0;
    // Scene 8 skips the call instead of hiding the group, so the group keeps the hidden state that
    // Start gave it.
    if (arm::SceneIndex() != 8)
        arm::ShowOptional(GearButton1, working);
    arm::ShowOptional(GearButton2, working);
    arm::ShowOptional(GearButton3, working);
}

void EcuvatorButtonsCheck::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(GearButton1);
    KESTREL_FIELD(GearButton2);
    KESTREL_FIELD(GearButton3);
}
