#pragma once
/// Would show trailer model N (1–5) on its first frame when "TruckSelected" reads N. Nothing
/// in the game writes that key, so it shows nothing.

#include "engine/engine.h"

class TrailerModelSel : public kestrel::Behaviour {
    KESTREL_COMPONENT(TrailerModelSel)
public:
    TrailerModelSel() = default;
    TrailerModelSel(const TrailerModelSel&) = default;

    kestrel::Ref<kestrel::GameObject> TrailerModel1;
    kestrel::Ref<kestrel::GameObject> TrailerModel2;
    kestrel::Ref<kestrel::GameObject> TrailerModel3;
    kestrel::Ref<kestrel::GameObject> TrailerModel4;
    kestrel::Ref<kestrel::GameObject> TrailerModel5;

    void Start() override;

    void Reflect(kestrel::Reflector& r) override;
};
