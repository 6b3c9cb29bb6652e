#pragma once
/// Level 9's goal: the excavator parks and the player confirms (the goal object is switched on by
/// Level9ObjectsCheck).

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level9Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level9Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> ParkBtn;

    /// Bound to `ParkBtn`: flag raised, button hidden, goal removed.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ParkBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
