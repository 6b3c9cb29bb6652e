#pragma once
/// The second log drop station: dropping the second log clears the mission. Its
/// `LevelClearCollider` and `ParkMsg` are hidden at the start and never shown.

#include "game/mechanics/LogDropStation.h"

class TreeDropCollider2 : public LogDropStation {
    KESTREL_COMPONENT(TreeDropCollider2)
public:
    TreeDropCollider2() = default;
    TreeDropCollider2(const TreeDropCollider2&) = default;

    kestrel::Ref<kestrel::GameObject> LevelClearCollider, ParkMsg;

    void Start() override;
    void TreeDropBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
