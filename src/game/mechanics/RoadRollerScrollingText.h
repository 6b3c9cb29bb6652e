#pragma once
/// Runs the road roller drum's texture across (u) with the game clock while its wheel turns
/// faster than 20 rpm either way; it stands still below that.

#include "engine/engine.h"

class RoadRollerScrollingText : public kestrel::Behaviour {
    KESTREL_COMPONENT(RoadRollerScrollingText)
public:
    float verticalScrollSpeed = 0.25f;
    /// The wheel whose turning rate (rpm) is read.
    kestrel::Ref<kestrel::WheelCollider> mywheelCollider;

    /// Flips `Reverse` (the scrolling itself does not change).
    void DoActivateTrigger();

    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    bool Forward = false;
    bool Reverse = false;
};
