#pragma once
/// The boom of the sand arms, worked with two hold buttons: down while q.x is above −0.46, up
/// while it is below −0.08733339 (−0.001 in scene 27, −0.008 in scene 29). In scene 8 it
/// runs the first steps of the sand tutorial: its hints hand over to the stick's.

#include "game/mechanics/HoldJoint.h"

class ExcuvatorPartMove2;

class ExcuvatorSandPart1Move : public HoldJoint {
    KESTREL_COMPONENT(ExcuvatorSandPart1Move)
public:
    ExcuvatorSandPart1Move() = default;
    ExcuvatorSandPart1Move(const ExcuvatorSandPart1Move&) = default;

    kestrel::Ref<kestrel::GameObject> Hand1, Hand2;
    /// Tutorial step of the sand tutorial (0–3), from the scene.
    int Taskcounter = 0;
    /// The stick of the same arm, whose hints the tutorial shows next.
    kestrel::Ref<ExcuvatorPartMove2> ExcavatorMove2;

    void Start() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    void RunHintTimers() override;
    float LowerLimit() const override { return -0.46f; }
    float UpperLimit() const override;

private:
    static bool HintScene();
};
