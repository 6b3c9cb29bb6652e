#pragma once
/// The bucket of the sand arms, worked with two hold buttons: curled in while q.x is above
/// −0.26, tipped out while it is below 0.5062159. Its first flag shows `ReverseImage`. In
/// scene 8 holding a button hides the tutorial hint over it.

#include "game/mechanics/HoldJoint.h"

class ExcuvatorSandPart3 : public HoldJoint {
    KESTREL_COMPONENT(ExcuvatorSandPart3)
public:
    ExcuvatorSandPart3() = default;
    ExcuvatorSandPart3(const ExcuvatorSandPart3&) = default;

    /// Hint pointers over the two buttons (the sand tutorial switches them too).
    kestrel::Ref<kestrel::GameObject> Hand1, Hand2;

    void DownBtnClickDown();
    void DownBtnClickUp();
    void UPBtnClickDown();
    void UPBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    void RunHintTimers() override;
    float LowerLimit() const override { return -0.26f; }
    float UpperLimit() const override { return 0.5062159f; }
    bool FirstButtonShowsForward() const override { return false; }
};
