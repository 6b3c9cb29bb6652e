#pragma once
/// Level 14's goal: the truck's trailer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level14Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level14Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> ParkBtn;

    /// Bound to `ParkBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ParkBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
