#pragma once
/// An empty behaviour on goal flags; it does nothing.

#include "engine/engine.h"

class scaleThisTimed : public kestrel::Behaviour {
    KESTREL_COMPONENT(scaleThisTimed)
public:
    void Reflect(kestrel::Reflector& r) override;
};
