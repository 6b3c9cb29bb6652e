#pragma once
/// An empty behaviour the mission scenes carry (a place for purchases); it does nothing.

#include "engine/engine.h"

class BuyerController : public kestrel::Behaviour {
    KESTREL_COMPONENT(BuyerController)
public:
    void Reflect(kestrel::Reflector& r) override;
};
