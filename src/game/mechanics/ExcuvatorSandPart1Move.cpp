/*
 * Passes two buttons' presses to the hold-joint base, picks the boom's upper limit by scene, and
 * in scene 8 moves a tutorial along by step number. Hiding one of its own pointers shows the
 * matching pointer on the linked stick.
 */
#include "game/mechanics/ExcuvatorSandPart1Move.h"

#include "game/mechanics/ArmJoint.h"
#include "game/mechanics/ExcuvatorPartMove2.h"

using namespace kestrel;

// The timers run in all four scenes, but RunHintTimers acts on them only in scene 8.
bool ExcuvatorSandPart1Move::HintScene() {
    const int scene = arm::SceneIndex();
    return scene == 8 || scene == 12 || scene == 22 || scene == 27;
}

float ExcuvatorSandPart1Move::UpperLimit() const {
    switch (arm::SceneIndex()) {
        case 27:
            return -0.001f;
        case 29:
            return -0.008f;
        default:
            return -0.08733339f;
    }
}

void ExcuvatorSandPart1Move::Start() {
    HoldJoint::Start();
    if (arm::SceneIndex() == 8)
        arm::ShowOptional(Hand1, true);
}

void ExcuvatorSandPart1Move::RunHintTimers() {
    if (arm::SceneIndex() != 8)
        return;
    // This class makes only the steps 0 to 1 and 2 to 3; step 2 has to be set from outside. The
    // step test also keeps each handover from running twice.
    if (starter && counter >= 2.0f && Taskcounter == 0) {
        arm::ShowOptional(Hand1, false);
        // The stick is optional: without it the step still advances and no next pointer is shown.
        if (ExcavatorMove2)
            arm::ShowOptional(ExcavatorMove2->Hand1, true);
        Taskcounter = 1;
    }
    // The second timer also runs during earlier steps and is never cleared here, so time held
    // before step 2 counts.
    if (downstart && downCounter >= 2.0f && Taskcounter == 2) {
        arm::ShowOptional(Hand2, false);
        if (ExcavatorMove2)
            arm::ShowOptional(ExcavatorMove2->Hand2, true);
        Taskcounter = 3;
    }
}

void ExcuvatorSandPart1Move::UPBtnClickDown() {
    ActiobBool = true;
    if (HintScene())
        starter = true;
}

void ExcuvatorSandPart1Move::UPBtnClickUp() {
    ActiobBool = false;
    if (HintScene())
        starter = false;
}

void ExcuvatorSandPart1Move::DOWNBtnClickDown() {
    ActiobBool2 = true;
    if (HintScene())
        downstart = true;
}

void ExcuvatorSandPart1Move::DOWNBtnClickUp() {
    ActiobBool2 = false;
    if (HintScene())
        downstart = false;
}

void ExcuvatorSandPart1Move::Reflect(Reflector& r) {
    HoldJoint::Reflect(r);
    KESTREL_FIELD(Hand1);
    KESTREL_FIELD(Hand2);
    KESTREL_FIELD(Taskcounter);
    KESTREL_FIELD(ExcavatorMove2);
    KESTREL_METHOD(UPBtnClickDown);
    KESTREL_METHOD(UPBtnClickUp);
    KESTREL_METHOD(DOWNBtnClickDown);
    KESTREL_METHOD(DOWNBtnClickUp);
}
