#pragma once
/// The second flood rescue mission's goal: the bulldozer rolling in is stopped and offered
/// `LevelClearBtn`; the press parks it as its static copy and clears the mission. The mission
/// manager polls the flag like the career goals' flags and writes it back to false.

#include "engine/engine.h"

class RescueLevel2LevelClear : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2LevelClear)
public:
    RescueLevel2LevelClear() = default;
    RescueLevel2LevelClear(const RescueLevel2LevelClear&) = default;

    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;

    kestrel::Ref<kestrel::GameObject> LevelClearBtn;
    kestrel::Ref<kestrel::GameObject> CatterpillarControl, CatterpillarTemp;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void LevelClearBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
