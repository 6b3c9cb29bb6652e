#pragma once
/// Shows the English or the Chinese picture on the Image of its own object, every frame, by
/// "LanguageSet" (0: English). Nothing in the game writes that key, so the English one shows.

#include "engine/engine.h"
#include "engine/render/sprite.h"

class ChnageButtonSprite : public kestrel::Behaviour {
    KESTREL_COMPONENT(ChnageButtonSprite)
public:
    ChnageButtonSprite() = default;
    ChnageButtonSprite(const ChnageButtonSprite&) = default;

    kestrel::Sprite English_Image;
    kestrel::Sprite Chinese_Image;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
