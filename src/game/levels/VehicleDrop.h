#pragma once
/// The fall detector: a collider of an object tagged "DropCollider" entering this volume
/// raises `VehicleDropBool`, unless a time rewind is being played back. The mission manager
/// reacts to the flag (rewind or revive offer) and lowers it; this class never does after
/// its start.

#include "engine/engine.h"

class VehicleDrop : public kestrel::Behaviour {
    KESTREL_COMPONENT(VehicleDrop)
public:
    /// A vehicle has fallen and the mission manager has not reacted yet.
    static bool VehicleDropBool;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
