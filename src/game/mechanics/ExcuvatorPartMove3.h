#pragma once
/// The third joint of the container arms (the grab), worked with two hold buttons: down while
/// q.x is above −0.37 and the container drop has not blocked it (`DropController.isRotated`),
/// up while q.x is below 0.5062159. In scene 3 its first hint to go hides the other's chance.

#include "game/mechanics/HoldJoint.h"

class ExcuvatorPartMove3 : public HoldJoint {
    KESTREL_COMPONENT(ExcuvatorPartMove3)
public:
    ExcuvatorPartMove3() = default;
    ExcuvatorPartMove3(const ExcuvatorPartMove3&) = default;

    kestrel::Ref<kestrel::GameObject> Hand1, hand2;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    void RunHintTimers() override;
    float LowerLimit() const override { return -0.37f; }
    float UpperLimit() const override { return 0.5062159f; }
    /// True while the container drop's static `DropController.isRotated` is set (it outlives
    /// the scene of the drop).
    bool NegativeTurnBlocked() const override;
};
