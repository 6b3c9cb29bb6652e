#pragma once
/// Level 5's goal: the truck's trailer reaches the drop and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level5Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level5Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> SandDropBtn;

    /// Bound to `SandDropBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return SandDropBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
