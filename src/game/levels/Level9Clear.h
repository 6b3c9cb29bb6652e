#pragma once
/// Level 9's goal: the excavator parks and the player confirms (the goal object is switched on by
/// Level9ObjectsCheck).

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level9Clear : public ParkBtnGoal {
    KESTREL_COMPONENT(Level9Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
