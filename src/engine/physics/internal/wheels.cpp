// Ray-cast wheels: suspension, drive, brake and tyre friction on the body above them.
//
// Per body and step: each wheel casts its ray and pushes the body up with its spring and
// damper; then the tyre contacts are solved together, a few rounds over all grounded wheels,
// as impulses: the brake holds each wheel's spin towards zero (up to the brake torque), the
// rolling contact brings the rim speed to the ground speed and the sideways contact pushes
// against sideways slip like a tyre (each up to what the load and the friction curve allow,
// the two together inside a friction ellipse). The contact velocities include the velocity
// that gravity and the forces added this step (a trailer hitch, air drag) will add, so a
// wheel that can hold the body holds it: a braked vehicle does not creep down a slope and
// does not jitter at a standstill.
//
// The sideways contact is soft: below the curve's peak the tyre's force grows with the slip
// (sideways speed / rolling speed) along the curve's rising part, so several axles that
// cannot all roll true (a tandem in a tight turn) share the turn by slipping a little each,
// as tyres do, instead of locking against each other at their grip limit. Solved implicitly
// (the force from the slip after the impulse), which is stable at any step. Beyond the peak
// the tyre slides, carrying the curve's value at the slip.

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/internal/physics_impl.h"
#include "engine/physics/internal/queries.h"

