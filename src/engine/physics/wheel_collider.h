#pragma once
/// WheelCollider: a ray-cast wheel that carries the rigid body above it (a car's body).
///
/// Every physics step, for each wheel of a body: a ray is cast from the mount point
/// (transform.TransformPoint(center)) down the body's down axis, radius + suspensionDistance
/// long, skipping the body's own colliders and all triggers. On ground, the suspension spring
/// and damper push the body up at the contact, and the tyre's forward and sideways friction
/// (limited by the load, the friction curves and a friction ellipse) act there; motor torque
/// turns the wheel, brake torque stops it, and the wheel's own angular velocity gives rpm. The
/// friction is solved together with the body's coming velocity change from gravity and the
/// forces added to it this step, so a braked vehicle stands still on a slope instead of
/// creeping down.
///
/// Travel: the wheel centre sits between the mount point (fully compressed) and
/// suspensionDistance below it (fully extended); suspensionSpring.targetPosition is the rest
/// point (0 compressed, 1 extended).
///
/// The input fields (motorTorque, brakeTorque, steerAngle) and the tuning fields are read at
/// every step; changing them acts at once. A wheel without a rigid body above it does nothing.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace kestrel {

struct JointSpring {
    /// N/m.
    float spring = 35000.0f;
    /// N·s/m.
    float damper = 4500.0f;
    /// Rest point along the travel, 0 fully compressed to 1 fully extended.
    float targetPosition = 0.5f;
};

/// Tyre friction as a share of the load: rising to extremumValue at extremumSlip, falling to
/// asymptoteValue at asymptoteSlip and staying there; all of it times stiffness. Rolling, the
/// tyre grips up to the extremum; beyond it, the curve at the current slip applies. Sideways,
/// the force below the extremum grows in proportion to the slip (a larger extremumSlip is a
/// softer tyre that lets the wheels scrub round a turn); the tyre stiffens as the wheel slows
/// and holds a parked vehicle.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    /// Rolling direction and sideways direction at the contact (in the ground plane).
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    /// Suspension force at the contact (N).
    float force = 0.0f;
    /// (ground speed − wheel rim speed) / the larger of both (at least 1 m/s): negative
    /// while accelerating, positive while braking.
    float forwardSlip = 0.0f;
    /// Sideways speed / rolling speed (at least 1 m/s).
    float sidewaysSlip = 0.0f;
};

class WheelCollider final : public Collider {
    KESTREL_COMPONENT(WheelCollider)
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);

    float radius = 0.5f;
    /// Suspension travel (m).
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    /// Mass of the wheel (kg); its inertia is that of a disc.
    float mass = 20.0f;
    /// Rolling resistance of the free wheel (N·m·s).
    float wheelDampingRate = 0.25f;
    /// Height of the point where suspension and tyre forces act, above the bottom of the wheel.
    float forceAppPointDistance = 0.0f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    /// N·m; positive drives forward.
    float motorTorque = 0.0f;
    /// N·m, any sign taken as its size.
    float brakeTorque = 0.0f;
    /// Degrees about the body's up axis; positive turns right.
    float steerAngle = 0.0f;
    /// Degrees about the rolling direction, only for the pose of the wheel model.
    float camber = 0.0f;
    /// How closely the tyre contacts of the body are solved each step: the rounds of the solve
    /// stop once a round changes no wheel's tyre or brake impulse by more than this share of
    /// what the tyre or brake can carry. 0 (the default) solves until a round changes nothing
    /// or the rounds run out; a vehicle that only needs to drive plausibly (traffic) can take
    /// 1e-5 and save about half the rounds. The body takes the largest of its wheels' values.
    float solveTolerance = 0.0f;

    /// Revolutions per minute of the wheel, signed: positive rolling forward.
    float rpm() const;
    /// Radians per second, positive rolling forward.
    float angularVelocity() const { return angularVelocity_; }
    bool isGrounded() const { return grounded_; }
    /// The contact of the last step; false (and `hit` untouched) when not grounded.
    bool GetGroundHit(WheelHit& hit) const;
    /// World pose of the wheel model: centre where the suspension holds it, turned by steering,
    /// camber and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// Share of the body's weight carried by this wheel at the last step (kg).
    float sprungMass() const { return sprungMass_; }

    Kind kind() const override { return Kind::Wheel; }
    void Reflect(Reflector& r) override;

private:
    friend struct physics_detail::Access;

    // State of the last step.
    float angularVelocity_ = 0.0f;
    float spinDegrees_ = 0.0f;
    float travel_ = 0.0f;  // distance of the wheel centre below the mount point
    bool grounded_ = false;
    float sprungMass_ = 0.0f;
    WheelHit hit_;
};

}  // namespace kestrel
