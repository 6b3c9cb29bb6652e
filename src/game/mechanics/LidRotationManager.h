#pragma once
/// The truck's tailgate at the unloader: once the truck is held there
/// (`TruckUnloader.isUnloadedPosition`), the lid swings toward −90° about its x axis; past
/// q.x −0.7 it counts as open (`isLidOpened`), which starts the tipper.

#include "engine/engine.h"

class LidRotationManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(LidRotationManager)
public:
    /// The lid is open.
    static bool isLidOpened;

    LidRotationManager() = default;
    LidRotationManager(const LidRotationManager&) = default;

    void Start() override;
    void LateUpdate() override;

    void Reflect(kestrel::Reflector& r) override;
};
