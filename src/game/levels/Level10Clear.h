#pragma once
/// Level 10's goal: the excavator parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level10Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level10Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
