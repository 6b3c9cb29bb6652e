#pragma once
/// The stick, worked with two hold buttons: in while q.x is above −0.26, out while it is below
/// 0.0344. Its hints: the second pointer is shown from the start in scene 8, the first in
/// scenes 11 and 12; two thirds of a second of holding hides them (scene 3 hides each once).

#include "game/mechanics/HoldJoint.h"

class ExcuvatorPartMove2 : public HoldJoint {
    KESTREL_COMPONENT(ExcuvatorPartMove2)
public:
    ExcuvatorPartMove2() = default;
    ExcuvatorPartMove2(const ExcuvatorPartMove2&) = default;

    /// Hint pointers over the two buttons (the sand tutorial switches them too).
    kestrel::Ref<kestrel::GameObject> Hand1, Hand2;

    void Start() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;

protected:
    void RunHintTimers() override;
    float LowerLimit() const override { return -0.26f; }
    float UpperLimit() const override { return 0.0344f; }

private:
    static bool HintScene();
};
