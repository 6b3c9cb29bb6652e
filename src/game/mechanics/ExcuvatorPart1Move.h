#pragma once
/// The boom of the container and log arms, worked with two hold buttons: down while q.x is
/// above −0.26, up while it is below −0.08733339 (the boom fully raised). In scenes 3 and 22
/// holding a button for a third of a second hides the boom hint; after a container pick
/// ("oncetruehand" = 1) the second button shows the further hint `RightHand1` instead.

#include "game/mechanics/HoldJoint.h"

class ExcuvatorPart1Move : public HoldJoint {
    KESTREL_COMPONENT(ExcuvatorPart1Move)
public:
    ExcuvatorPart1Move() = default;
    ExcuvatorPart1Move(const ExcuvatorPart1Move&) = default;

    /// Hint pointers over the two buttons, and the one shown after a container pick.
    kestrel::Ref<kestrel::GameObject> Hand1, hand2, RightHand1;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    void RunHintTimers() override;
    float LowerLimit() const override { return -0.26f; }
    float UpperLimit() const override { return -0.08733339f; }

private:
    static bool HintScene();
};
