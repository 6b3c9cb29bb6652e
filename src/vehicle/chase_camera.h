#pragma once
/// ChaseCamera: the vehicle package's driving camera. Sits on the camera object and, after all
/// per-frame work (LateUpdate), follows `target` from behind: yaw and height are smoothed
/// toward the target's at rotationDamping / heightDamping per second, the camera stays
/// `distance` behind the target on the smoothed yaw, `height` above it, and looks at the point
/// lookAtHeight above the target's origin.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace kestrel {

class Transform;

class ChaseCamera : public Behaviour {
    KESTREL_COMPONENT(ChaseCamera)
public:
    /// The followed vehicle (game code may move or swap it).
    Ref<Transform> target;
    float distance = 8.0f;
    float height = 3.0f;
    float lookAtHeight = 1.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    ChaseCamera() = default;
    ChaseCamera(const ChaseCamera&) = default;

    /// Puts the camera at its resting place behind the target at once (no smoothing).
    void Snap();

    void LateUpdate() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
