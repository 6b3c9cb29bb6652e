#pragma once
/// A tutorial marker: when the bulldozer reaches it, the tutorial arrows go and the marker
/// deactivates itself.

#include "engine/engine.h"

class tutr : public kestrel::Behaviour {
    KESTREL_COMPONENT(tutr)
public:
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> hand1;
    kestrel::Ref<kestrel::GameObject> arrows;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
