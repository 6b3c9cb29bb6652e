#pragma once
/// The menu showcase's follower: keeps the camera `distance` behind `target` on its smoothed
/// yaw, at the smoothed height `height` above it, looking at it. The wanted values follow the
/// target every physics step; the camera is placed after all per-frame work.

#include <vector>

#include "engine/engine.h"

class SmoothFollowMenu : public kestrel::Behaviour {
    KESTREL_COMPONENT(SmoothFollowMenu)
public:
    /// Not used.
    std::vector<kestrel::Ref<kestrel::Transform>> targets;
    kestrel::Ref<kestrel::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;

    void FixedUpdate() override;
    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    float wantedRotationAngle = 0.0f;
    float wantedHeight = 0.0f;
};
