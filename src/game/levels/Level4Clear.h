#pragma once
/// Level 4's goal: the bulldozer reaches the drop and the player confirms. The goal object is
/// deactivated on the press rather than removed, and "Yess" is logged.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level4Clear : public SandDropBtnGoal {
    KESTREL_COMPONENT(Level4Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "CatterpillarTag"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
    /// Deactivates the goal object instead, and logs "Yess".
    void RemoveGoal() override;
};