namespace kestrel {

using physics_detail::Access;
using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

constexpr int kFrictionRounds = 8;
constexpr float kMinSlipSpeed = 1.0f;  // m/s: reported slips are measured against at least this
// Rolling speed (m/s) the sideways force law uses at least. The slip is measured against the
// wheel's true rolling speed, so a slowing tyre stiffens towards the rigid contact and a parked
// vehicle does not creep sideways on a slope (against kMinSlipSpeed, the soft tyre would let it
// creep at a few centimetres per second). The small floor keeps the tyres a little soft even
// at a standstill, which shares the load among them by their grip: a rigid contact on more
// than two axles is indeterminate, and its arbitrary share overloads some wheels, which then
// slide (a parked tandem creeping down a side slope).
constexpr float kStandstillSlipSpeed = 0.005f;
// Ground steeper than this share of the body's up axis (45 degrees) pushes no harder than there:
// a wheel meeting a kerb's face is not thrown back by a spring force many times its own.
constexpr float kMinNormalShare = 0.7f;

// Rising part of the curve: share of the load per unit of slip; 0 for a curve without one.
float CorneringStiffness(const WheelFrictionCurve& c) {
    if (c.extremumSlip <= 1e-6f)
        return 0.0f;
    return std::max(0.0f, c.extremumValue * c.stiffness / c.extremumSlip);
}

// Share of the load the tyre can carry at a slip (see WheelFrictionCurve).
float CurveAt(const WheelFrictionCurve& c, float slip) {
    slip = std::fabs(slip);
    float value = c.extremumValue;
    if (slip > c.extremumSlip) {
        const float span = c.asymptoteSlip - c.extremumSlip;
        const float t =
            span > 1e-6f ? std::clamp((slip - c.extremumSlip) / span, 0.0f, 1.0f) : 1.0f;
        value = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t;
    }
    return std::max(0.0f, value * c.stiffness);
}

// Velocity change at `arm` (from the centre of mass) per unit impulse along `dir`, honouring
// the body's frozen axes. Zero for static and kinematic bodies.
btScalar InverseMassAlong(const btRigidBody* body, const btVector3& arm, const btVector3& dir) {
    if (!body || body->isStaticOrKinematicObject())
        return 0.0f;
    const btVector3 lin = dir * body->getLinearFactor();
    const btVector3 torque = arm.cross(dir);
    const btVector3 spin = (body->getInvInertiaTensorWorld() * torque) * body->getAngularFactor();
    return body->getInvMass() * lin.dot(dir) + spin.cross(arm).dot(dir);
}

struct Contact {
    ColliderRecord* wheel = nullptr;
    WheelCollider* w = nullptr;
    btRigidBody* ground = nullptr;      // dynamic ground body, else null
    btVector3 point;                    // where the forces act
    btVector3 normal;                   // of the ground
    btVector3 forward, side;            // in the ground plane
    btVector3 armBody, armGround;       // from the centres of mass to `point`
    btScalar kForward = 0, kSide = 0;   // inverse effective masses of the bodies
    float load = 0;                     // N
    float maxForward = 0, maxSide = 0;  // impulse limits this step
    float maxBrake = 0;                 // angular impulse limit of the brake
    float inertia = 1;
    btVector3 coming{0, 0, 0};  // velocity gravity and the added forces give `point`
    float sideCompliance = 0;   // sideways velocity per unit impulse of the soft tyre
    float accForward = 0, accSide = 0, accBrake = 0;  // impulses so far this step
    float omegaFree = 0;  // spin after motor and rolling resistance, before brake and tyre
    float omega = 0;      // spin with the impulses so far
};

// Whether an impulse changed by more than `limit` in a round (a NaN counts as changed).
bool Moved(float change, float limit) {
    return !(std::fabs(change) <= limit);
}

btVector3 PointVelocity(const btRigidBody* body, const btVector3& arm) {
    return body ? body->getVelocityInLocalPoint(arm) : btVector3(0, 0, 0);
}

void ApplyAt(btRigidBody* body, btRigidBody* ground, const btVector3& impulse,
             const btVector3& armBody, const btVector3& armGround) {
    body->applyImpulse(impulse, armBody);
    if (ground)
        ground->applyImpulse(-impulse, armGround);
}

// The rolling contact and the brake of one wheel, solved together from this step's totals.
// Totals: tyre impulse J on the body along `forward`, brake angular impulse B on the wheel;
// the wheel spins at omegaFree + (B - J r) / I. First try the wheel held by its brake (no
// spin, no rolling slip): exact when tyre and brake can both carry it. Otherwise the brake
// gives its most against the spin and the tyre grips the turning wheel; if the tyre cannot
// carry that, it slides at its limit and the brake stops what it can of the wheel alone.
void SolveRolling(Contact& k, btRigidBody* body) {
    const float r = std::max(k.w->radius, 1e-3f);
    const float invI = 1.0f / k.inertia;
    const btVector3 vel =
        PointVelocity(body, k.armBody) + k.coming - PointVelocity(k.ground, k.armGround);
    const float vf = vel.dot(k.forward);  // includes this wheel's impulse so far
    float j = k.accForward;
    float b = k.accBrake;
    bool solved = false;
    if (k.maxBrake > 0.0f && k.kForward > 0.0f) {
        const float jLocked = k.accForward - vf / k.kForward;
        const float bLocked = jLocked * r - k.omegaFree * k.inertia;
        if (std::fabs(jLocked) <= k.maxForward && std::fabs(bLocked) <= k.maxBrake) {
            j = jLocked;
            b = bLocked;
            solved = true;
        }
    }
    if (!solved) {
        const float denom = k.kForward + r * r * invI;
        // Spin and tyre impulse with a brake impulse `bb`, the rim gripping the ground.
        auto grip = [&](float bb, float& spin) {
            const float jj =
                (k.omegaFree * r + bb * r * invI - vf + k.kForward * k.accForward) / denom;
            spin = k.omegaFree + (bb - jj * r) * invI;
            return jj;
        };
        float spin = 0.0f;
        if (k.maxBrake <= 0.0f) {
            b = 0.0f;
            j = grip(0.0f, spin);
        } else {
            float spinAgainstForward = 0.0f;
            float spinAgainstBack = 0.0f;
            const float jForward = grip(-k.maxBrake, spinAgainstForward);
            const float jBack = grip(k.maxBrake, spinAgainstBack);
            if (spinAgainstForward > 0.0f) {
                b = -k.maxBrake;
                j = jForward;
            } else if (spinAgainstBack < 0.0f) {
                b = k.maxBrake;
                j = jBack;
            } else {
                // The brake would hold the wheel, so the tyre is what gives way.
                j = k.accForward - vf / std::max(k.kForward, 1e-12f);
                b = 0.0f;
            }
        }
        if (std::fabs(j) > k.maxForward) {
            j = std::clamp(j, -k.maxForward, k.maxForward);
            b = std::clamp(j * r - k.omegaFree * k.inertia, -k.maxBrake, k.maxBrake);
        }
    }
    ApplyAt(body, k.ground, k.forward * (j - k.accForward), k.armBody, k.armGround);
    k.accForward = j;
    k.accBrake = b;
    k.omega = k.omegaFree + (b - j * r) * invI;
}

}  // namespace

