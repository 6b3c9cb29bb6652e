#pragma once
/// Level 14's goal: the truck's trailer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level14Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level14Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
