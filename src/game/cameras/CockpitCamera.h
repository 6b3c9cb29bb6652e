#pragma once
/// Marks the cockpit-view camera object the vehicle package's camera manager refers to. No fields,
/// no behaviour.

#include "engine/engine.h"

class CockpitCamera : public kestrel::Behaviour {
    KESTREL_COMPONENT(CockpitCamera)
public:
    void Reflect(kestrel::Reflector& r) override;
};
