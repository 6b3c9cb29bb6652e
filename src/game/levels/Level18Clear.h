#pragma once
/// Level 18's goal: the bulldozer parks and the player confirms. The entering bulldozer is
/// frozen on entry (every position and rotation axis) and nothing here releases it.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level18Clear : public LevelCompleteBtnGoal {
    KESTREL_COMPONENT(Level18Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    std::string_view VehicleTag() const override { return "CatterpillarTag"; }

protected:
    bool& LevelClearFlag() override { return LevelClear; }
    /// Freezes the rigid body of the entering collider's object.
    void OnVehicleEntered(kestrel::Collider& other) override;
};
