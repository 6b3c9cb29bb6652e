#pragma once
/// HitchJoint: couples its object's Rigidbody to `connectedBody` at one point, as a trailer's
/// drawbar eye sits on a truck's coupling: the two anchor points are held together, and the
/// bodies may turn against each other about the connected body's up axis (yaw), its right axis
/// (pitch) and its forward axis (roll) only within the limits. Angles are measured from the
/// two objects facing the same way; the two bodies do not collide with each other.
///
/// The joint acts while both bodies are in the physics world and at least one of them is
/// dynamic (two bodies moved by code are left alone). The fields may be changed at any time;
/// they reach the physics world before the next physics step.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace kestrel {

class Rigidbody;

namespace physics_detail {
struct JointRecord;
}

class HitchJoint final : public Component {
    KESTREL_COMPONENT(HitchJoint)
public:
    HitchJoint() = default;
    HitchJoint(const HitchJoint& other);

    Ref<Rigidbody> connectedBody;
    /// The coupling point in this object's own frame, and in the connected body's object frame.
    Vector3 anchor;
    Vector3 connectedAnchor;
    /// Largest turn either way (degrees) about up, right and forward.
    float yawLimit = 90.0f;
    float pitchLimit = 30.0f;
    float rollLimit = 20.0f;

    /// True while the joint holds the two bodies in the physics world.
    bool active() const;
    /// Signed turn of this object against the connected body about the connected body's up
    /// axis (degrees, positive to the right), read from the objects' poses.
    float YawAngle() const;

    void Reflect(Reflector& r) override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    friend struct physics_detail::Access;
    physics_detail::RecordLink<physics_detail::JointRecord> record_;
};

}  // namespace kestrel
