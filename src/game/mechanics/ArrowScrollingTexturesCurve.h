#pragma once
/// Runs the texture of a curved guidance arrow (the second material of its renderer) with the
/// game clock, every physics step while `scroll`.

#include "engine/engine.h"

class ArrowScrollingTexturesCurve : public kestrel::Behaviour {
    KESTREL_COMPONENT(ArrowScrollingTexturesCurve)
public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    /// Starts or stops the scrolling.
    void DoActivateTrigger();

    void FixedUpdate() override;
    void Reflect(kestrel::Reflector& r) override;
};
