#pragma once
/// Level 10's goal: the excavator parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level10Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level10Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> ParkBtn;

    /// Bound to `ParkBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ParkBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
