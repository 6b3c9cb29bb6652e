#pragma once
/// Runs a track's texture along (v) with the game clock while its wheel turns faster than 20 rpm
/// either way; it stands still below that and jumps to the clock's offset when it starts again.

#include "engine/engine.h"

class ScrollingTextures : public kestrel::Behaviour {
    KESTREL_COMPONENT(ScrollingTextures)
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
