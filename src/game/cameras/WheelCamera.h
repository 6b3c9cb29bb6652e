#pragma once
/// Marks the wheel-view camera object the vehicle package's camera manager refers to. No fields,
/// no behaviour.

#include "engine/engine.h"

class WheelCamera : public kestrel::Behaviour {
    KESTREL_COMPONENT(WheelCamera)
public:
    void Reflect(kestrel::Reflector& r) override;
};
