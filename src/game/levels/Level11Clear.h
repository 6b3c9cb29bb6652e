#pragma once
/// Level 11's goal: the truck's trailer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level11Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level11Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "PlayerTruckTrailer"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
