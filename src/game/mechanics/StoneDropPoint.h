#pragma once
/// The drop point of the stone-gathering missions: a volume on the spoil heap. While the
/// bulldozer (a collider tagged "CatterpillarTag") is inside, `DropPointBool` is set.
/// `BladeStonePick` also clears it, on its first activation and 2.5 s after each drop.

#include "engine/engine.h"

class StoneDropPoint : public kestrel::Behaviour {
    KESTREL_COMPONENT(StoneDropPoint)
public:
    /// The bulldozer is inside the drop point volume.
    static bool DropPointBool;

    StoneDropPoint() = default;
    StoneDropPoint(const StoneDropPoint&) = default;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
