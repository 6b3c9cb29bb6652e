#pragma once
/// The garage camera's follower: each `FollowTargetCaller()` moves the camera one smoothing
/// step toward `distance` behind `target` at `height` above it, toward the values the previous
/// call left, then takes the target's current yaw and height for the next call.

#include "engine/engine.h"

class SmoothFollowMenuScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(SmoothFollowMenuScript)
public:
    kestrel::Ref<kestrel::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;

    void FollowTargetCaller();

    /// One smoothing step of `camera` toward the wanted yaw and height, `distance` behind
    /// `target`, looking at it (shared with the menu's follower).
    static void FollowStep(kestrel::Transform& camera, const kestrel::Transform& target,
                           float distance, float wantedRotationAngle, float wantedHeight,
                           float rotationDamping, float heightDamping);

    void Reflect(kestrel::Reflector& r) override;

private:
    float wantedRotationAngle = 0.0f;
    float wantedHeight = 0.0f;
};
