#pragma once
/// Runs the texture of a guidance arrow with the game clock, every physics step while `scroll`.

#include "engine/engine.h"

class ArrowScrollingTextures : public kestrel::Behaviour {
    KESTREL_COMPONENT(ArrowScrollingTextures)
public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    /// Starts or stops the scrolling.
    void DoActivateTrigger();

    void FixedUpdate() override;
    void Reflect(kestrel::Reflector& r) override;
};