void PhysicsWorld::Impl::UpdateWheels(BodyRecord& b, float dt) {
    btRigidBody* body = b.body.get();
    const bool kinematic = b.builtKinematic;
    bool driven = false;
    float tolerance = 0.0f;
    for (ColliderRecord* c : b.wheels) {
        auto* w = static_cast<WheelCollider*>(c->collider);
        if (w->motorTorque != 0.0f)
            driven = true;
        tolerance = std::max(tolerance, w->solveTolerance);
    }
    if (driven && !kinematic)
        body->activate(true);

    const btTransform objectPose = b.ObjectPose();
    const btMatrix3x3& basis = objectPose.getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 down = -up;
    const btVector3 centre = body->getCenterOfMassPosition();
    const bool asleep = !body->isActive();
    // This step's coming velocity change from gravity and the forces added so far (Bullet adds
    // them after the wheels; its force totals do not hold gravity yet).
    btVector3 linearStep(0, 0, 0);
    btVector3 angularStep(0, 0, 0);
    // A joint on the body (a trailer's hitch) is solved after the wheels: its push of the last
    // step stands for this step's, so the tyres hold what the joint will bring (a parked rig
    // does not creep by the load the hitch passes on at every step).
    if (!kinematic) {
        linearStep =
            (body->getGravity() + (body->getTotalForce() + b.jointForce) * body->getInvMass()) *
            body->getLinearFactor() * dt;
        angularStep =
            (body->getInvInertiaTensorWorld() * (body->getTotalTorque() + b.jointTorque)) *
            body->getAngularFactor() * dt;
    }

    physics_detail::ResolvedFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &b;

    // What the wheels' rays can meet, found once for all of them. The lists keep their storage
    // from one body and step to the next.
    thread_local std::vector<const btCollisionObject*> nearby;
    thread_local std::vector<Contact> contacts;
    nearby.clear();
    contacts.clear();
    if (!asleep && !b.wheels.empty()) {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high = -low;
        for (ColliderRecord* c : b.wheels) {
            const auto* w = static_cast<const WheelCollider*>(c->collider);
            const btVector3 mount = (objectPose * c->localToBody).getOrigin();
            const btVector3 end =
                mount + down * (std::max(w->suspensionDistance, 0.0f) + std::max(w->radius, 1e-3f));
            low.setMin(mount);
            low.setMin(end);
            high.setMax(mount);
            high.setMax(end);
        }
        physics_detail::ObjectsNear(*this, low, high, nearby);
    }

    for (ColliderRecord* c : b.wheels) {
        auto* w = static_cast<WheelCollider*>(c->collider);
        Access::WheelState st = Access::State(*w);
        const float radius = std::max(w->radius, 1e-3f);
        const float travelMax = std::max(w->suspensionDistance, 0.0f);
        const float inertia = std::max(0.5f * std::max(w->mass, 1e-3f) * radius * radius, 1e-4f);
        const btTransform mountPose = objectPose * c->localToBody;
        const btVector3 mount = mountPose.getOrigin();

        physics_detail::RayResult hit;
        const btVector3 rayEnd = mount + down * (travelMax + radius);
        const bool grounded =
            !asleep && physics_detail::CastRayAmong(nearby, mount, rayEnd, filter, hit);
        if (asleep) {
            // A sleeping body does not move; the wheel keeps its last contact.
            st.angularVelocity = 0.0f;
            continue;
        }
        st.grounded = grounded;
        if (!grounded) {
            st.travel = travelMax;
            st.sprungMass = 0.0f;
            st.hit = WheelHit{};
            // Free wheel: motor, brake and rolling resistance alone.
            float omega =
                st.angularVelocity +
                (w->motorTorque - w->wheelDampingRate * st.angularVelocity) / inertia * dt;
            const float brake = std::fabs(w->brakeTorque) / inertia * dt;
            omega = omega > 0 ? std::max(0.0f, omega - brake) : std::min(0.0f, omega + brake);
            st.angularVelocity = omega;
            continue;
        }

        const float distance = hit.fraction * (travelMax + radius);
        const float travel = std::clamp(distance - radius, 0.0f, travelMax);
        st.travel = travel;
        const btVector3 contactPoint = mount.lerp(rayEnd, hit.fraction);
        const btVector3 normal = hit.normal;
        btRigidBody* ground = nullptr;
        if (BodyRecord* gb = hit.collider->body; gb && !gb->builtKinematic)
            ground = gb->body.get();
        const btRigidBody* groundAny =
            hit.collider->body ? hit.collider->body->body.get() : nullptr;

        Contact k;
        k.wheel = c;
        k.w = w;
        k.ground = ground;
        k.inertia = inertia;
        k.point = contactPoint + up * w->forceAppPointDistance;
        k.normal = normal;
        k.armBody = k.point - centre;
        k.armGround =
            groundAny ? k.point - groundAny->getCenterOfMassPosition() : btVector3(0, 0, 0);

        // Suspension along the body's up axis.
        const btVector3 relVel =
            PointVelocity(body, k.armBody) - PointVelocity(groundAny, k.armGround);
        const float rest = std::clamp(w->suspensionSpring.targetPosition, 0.0f, 1.0f) * travelMax;
        const float compressionSpeed = relVel.dot(down);
        const float force = std::max(0.0f, w->suspensionSpring.spring * (rest - travel) +
                                               w->suspensionSpring.damper * compressionSpeed);
        k.load = force;
        if (ground)
            ground->activate(true);
        const float g = body->getGravity().length();
        st.sprungMass = g > 1e-6f ? force / g : 0.0f;

        // Tyre directions in the ground plane.
        const btQuaternion steer(btVector3(0, 1, 0), w->steerAngle * SIMD_RADS_PER_DEG);
        const btVector3 heading = mountPose.getBasis() * (btMatrix3x3(steer) * btVector3(0, 0, 1));
        btVector3 forward = heading - normal * heading.dot(normal);
        if (forward.length2() < 1e-8f)
            forward = basis.getColumn(2);
        forward.normalize();
        btVector3 side = normal.cross(forward);
        side.normalize();
        k.forward = forward;
        k.side = side;

        WheelHit& h = st.hit;
        h.collider = hit.collider->collider;
        h.point = FromBt(contactPoint);
        h.normal = FromBt(normal);
        h.forwardDir = FromBt(forward);
        h.sidewaysDir = FromBt(side);
        h.force = force;

        if (kinematic) {
            // Moved by code: the wheel just rolls along.
            st.angularVelocity = relVel.dot(forward) / radius;
            continue;
        }
        k.kForward = InverseMassAlong(body, k.armBody, forward) +
                     InverseMassAlong(ground, k.armGround, forward);
        k.kSide =
            InverseMassAlong(body, k.armBody, side) + InverseMassAlong(ground, k.armGround, side);
        // Grip up to the curve's peak; once sliding, the curve at the last step's slip.
        const float muForward =
            std::min(CurveAt(w->forwardFriction, 0.0f), CurveAt(w->forwardFriction, h.forwardSlip));
        const float muSide = std::min(CurveAt(w->sidewaysFriction, 0.0f),
                                      CurveAt(w->sidewaysFriction, h.sidewaysSlip));
        k.maxForward = muForward * force * dt;
        k.maxSide = muSide * force * dt;
        k.coming = linearStep + angularStep.cross(k.armBody);
        // Soft sideways contact: impulse = stiffness × load × dt × slip, the slip being
        // sideways speed / rolling speed; as compliance, rolling speed / (stiffness × load × dt).
        const float cornering = CorneringStiffness(w->sidewaysFriction) * force * dt;
        const float rolling = std::max(std::fabs(relVel.dot(forward)), kStandstillSlipSpeed);
        k.sideCompliance = cornering > 0.0f ? rolling / cornering : 0.0f;
        k.maxBrake = std::fabs(w->brakeTorque) * dt;
        // Motor and rolling resistance act on the wheel first.
        k.omegaFree = st.angularVelocity +
                      (w->motorTorque - w->wheelDampingRate * st.angularVelocity) / inertia * dt;
        k.omega = k.omegaFree;
        contacts.push_back(k);
    }
    // All springs from the same velocities, then applied: the result does not depend on the
    // order of the wheels. The spring holds the body up along its own up axis, and the ground
    // takes that up along its normal: the push is along the normal, as large as gives the
    // spring's force along the body's up axis. Along the body's up axis alone, a body pitched by
    // its load would be pushed along the ground by its own springs and roll away on the flat.
    if (!kinematic) {
        for (const Contact& k : contacts) {
            if (k.load <= 0.0f)
                continue;
            const float along = std::max(k.normal.dot(up), kMinNormalShare);
            ApplyAt(body, k.ground, k.normal * (k.load / along * dt), k.armBody, k.armGround);
        }
    }
    auto advanceSpin = [&] {
        for (ColliderRecord* c : b.wheels) {
            Access::WheelState st = Access::State(*static_cast<WheelCollider*>(c->collider));
            st.spinDegrees =
                std::fmod(st.spinDegrees + st.angularVelocity * dt * SIMD_DEGS_PER_RAD, 360.0f);
        }
    };
    if (asleep || kinematic || contacts.empty()) {
        advanceSpin();
        return;
    }

    for (int round = 0; round < kFrictionRounds; ++round) {
        // A round that changes no impulse leaves every velocity as it was: the rounds after it
        // would repeat it exactly, so the solve is done. With a tolerance, so is a round that
        // changes none by more than that share of its limit.
        bool changed = false;
        for (Contact& k : contacts) {
            const float forwardBefore = k.accForward;
            const float brakeBefore = k.accBrake;
            const float sideBefore = k.accSide;
            SolveRolling(k, body);
            // Sideways contact: the impulse that matches the slip it leaves, up to the grip.
            if (k.kSide > 0.0f) {
                const btVector3 v = PointVelocity(body, k.armBody) + k.coming -
                                    PointVelocity(k.ground, k.armGround);
                const float old = k.accSide;
                const float step =
                    -(v.dot(k.side) + k.sideCompliance * old) / (k.kSide + k.sideCompliance);
                k.accSide = std::clamp(old + step, -k.maxSide, k.maxSide);
                ApplyAt(body, k.ground, k.side * (k.accSide - old), k.armBody, k.armGround);
            }
            changed = changed || Moved(k.accForward - forwardBefore, tolerance * k.maxForward) ||
                      Moved(k.accBrake - brakeBefore, tolerance * k.maxBrake) ||
                      Moved(k.accSide - sideBefore, tolerance * k.maxSide);
        }
        if (!changed)
            break;
    }
    // Friction ellipse: the two directions share what the tyre can carry.
    for (Contact& k : contacts) {
        if (k.maxForward <= 0.0f || k.maxSide <= 0.0f)
            continue;
        const float f = k.accForward / k.maxForward;
        const float s = k.accSide / k.maxSide;
        const float e = f * f + s * s;
        if (e <= 1.0f)
            continue;
        const float scale = 1.0f / std::sqrt(e);
        const float df = k.accForward * (scale - 1.0f);
        const float ds = k.accSide * (scale - 1.0f);
        ApplyAt(body, k.ground, k.forward * df + k.side * ds, k.armBody, k.armGround);
        k.accForward += df;
        k.accSide += ds;
        // The brake takes up what the tyre no longer holds.
        const float radius = std::max(k.w->radius, 1e-3f);
        k.accBrake =
            std::clamp(k.accForward * radius - k.omegaFree * k.inertia, -k.maxBrake, k.maxBrake);
        k.omega = k.omegaFree + (k.accBrake - k.accForward * radius) / k.inertia;
    }
    for (Contact& k : contacts) {
        Access::WheelState st = Access::State(*k.w);
        const float radius = std::max(k.w->radius, 1e-3f);
        // The velocity the contact leaves this step with, as the next step's slip.
        const btVector3 vel =
            PointVelocity(body, k.armBody) + k.coming - PointVelocity(k.ground, k.armGround);
        const float ground = vel.dot(k.forward);
        const float rim = k.omega * radius;
        const float rolling = std::max({std::fabs(ground), std::fabs(rim), kMinSlipSpeed});
        st.hit.forwardSlip = (ground - rim) / rolling;
        st.hit.sidewaysSlip = vel.dot(k.side) / std::max(std::fabs(ground), kMinSlipSpeed);
        st.angularVelocity = k.omega;
    }
    advanceSpin();
}

}  // namespace kestrel
