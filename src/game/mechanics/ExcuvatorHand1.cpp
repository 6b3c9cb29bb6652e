/*
 * Reports the boom lever as inert in scene 4 only.
 */
#include "game/mechanics/ExcuvatorHand1.h"

#include "game/mechanics/ArmJoint.h"

bool ExcuvatorHand1::Inert() const {
    return arm::SceneIndex() == 4;
}
