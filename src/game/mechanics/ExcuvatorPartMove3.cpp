/*
 * Passes two buttons' presses to the hold-joint base, lets a static drop flag block one direction,
 * and hides one hint pointer in scene 3.
 */
#include "game/mechanics/ExcuvatorPartMove3.h"

#include "game/mechanics/ArmJoint.h"
#include "game/mechanics/DropController.h"

using namespace kestrel;

// Stops only the negative turn. While it is true, a held first button still shows its indicator
// and raises its rate in the base's Update.
bool ExcuvatorPartMove3::NegativeTurnBlocked() const {
    return DropController::isRotated;
}

void ExcuvatorPartMove3::RunHintTimers() {
    if (starter && counter >= 2.0f && !Once) {
        arm::ShowOptional(Hand1, false);
        Once = true;
    }
    // At 3 units a second, 1.5 is half a second of holding, against two thirds above. If both are
    // due on one frame, Hand1 goes and hand2 stays, as Once is already set.
    if (downstart && downCounter >= 1.5f && !Once) {
        arm::ShowOptional(hand2, false);
        Once = true;
    }
}

void ExcuvatorPartMove3::UPBtnClickDown() {
    ActiobBool = true;
    if (arm::SceneIndex() == 3)
        starter = true;
}

// The count is kept on release, so separate presses add up.
void ExcuvatorPartMove3::UPBtnClickUp() {
    ActiobBool = false;
    if (arm::SceneIndex() == 3)
        starter = false;
}

void ExcuvatorPartMove3::DOWNBtnClickDown() {
    ActiobBool2 = true;
    if (arm::SceneIndex() == 3)
        downstart = true;
}

void ExcuvatorPartMove3::DOWNBtnClickUp() {
    ActiobBool2 = false;
    if (arm::SceneIndex() == 3)
        downstart = false;
}

void ExcuvatorPartMove3::Reflect(Reflector& r) {
    HoldJoint::Reflect(r);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(hand2);
    KESTREL_METHOD(UPBtnClickDown);
    KESTREL_METHOD(UPBtnClickUp);
    KESTREL_METHOD(DOWNBtnClickDown);
    KESTREL_METHOD(DOWNBtnClickUp);
}
