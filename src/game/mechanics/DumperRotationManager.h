#pragma once
/// The truck's tipping body at the unloader: once the lid is open
/// (`LidRotationManager.isLidOpened`), it tips toward −75° about its x axis; past q.x −0.54 the
/// load is out and the mission is cleared.

#include "engine/engine.h"

class DumperRotationManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(DumperRotationManager)
public:
    DumperRotationManager() = default;
    DumperRotationManager(const DumperRotationManager&) = default;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
