#pragma once
/// An excavator goal that also owns the arm's three button groups (Level6Clear,
/// Level15Clear, Level16Clear): they are hidden when the goal starts and again on the press,
/// which also hands the player out of the driving controls.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class GearButtonGoal : public ConfirmGoal {
public:
    kestrel::Ref<kestrel::GameObject> ExcuvatorParkBtn;
    kestrel::Ref<kestrel::GameObject> GearButton1;
    kestrel::Ref<kestrel::GameObject> GearButton2;
    kestrel::Ref<kestrel::GameObject> GearButton3;

    /// The common start, then the three button groups hidden.
    void Start() override;
    /// Bound to `ExcuvatorParkBtn`.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    GearButtonGoal() = default;
    GearButtonGoal(const GearButtonGoal&) = default;
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return ExcuvatorParkBtn; }

    void SetGearButtonsShown(bool shown);
};
