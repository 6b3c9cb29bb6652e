/*
 * Runs the shared goal sequence through virtual hooks: a subclass supplies the tag, the button and
 * the flag, while the trigger callbacks and the press decide when they change.
 */
#include "game/levels/ConfirmGoal.h"

#include "engine/physics/collider.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void ConfirmGoal::Start() {
    // The flag is static and outlives the goal object, so a value left from an earlier run must be
    // cleared before it counts as a new clear.
    LevelClearFlag() = false;
    SetConfirmButtonShown(false);
}

bool ConfirmGoal::IsVehicle(const Collider* other) const {
    return other != nullptr && other->CompareTag(VehicleTag());
}

void ConfirmGoal::OnTriggerEnter(Collider* other) {
    if (!IsVehicle(other))
        return;
    // Shown before the hook runs, so an override of OnVehicleEntered can still change the button
    // afterwards.
    SetConfirmButtonShown(true);
    OnVehicleEntered(*other);
}

void ConfirmGoal::OnTriggerExit(Collider* other) {
    if (!IsVehicle(other))
        return;
    SetConfirmButtonShown(false);
}

void ConfirmGoal::SetConfirmButtonShown(bool shown) {
    SetShown(ConfirmButton(), shown, *this);
}

void ConfirmGoal::RemoveGoal() {
    Destroy(gameObject());
}

void ConfirmGoal::Confirm() {
    RaiseLevelClear();
    // Once the goal is gone no OnTriggerExit can hide the button, so the press has to.
    SetConfirmButtonShown(false);
    RemoveGoal();
}

void ParkBtnGoal::Reflect(Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(ParkBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}

void LevelCompleteBtnGoal::Reflect(Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(LevelCompleteBtn);
    KESTREL_METHOD(LevelCompleteClick);
}

void SandDropBtnGoal::Reflect(Reflector& r) {
    ConfirmGoal::Reflect(r);
    KESTREL_FIELD(SandDropBtn);
    KESTREL_METHOD(LevelClearBtnClick);
}
