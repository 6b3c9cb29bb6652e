/*
 * Passes two buttons' presses to the hold-joint base and hides their hint pointers in scene 8.
 */
#include "game/mechanics/ExcuvatorSandPart3.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

void ExcuvatorSandPart3::RunHintTimers() {
    // At 3 units a second, 0.7 is about 0.23 s of holding and 1.2 is 0.4 s. Release keeps the
    // counts, so presses add up.
    if (starter && counter >= 0.7f)
        arm::ShowOptional(Hand1, false);
    if (downstart && downCounter >= 1.2f)
        arm::ShowOptional(Hand2, false);
}

// The pairing is crossed here: this button drives the negative turn but the second timer, and the
// UP button drives the positive turn but the first. Hand1 therefore belongs to the UP button.
void ExcuvatorSandPart3::DownBtnClickDown() {
    ActiobBool = true;
    if (arm::SceneIndex() == 8)
        downstart = true;
}

void ExcuvatorSandPart3::DownBtnClickUp() {
    ActiobBool = false;
    if (arm::SceneIndex() == 8)
        downstart = false;
}

void ExcuvatorSandPart3::UPBtnClickDown() {
    ActiobBool2 = true;
    if (arm::SceneIndex() == 8)
        starter = true;
}

void ExcuvatorSandPart3::UPBtnClickUp() {
    ActiobBool2 = false;
    if (arm::SceneIndex() == 8)
        starter = false;
}

void ExcuvatorSandPart3::Reflect(Reflector& r) {
    HoldJoint::Reflect(r);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(Hand2);
    KESTREL_METHOD(DownBtnClickDown);
    KESTREL_METHOD(DownBtnClickUp);
    KESTREL_METHOD(UPBtnClickDown);
    KESTREL_METHOD(UPBtnClickUp);
}
