#pragma once
/// The lock marks of the level buttons: every frame, the lock of level N (2–31) shows while
/// "UnlockedLevel" + N is not exactly 1. Level 1 has no lock; level 18's slot holds the lock
/// mark of the City Rescue mode button.

#include "engine/engine.h"

class LevelUnlock : public kestrel::Behaviour {
    KESTREL_COMPONENT(LevelUnlock)
public:
    LevelUnlock() = default;
    LevelUnlock(const LevelUnlock&) = default;

    kestrel::Ref<kestrel::GameObject> LockLevel2, LockLevel3, LockLevel4, LockLevel5, LockLevel6,
        LockLevel7, LockLevel8, LockLevel9, LockLevel10, LockLevel11, LockLevel12, LockLevel13,
        LockLevel14, LockLevel15, LockLevel16, LockLevel17;
    /// In level 18's slot: follows "UnlockedLevel18".
    kestrel::Ref<kestrel::GameObject> LockCityRescueMode;
    kestrel::Ref<kestrel::GameObject> LockLevel19, LockLevel20, LockLevel21, LockLevel22,
        LockLevel23, LockLevel24, LockLevel25, LockLevel26, LockLevel27, LockLevel28, LockLevel29,
        LockLevel30, LockLevel31;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
