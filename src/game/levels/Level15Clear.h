#pragma once
/// Level 15's goal: the excavator parks and the player confirms; the arm's button groups and
/// the driving controls go away with the button.

#include "engine/engine.h"
#include "game/levels/GearButtonGoal.h"

class Level15Clear : public GearButtonGoal {
    KESTREL_COMPONENT(Level15Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

protected:
    bool& LevelClearFlag() override { return LevelClear; }
};
