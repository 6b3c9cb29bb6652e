#pragma once
/// Level 17's goal: the truck's trailer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level17Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level17Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> LevelCompleteBtn;

    /// Bound to `LevelCompleteBtn`: flag raised, button hidden, goal removed.
    void LevelCompleteClick();

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return LevelCompleteBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
