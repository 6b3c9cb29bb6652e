#pragma once
/// A one-shot message: shown when the truck reaches the trigger, which then removes itself
/// (the message stays).

#include "engine/engine.h"

class DisplayMsg : public kestrel::Behaviour {
    KESTREL_COMPONENT(DisplayMsg)
public:
    kestrel::Ref<kestrel::GameObject> MsgShow;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
