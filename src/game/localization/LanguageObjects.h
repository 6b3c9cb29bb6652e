#pragma once
/// Shows the English or the Chinese one of two scene objects, every frame, by "LanguageSet"
/// (0: English). Nothing in the game writes that key, so the English object shows.

#include "engine/engine.h"

class LanguageObjects : public kestrel::Behaviour {
    KESTREL_COMPONENT(LanguageObjects)
public:
    LanguageObjects() = default;
    LanguageObjects(const LanguageObjects&) = default;

    kestrel::Ref<kestrel::GameObject> English_Object;
    kestrel::Ref<kestrel::GameObject> Chinese_Object;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
