#pragma once
/// A rockfall: when first active, shows `Stone16` … `Stone22` one after another, 0.3 s apart
/// (`Stone22` at 2.1 s). `Stone1` … `Stone15` keep the state the scene gives them.

#include <array>

#include "engine/engine.h"

class Stones_activation : public kestrel::Behaviour {
    KESTREL_COMPONENT(Stones_activation)
public:
    kestrel::Ref<kestrel::GameObject> Stone1, Stone2, Stone3, Stone4, Stone5, Stone6, Stone7,
        Stone8, Stone9, Stone10, Stone11, Stone12, Stone13, Stone14, Stone15, Stone16, Stone17,
        Stone18, Stone19, Stone20, Stone21, Stone22;

    Stones_activation() = default;
    Stones_activation(const Stones_activation&) = default;

    void Start() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    kestrel::Routine Fall();
};
