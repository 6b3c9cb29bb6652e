#pragma once
/// Keeps one object alive across scene loads (the mission ambience): the first instance
/// registers itself and survives; another arriving with a later scene removes its own object.

#include "engine/engine.h"

class GmeObjNotDesScriptt : public kestrel::Behaviour {
    KESTREL_COMPONENT(GmeObjNotDesScriptt)
public:
    static kestrel::Ref<GmeObjNotDesScriptt> _instance;

    /// The surviving instance; when none is registered, the first one in the scene becomes it.
    static GmeObjNotDesScriptt* Instance();

    void Awake() override;
    void Reflect(kestrel::Reflector& r) override;
};
