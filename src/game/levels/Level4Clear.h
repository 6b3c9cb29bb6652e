#pragma once
/// Level 4's goal: the bulldozer reaches the drop and the player confirms. The goal object is
/// deactivated on the press rather than removed.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level4Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level4Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> SandDropBtn;

    /// Bound to `SandDropBtn`: flag raised, button hidden, goal deactivated, "Yess" logged.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "CatterpillarTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return SandDropBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
