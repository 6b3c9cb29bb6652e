#pragma once
/// Hides its own object half a second of game time after each time it is shown: a message
/// shown through it lasts 0.5 s.
///
///     toast->AddComponent<DisableVideoDialogue>();  // then show the toast whenever it is due

#include "engine/engine.h"

class DisableVideoDialogue : public kestrel::Behaviour {
    KESTREL_COMPONENT(DisableVideoDialogue)
public:
    static constexpr float kShownFor = 0.5f;

    void DlayOff();

    void OnEnable() override;
    void Reflect(kestrel::Reflector& r) override;
};
