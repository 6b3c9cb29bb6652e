#pragma once
/// Hides its own object half a second of game time after each time it is shown: a message
/// shown through it lasts 0.5 s.
///
///     toast->AddComponent<NotEnoughMSgScript>();  // then show the toast whenever it is due

#include "engine/engine.h"

class NotEnoughMSgScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(NotEnoughMSgScript)
public:
    static constexpr float kShownFor = 0.5f;

    void MsgDisableCall();

    void OnEnable() override;
    void Reflect(kestrel::Reflector& r) override;
};
