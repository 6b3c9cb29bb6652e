#pragma once
/// Level 5's goal: the truck's trailer reaches the drop and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level5Clear : public SandDropBtnGoal {
    KESTREL_COMPONENT(Level5Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
