#pragma once
/// The guidance pointer: after all per-frame work, turns toward the active object tagged
/// "ArrowTarget" by at most `speed` radians per second (world up kept up). With no such object
/// it keeps its rotation and `target` its last value. Missions move the pointer's goal by
/// showing and hiding tagged objects, one at a time.
///
///     pointer->AddComponent<ArrowController>()->speed = 4.0f;

#include "engine/engine.h"

class ArrowController : public kestrel::Behaviour {
    KESTREL_COMPONENT(ArrowController)
public:
    static constexpr const char* kTargetTag = "ArrowTarget";

    kestrel::Ref<kestrel::Transform> target;
    /// Radians per second.
    float speed = 0.0f;

    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    /// An active object tagged "ArrowTarget": the last one while it still is, else the first.
    kestrel::Transform* FindTarget() const;
};
