#pragma once
/// Sets a label to its English or Chinese message, every frame, by "LanguageSet" (0: English).
/// Nothing in the game writes that key, so the English message shows.

#include <string>

#include "engine/engine.h"
#include "engine/ui/graphic.h"

class MsgScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(MsgScript)
public:
    MsgScript() = default;
    MsgScript(const MsgScript&) = default;

    std::string English_Msg;
    std::string Chinese_Msg;
    kestrel::Ref<kestrel::Text> UILabel;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
