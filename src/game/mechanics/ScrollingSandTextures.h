#pragma once
/// Scrolls the texture of a sand surface (a conveyor's belt, sand pouring down a chute): on
/// every physics step the main texture offset of the object's material is −t times the two
/// speeds, t the game time since start.

#include "engine/engine.h"

class ScrollingSandTextures : public kestrel::Behaviour {
    KESTREL_COMPONENT(ScrollingSandTextures)
public:
    ScrollingSandTextures() = default;
    ScrollingSandTextures(const ScrollingSandTextures&) = default;

    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    void FixedUpdate() override;
    /// Turns the scrolling on or off.
    void DoActivateTrigger();

    void Reflect(kestrel::Reflector& r) override;
};
