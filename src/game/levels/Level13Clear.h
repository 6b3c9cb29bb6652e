#pragma once
/// Level 13's goal: the bulldozer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level13Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level13Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "CatterpillarTag"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
