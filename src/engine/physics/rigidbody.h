#pragma once
/// Rigidbody: puts its object (and the colliders on it and below it, up to the next Rigidbody)
/// under the control of the physics world.
///
/// The body's pose is written to its transform after every physics step (the pose at the step,
/// not interpolated). Setting the transform's pose from code teleports the body: it takes the
/// new pose before the next step and keeps its velocity. A kinematic body is moved only by
/// code: by its transform (a teleport) or by MovePosition/MoveRotation (a move at the next step
/// that pushes dynamic bodies on the way).
///
/// The plain fields (mass, drag, angularDrag, useGravity, constraints) may be set at any time;
/// they reach the physics world before the next physics step. Velocities read back the body's
/// current state; teleports and kinematic switches are seen by queries at once.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace kestrel {

/// Axes along and about which the physics world may not move a body (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

enum class ForceMode {
    Force,           ///< newtons, over the next step
    Acceleration,    ///< m/s², over the next step, whatever the mass
    Impulse,         ///< N·s, at once
    VelocityChange,  ///< m/s, at once, whatever the mass
};

class Rigidbody final : public Component {
    KESTREL_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    /// Kilograms; values below 1e-7 are taken as 1e-7.
    float mass = 1.0f;
    /// Linear and angular drag: the velocity loses drag × velocity × dt each second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// A frozen body stays put on the frozen axes and still blocks other bodies. Freezing zeroes
    /// the velocity on the frozen axes; lifting the flags lets the body move again at the next
    /// step (it is woken up).
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// For a loose object lying about (a stone on the ground): put to sleep once it has stayed
    /// within 2 cm and 3° of one pose for 2.5 s, even if contact jitter (a box rocking on the
    /// edge between two ground triangles) keeps its speed above the sleep thresholds. Off: only
    /// the thresholds (0.1 m/s, 0.1 rad/s for 2 s) send it to sleep.
    bool settlesInPlace = false;

    /// A kinematic body is moved only by code and pushes dynamic bodies without being pushed.
    /// Switching takes the body out of the world, changes its flags and mass and puts it back;
    /// the velocity is zeroed either way.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    /// World-space linear velocity (m/s) and angular velocity (rad/s, about world axes).
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// Velocity of a world-space point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// Velocity of a point given in the body's own axes.
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    /// Centre of mass in the object's own axes. By default it is the volume centre of the
    /// body's solid colliders (the object's origin if it has none); setting it fixes it there
    /// until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 localCenter);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// The pose of the body (of its object's origin) as the physics world has it.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Kinematic: moves there during the next step (pushing what is in the way). Dynamic: puts
    /// the body there before the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Force given in the body's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Torque about world axes (N·m in Force mode).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Force at a world-space point: also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    void WakeUp();
    /// Puts the body to sleep now (velocity zeroed) until something touches or wakes it.
    void Sleep();
    bool IsSleeping() const;

    /// True while the body is part of a physics world (active, world installed).
    bool registered() const { return record_.get() != nullptr; }

    void Reflect(Reflector& r) override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
    void OnTransformChanged() override;

private:
    friend struct physics_detail::Access;

    bool kinematic_ = false;
    bool engineEnabled_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_ = Vector3::zero();
    physics_detail::RecordLink<physics_detail::BodyRecord> record_;
};

}  // namespace kestrel
