#pragma once
/// Shows each destination's arrow exactly while that destination is active in the scene (it
/// and all its parents); an empty destination hides its arrow.

#include "engine/engine.h"

class CheckArrowDestination : public kestrel::Behaviour {
    KESTREL_COMPONENT(CheckArrowDestination)
public:
    kestrel::Ref<kestrel::GameObject> Destination1;
    kestrel::Ref<kestrel::GameObject> Destination2;
    kestrel::Ref<kestrel::GameObject> DestinationArrow1;
    kestrel::Ref<kestrel::GameObject> DestinationArrow2;

    void Update() override;
    void Reflect(kestrel::Reflector& r) override;
};
