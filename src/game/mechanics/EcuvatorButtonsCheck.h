#pragma once
/// Shows the arm's three button groups only while the driving controls are off
/// (`GameManagerzz::MobileControlCounter` is 0). In scene 8, the sand tutorial, the first group
/// stays hidden: its boom and stick buttons sit in the second group.

#include "engine/engine.h"

class EcuvatorButtonsCheck : public kestrel::Behaviour {
    KESTREL_COMPONENT(EcuvatorButtonsCheck)
public:
    EcuvatorButtonsCheck() = default;
    EcuvatorButtonsCheck(const EcuvatorButtonsCheck&) = default;

    kestrel::Ref<kestrel::GameObject> GearButton1, GearButton2, GearButton3;

    /// First frame: all three groups hidden.
    void Start() override;
    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
