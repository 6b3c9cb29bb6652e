#pragma once
/// An arrow bobbing over a place: shuttles between `Target1` and `Target2` at `speed` units per
/// second, turning back on the frame it arrives at either.
///
///     auto* bob = arrow->AddComponent<ArrowAnim>();
///     bob->Target1 = top; bob->Target2 = bottom; bob->speed = 1.5f;

#include "engine/engine.h"

class ArrowAnim : public kestrel::Behaviour {
    KESTREL_COMPONENT(ArrowAnim)
public:
    kestrel::Ref<kestrel::Transform> Target1;
    kestrel::Ref<kestrel::Transform> Target2;
    float speed = 0.0f;

    void Start() override;
    void Update() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    /// 1 moving to Target1, 2 moving to Target2.
    int counter = 1;
};
