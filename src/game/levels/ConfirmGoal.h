#pragma once
/// What every confirm goal of the career levels shares (Level3Clear … Level19Clear): a
/// trigger volume that offers a confirm button while the expected vehicle is inside, and whose
/// button raises the goal's own static `LevelClear`. The mission manager folds that flag into
/// its own and lowers it again; goals never lower it after raising it.
///
/// States: waiting (button hidden) → offered (the tagged vehicle is inside, button shown) →
/// confirmed (flag raised, goal object gone). Leaving the volume goes back to waiting.
///
/// Each goal class keeps its own flag and tag. Most share their confirm button field and press
/// handler with others (the button forms below); the rest build their press handler from the
/// steps here in the order the class needs.

#include <string_view>

#include "engine/engine.h"

class ConfirmGoal : public kestrel::Behaviour {
public:
    /// First active frame: `LevelClear` = false; hide the confirm button.
    void Start() override;
    /// The expected vehicle entered: show the confirm button. Other tags are ignored.
    void OnTriggerEnter(kestrel::Collider* other) override;
    /// The expected vehicle left: hide the confirm button.
    void OnTriggerExit(kestrel::Collider* other) override;

    /// The tag of the vehicle's collider this goal waits for.
    virtual std::string_view VehicleTag() const = 0;

protected:
    ConfirmGoal() = default;
    ConfirmGoal(const ConfirmGoal&) = default;

    /// The class's confirm button field.
    virtual kestrel::Ref<kestrel::GameObject>& ConfirmButton() = 0;
    /// The class's own static `LevelClear`.
    virtual bool& LevelClearFlag() = 0;
    /// After the button was shown for an entering vehicle.
    virtual void OnVehicleEntered(kestrel::Collider& other) { (void)other; }

    bool IsVehicle(const kestrel::Collider* other) const;
    void SetConfirmButtonShown(bool shown);
    void RaiseLevelClear() { LevelClearFlag() = true; }
    /// Removes the goal's own object (at the end of the frame), so it confirms only once.
    virtual void RemoveGoal();
    /// The common press: `LevelClear` raised; confirm button hidden; goal removed.
    void Confirm();
};

/// The goals confirmed with a `ParkBtn` and `LevelClearBtnClick`.
class ParkBtnGoal : public ConfirmGoal {
public:
    kestrel::Ref<kestrel::GameObject> ParkBtn;

    /// Bound to `ParkBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick() { Confirm(); }

    void Reflect(kestrel::Reflector& r) override;

protected:
    ParkBtnGoal() = default;
    ParkBtnGoal(const ParkBtnGoal&) = default;
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ParkBtn; }
};

/// The goals confirmed with a `LevelCompleteBtn` and `LevelCompleteClick`.
class LevelCompleteBtnGoal : public ConfirmGoal {
public:
    kestrel::Ref<kestrel::GameObject> LevelCompleteBtn;

    /// Bound to `LevelCompleteBtn`: flag raised, button hidden, goal removed.
    void LevelCompleteClick() { Confirm(); }

    void Reflect(kestrel::Reflector& r) override;

protected:
    LevelCompleteBtnGoal() = default;
    LevelCompleteBtnGoal(const LevelCompleteBtnGoal&) = default;
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return LevelCompleteBtn; }
};

/// The goals confirmed with a `SandDropBtn` and `LevelClearBtnClick`.
class SandDropBtnGoal : public ConfirmGoal {
public:
    kestrel::Ref<kestrel::GameObject> SandDropBtn;

    /// Bound to `SandDropBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick() { Confirm(); }

    void Reflect(kestrel::Reflector& r) override;

protected:
    SandDropBtnGoal() = default;
    SandDropBtnGoal(const SandDropBtnGoal&) = default;
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return SandDropBtn; }
};
