#pragma once
/// ChaseCamera: the vehicle package's driving camera. Sits on the camera object and, after all
/// per-frame work (LateUpdate), follows `target` from behind: yaw and height ease toward the
/// target's (exponentially, rotationDamping / heightDamping per second, the same at any frame
/// rate); besides, the camera turns with yawFollow of the target's own turn of the frame, so in
/// a long turn it stays a few degrees behind the heading and the vehicle is seen from behind,
/// not from its side (a turn faster than a vehicle turns, a teleport, is only eased). The camera
/// stays `distance` behind the target on the smoothed yaw (plus distancePerSpeed for each m/s the
/// target moves, eased in at heightDamping), `height` above it, and looks at the point lookAtHeight
/// above the target's origin.
///
/// The scene is taken into account (when the World has a physics world), in this order:
///   1. the resting place is kept groundClearance above the ground under it (a downward ray);
///      the smoothed height rises at once and sinks back with heightDamping;
///   2. rays from the look-at point toward the resting place (one to its centre and four to
///      probeRadius around it, the corners of the view) look for solid colliders on
///      obstructionLayers; triggers never count, nor does anything on the target's root object
///      or below it (the vehicle's own colliders, its trailer, its trigger volumes);
///   3. on a hit the camera comes in at once to obstructionMargin in front of the nearest hit,
///      never closer than minDistance to the look-at point; once the way is clear it eases back
///      out at returnDamping per second;
///   4. the final place is kept groundClearance above the ground right under it.
/// Snap() does the same without any smoothing.
///
/// The smoothing starts over from wherever the camera is whenever other code has moved it (the
/// camera manager's other views), so switching back to the chase view glides in as before.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics.h"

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
    /// Share (0..1) of the target's turn the camera turns with at once.
    float yawFollow = 0.75f;
    /// Extra distance per m/s of the target's speed (measured from its motion).
    float distancePerSpeed = 0.1f;

    /// Layers whose solid colliders block the view.
    int obstructionLayers = Physics::DefaultRaycastLayers;
    /// Half the size of the view's near corners, kept clear of obstacles.
    float probeRadius = 0.4f;
    /// How far in front of an obstacle the camera stops.
    float obstructionMargin = 0.3f;
    /// The closest the camera comes to the look-at point when pulled in.
    float minDistance = 2.0f;
    /// Rate per second at which the camera eases back out once the view is clear.
    float returnDamping = 2.0f;
    /// Height kept above the ground under the camera.
    float groundClearance = 1.0f;

    ChaseCamera() = default;
    ChaseCamera(const ChaseCamera&) = default;

    /// Puts the camera at its resting place behind the target at once (no smoothing), pulled
    /// in front of anything in the way and above the ground.
    void Snap();

    void LateUpdate() override;
    void Reflect(Reflector& r) override;

private:
    struct Placement {
        Vector3 lookAt;
        /// The resting place: behind the target on the smoothed yaw and height.
        Vector3 rest;
        /// How far from lookAt toward `rest` the camera may go without anything in the way.
        float clearDistance = 0.0f;
    };

    /// Where the camera goes this frame for the smoothed yaw and height (height may be raised
    /// above the ground).
    Placement Place(const Transform& t, float yaw, float& y, float back) const;
    /// Sets the camera `reach` from the look-at point toward the resting place, above the
    /// ground, looking at the look-at point.
    void Put(const Transform& t, const Placement& p, float reach);
    bool HasPhysics() const;
    QueryFilter Filter(const Transform& t) const;
    /// The ground height under `p` found by a downward ray from `probeAbove` over it.
    bool GroundUnder(Vector3 p, float probeAbove, const QueryFilter& filter, float& ground) const;

    // Smoothing state, valid while the camera is where this component last put it.
    bool placed_ = false;
    Vector3 placedAt_;
    float yaw_ = 0.0f;
    float y_ = 0.0f;
    float reach_ = 0.0f;
    float extra_ = 0.0f;  // the eased speed distance
    bool tracked_ = false;
    Vector3 targetWas_;  // the target's position at the last frame, for its speed
    float headingWas_ = 0.0f;
};

}  // namespace kestrel
