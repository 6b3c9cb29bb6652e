/*
 * Passes two buttons' presses to the hold-joint base and switches the boom's hint pointers. The
 * handlers only set flags and clear timers; the base's Update then advances the timers, calls
 * RunHintTimers and turns the joint. The turn flags are set in every scene, the hint timers only
 * in the hint scenes.
 */
#include "game/mechanics/ExcuvatorPart1Move.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

bool ExcuvatorPart1Move::HintScene() {
    const int scene = arm::SceneIndex();
    return scene == 3 || scene == 22;
}

void ExcuvatorPart1Move::RunHintTimers() {
    if (starter && counter >= 1.0f)
        arm::ShowOptional(Hand1, false);
    if (downstart) {
        Debug::Log("Down");
        if (downCounter >= 1.0f) {
            // Read on each frame past the threshold. A stored 1 is used up by showing RightHand1
            // and writing 0, so if the button stays held, the next frame takes the first branch
            // and hides Hand1.
            const int picked = PlayerPrefs::GetInt("oncetruehand");
            if (picked == 0) {
                arm::ShowOptional(Hand1, false);
            } else if (picked == 1) {
                Debug::Log("IDr udr");
                arm::ShowOptional(RightHand1, true);
                PlayerPrefs::SetInt("oncetruehand", 0);
            }
        }
    }
}

void ExcuvatorPart1Move::UPBtnClickDown() {
    ActiobBool = true;
    if (HintScene())
        starter = true;
}

void ExcuvatorPart1Move::UPBtnClickUp() {
    ActiobBool = false;
    if (HintScene()) {
        starter = false;
        // Clearing the timer makes each press count from zero, so short taps never add up to the
        // threshold.
        counter = 0.0f;
    }
}

void ExcuvatorPart1Move::DOWNBtnClickDown() {
    ActiobBool2 = true;
    if (HintScene()) {
        Debug::Log("Downbtn");
        downstart = true;
    }
}

void ExcuvatorPart1Move::DOWNBtnClickUp() {
    ActiobBool2 = false;
    if (HintScene()) {
        Debug::Log("Upbtn");
        downstart = false;
        downCounter = 0.0f;
    }
}

void ExcuvatorPart1Move::Reflect(Reflector& r) {
    HoldJoint::Reflect(r);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(hand2);
    KESTREL_FIELD(RightHand1);
    KESTREL_METHOD(UPBtnClickDown);
    KESTREL_METHOD(UPBtnClickUp);
    KESTREL_METHOD(DOWNBtnClickDown);
    KESTREL_METHOD(DOWNBtnClickUp);
}
