#pragma once
/// Level 8's goal: the truck's trailer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level8Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level8Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
