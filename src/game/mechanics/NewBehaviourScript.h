#pragma once
/// An empty behaviour the mission scenes carry; it does nothing.

#include "engine/engine.h"

class NewBehaviourScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(NewBehaviourScript)
public:
    void Reflect(kestrel::Reflector& r) override;
};
