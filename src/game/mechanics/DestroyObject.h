#pragma once
/// Removes its own object 6.5 s of game time after it is created (the mission's intro card).

#include "engine/engine.h"

class DestroyObject : public kestrel::Behaviour {
    KESTREL_COMPONENT(DestroyObject)
public:
    static constexpr float kLifetime = 6.5f;

    void DestroyMsg();

    void Awake() override;
    void Reflect(kestrel::Reflector& r) override;
};
