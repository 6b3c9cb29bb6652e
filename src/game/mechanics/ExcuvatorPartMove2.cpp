/*
 * Passes two buttons' presses to the hold-joint base and switches the stick's hint pointers by
 * scene. The base's Update advances the running timers and then calls RunHintTimers, so a hint
 * goes on the same frame its timer reaches the threshold.
 */
#include "game/mechanics/ExcuvatorPartMove2.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

bool ExcuvatorPartMove2::HintScene() {
    const int scene = arm::SceneIndex();
    return scene == 3 || scene == 8 || scene == 11 || scene == 12;
}

void ExcuvatorPartMove2::Start() {
    // The base clears the held flags and rates and shows the neutral indicator; the pointers are
    // left to the lines below.
    HoldJoint::Start();
    const int scene = arm::SceneIndex();
    if (scene == 8)
        arm::ShowOptional(Hand2, true);
    if (scene == 11 || scene == 12)
        arm::ShowOptional(Hand1, true);
}

void ExcuvatorPartMove2::RunHintTimers() {
    const int scene = arm::SceneIndex();
    if (starter) {
        Debug::Log("starter");
        // The timer is not reset, so this holds on every later frame of holding. Once limits scene
        // 3 to a single hide, so a pointer shown again later stays.
        if (counter >= 2.0f) {
            Debug::Log("Counter");
            if (scene == 11 || scene == 12) {
                arm::ShowOptional(Hand1, false);
            } else if (scene == 8) {
                arm::ShowOptional(Hand2, false);
            } else if (scene == 3 && !Once) {
                arm::ShowOptional(Hand1, false);
                Once = true;
            }
        }
    }
    if (downstart) {
        Debug::Log("DownStarted");
        if (downCounter >= 2.0f) {
            Debug::Log("DownCounter");
            // In scene 8 either button hides the same pointer, Hand2. Scenes 11 and 12 have no
            // case here, so only the first button hides theirs.
            if (scene == 8) {
                arm::ShowOptional(Hand2, false);
            } else if (scene == 3 && !downOnce) {
                arm::ShowOptional(Hand2, false);
                downOnce = true;
            }
        }
    }
}

void ExcuvatorPartMove2::UPBtnClickDown() {
    ActiobBool = true;
    if (HintScene())
        starter = true;
}

// Release stops the timer but keeps its count, so short presses add up: at 3 units a second, three
// presses of 0.25 s give 2.25 and pass the threshold of 2.
void ExcuvatorPartMove2::UPBtnClickUp() {
    ActiobBool = false;
    if (HintScene())
        starter = false;
}

void ExcuvatorPartMove2::DOWNBtnClickDown() {
    ActiobBool2 = true;
    if (HintScene())
        downstart = true;
}

void ExcuvatorPartMove2::DOWNBtnClickUp() {
    ActiobBool2 = false;
    if (HintScene())
        downstart = false;
}

void ExcuvatorPartMove2::Reflect(Reflector& r) {
    HoldJoint::Reflect(r);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(Hand2);
    KESTREL_METHOD(UPBtnClickDown);
    KESTREL_METHOD(UPBtnClickUp);
    KESTREL_METHOD(DOWNBtnClickDown);
    KESTREL_METHOD(DOWNBtnClickUp);
}
