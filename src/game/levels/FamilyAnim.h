#pragma once
/// A family member waiting at the flooded house. Once the rescue starts (`counter` 1) the member
/// runs to `Target1` at `speed`, turning toward it about the vertical only; on the target it
/// shows `PickingControllerObj` (the rescue's confirm step) and stands (`counter` 2). The
/// animator's integer "Anim" is 0 idle, 1 running.

#include "engine/engine.h"

namespace kestrel {
class Animator;
}

class FamilyAnim : public kestrel::Behaviour {
    KESTREL_COMPONENT(FamilyAnim)
public:
    FamilyAnim() = default;
    FamilyAnim(const FamilyAnim&) = default;

    kestrel::Ref<kestrel::Transform> Target1;
    /// Running speed, metres per second.
    float speed = 0.0f;
    /// 0 waiting, 1 running, 2 arrived.
    int counter = 0;
    kestrel::Ref<kestrel::Animator> ModelAnim;
    kestrel::Ref<kestrel::GameObject> PickingControllerObj;

    void Start() override;
    void Update() override;

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The object turned toward the target (the member's own object if not set).
    kestrel::Ref<kestrel::Transform> _me;
    /// The run animation has not been started yet.
    bool RunAnimBool = true;
};
