#pragma once
/// Level 7's goal: the bulldozer parks and the player confirms.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level7Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level7Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> ParkBtn;

    /// Bound to `ParkBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "CatterpillarTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ParkBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
