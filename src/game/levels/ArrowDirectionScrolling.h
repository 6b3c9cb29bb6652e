#pragma once
/// A direction arrow whose texture runs with the game clock (every physics step while
/// scrolling) and whose colour blinks red and white, `Speed` changes a second (after all
/// per-frame work, scrolling or not).

#include "engine/engine.h"

class ArrowDirectionScrolling : public kestrel::Behaviour {
    KESTREL_COMPONENT(ArrowDirectionScrolling)
public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;

    /// Starts or stops the scrolling (the blinking goes on).
    void DoActivateTrigger();

    void FixedUpdate() override;
    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    bool scroll = true;
    int colourNum = 0;
    int Speed = 1;
};
