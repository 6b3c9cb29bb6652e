#pragma once
/// The splash scene (build index 0): shows the activity indicator and loads the menu after
/// 1 s of game time, whatever the player does.

#include "engine/engine.h"

class SplashScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(SplashScript)
public:
    SplashScript() = default;
    SplashScript(const SplashScript&) = default;

    void Awake() override;
    void Start() override;

    /// Called by name 1 s after the first frame: loads the menu.
    void LevelLoadCall();

    void Reflect(kestrel::Reflector& r) override;
};
