#pragma once
/// Turns its object about its own up axis at 5 degrees per second.

#include "engine/engine.h"

class rotateCube : public kestrel::Behaviour {
    KESTREL_COMPONENT(rotateCube)
public:
    void Update() override;
    void Reflect(kestrel::Reflector& r) override;
};
