#pragma once
/// Level 19's goal: the excavator parks and the player confirms; the driving controls go away
/// with the button.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level19Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level19Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> ExcuvatorParkBtn;

    /// Bound to `ExcuvatorParkBtn`: flag raised, driving controls off, button hidden, goal
    /// removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ExcuvatorParkBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
