#pragma once
/// The flood's moving surface: scrolls its renderer's main texture with the game clock, so the
/// water drifts; `DoActivateTrigger` stops and restarts the drift.

#include "engine/engine.h"

class FloodWater : public kestrel::Behaviour {
    KESTREL_COMPONENT(FloodWater)
public:
    FloodWater() = default;
    FloodWater(const FloodWater&) = default;

    /// Texture offset per second along u and v.
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;

    void FixedUpdate() override;
    void DoActivateTrigger();

    void Reflect(kestrel::Reflector& r) override;

private:
    bool scroll = true;
};
