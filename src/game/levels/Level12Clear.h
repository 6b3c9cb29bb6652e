#pragma once
/// Level 12's goal: the excavator parks and the player confirms. At start it puts the player
/// in the drive-mode excavator with the driving controls shown; the press hides them.

#include "engine/engine.h"
#include "game/levels/ConfirmGoal.h"

class Level12Clear : public ConfirmGoal {
    KESTREL_COMPONENT(Level12Clear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> LevelClearBtn;
    /// The drive-mode excavator.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls;
    /// The work-mode excavator.
    kestrel::Ref<kestrel::GameObject> ExcuvatorStoneControls;
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> ExcuvatorStoneControlsTempPosition;
    kestrel::Ref<kestrel::GameObject> GearButton1;
    kestrel::Ref<kestrel::GameObject> GearButton2;
    kestrel::Ref<kestrel::GameObject> GearButton3;
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> MainCarCamera;
    kestrel::Ref<kestrel::GameObject> ArrowForward;
    kestrel::Ref<kestrel::GameObject> ArrowBack;
    kestrel::Ref<kestrel::GameObject> ParkMsgText;

    void Start() override;
    /// Bound to `LevelClearBtn`.
    void LevelClearBtnClick();

    std::string_view VehicleTag() const override { return "ExcuvatorTag"; }
    void Reflect(kestrel::Reflector& r) override;

protected:
    kestrel::Ref<kestrel::GameObject>& ConfirmButton() override { return LevelClearBtn; }
    bool& LevelClearFlag() override { return LevelClear; }
};
