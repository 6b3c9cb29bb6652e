// Hitch joints: a Bullet 6-DOF constraint per joint, its three translations locked and its
// three rotations held inside the joint's limits. Rebuilt when a body leaves the world, its
// centre of mass moves or the fields change; absent while either body is out of the world
// or both are kinematic.

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/hitch_joint.h"
#include "engine/physics/internal/physics_impl.h"

namespace kestrel {

using physics_detail::Access;
using physics_detail::BodyRecord;
using physics_detail::JointRecord;
using physics_detail::PhysicsOf;
using physics_detail::ToBt;

// ---- HitchJoint ------------------------------------------------------------------------------

HitchJoint::HitchJoint(const HitchJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      yawLimit(o.yawLimit),
      pitchLimit(o.pitchLimit),
      rollLimit(o.rollLimit) {}

// Reads the constraint, not the registration: a joint that is enabled but not yet synced, or whose
// bodies do not qualify, reports false.
bool HitchJoint::active() const {
    const JointRecord* j = record_.get();
    return j && j->constraint;
}

// Worked out from the two transforms alone, so it needs no constraint. The angle runs from the
// connected body's forward to this object's, about the connected body's up.
float HitchJoint::YawAngle() const {
    const Rigidbody* other = connectedBody.get();
    if (!other)
        return 0.0f;
    const Transform* base = other->transform();
    const Vector3 up = base->up();
    Vector3 a = base->forward();
    Vector3 b = transform()->forward();
    // Taking out the part along up leaves only the heading, so pitch does not leak into the yaw:
    // with up (0, 1, 0), a forward of (0, 0.6, 0.8) becomes (0, 0, 0.8).
    a = a - up * Vector3::Dot(a, up);
    b = b - up * Vector3::Dot(b, up);
    return Vector3::SignedAngle(a, b, up);
}

void HitchJoint::OnEngineEnable() {
    // Registering twice would point the link at a new record while the map, which already has the
    // id, kept the old one.
    if (record_.get())
        return;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->Register(this);
}

void HitchJoint::OnEngineDisable() {
    if (!record_.get())
        return;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->Unregister(this);
}

void HitchJoint::OnEngineDestroy() {
    // After an earlier disable the link is already empty, so this does nothing the second time.
    OnEngineDisable();
}

void HitchJoint::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.field("connectedBody", connectedBody);
    r.field("anchor", anchor);
    r.field("connectedAnchor", connectedAnchor);
    r.field("yawLimit", yawLimit);
    r.field("pitchLimit", pitchLimit);
    r.field("rollLimit", rollLimit);
}

// ---- Impl: joints ----------------------------------------------------------------------------

void PhysicsWorld::Impl::Register(HitchJoint* j) {
    auto rec = std::make_unique<JointRecord>();
    rec->joint = j;
    rec->id = j->instanceId();
    // The link stays good after the move below: the map takes over the pointer and the record
    // keeps its address.
    Access::Link(*j).set(rec.get());
    joints.emplace(rec->id, std::move(rec));
}

void PhysicsWorld::Impl::Unregister(HitchJoint* j) {
    JointRecord* rec = Access::Link(*j).get();
    if (!rec)
        return;
    // The constraint has to leave the world while the record still owns it; the erase below
    // destroys the record.
    DropJoint(*rec);
    Access::Link(*j).set(nullptr);
    joints.erase(rec->id);
}

void PhysicsWorld::Impl::DropJoint(JointRecord& j) {
    if (j.constraint) {
        // The world holds a plain pointer, so the constraint is taken out before it is freed.
        // Bullet also reaches into both bodies here, so they must still exist.
        dynamics->removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.feedback = btJointFeedback();
        // The bodies were held together; let them move apart.
        for (BodyRecord* b : {j.own, j.connected}) {
            if (b && b->inWorld)
                b->body->activate(true);
        }
    }
    // Cleared even without a constraint, so no pointer to a body outlives its use. The next
    // SyncJoints sees both as changed and builds afresh.
    j.own = nullptr;
    j.connected = nullptr;
}

void PhysicsWorld::Impl::DropJoints(const BodyRecord& b) {
    for (auto& [id, j] : joints) {
        if (j->own == &b || j->connected == &b)
            DropJoint(*j);
    }
}

void PhysicsWorld::Impl::CollectJointForces() {
    for (auto& [id, b] : bodies) {
        // Zeroed first because the loop below adds up: a body with two joints gets the sum, one
        // with none gets zero.
        b->jointForce.setZero();
        b->jointTorque.setZero();
    }
    for (auto& [id, j] : joints) {
        if (!j->constraint)
            continue;
        // Body A is the connected body, as SyncJoints passes it first to the constraint; the two
        // orders must match.
        j->connected->jointForce += j->feedback.m_appliedForceBodyA;
        j->connected->jointTorque += j->feedback.m_appliedTorqueBodyA;
        j->own->jointForce += j->feedback.m_appliedForceBodyB;
        j->own->jointTorque += j->feedback.m_appliedTorqueBodyB;
    }
}

namespace {

BodyRecord* RecordOf(Rigidbody* rb) {
    return rb ? Access::Link(*rb).get() : nullptr;
}

// Frame of the joint in a body's frame (its centre of mass, the object's axes): at the anchor,
// axes along the object's.
btTransform FrameIn(const BodyRecord& b, Vector3 anchor) {
    // The anchor scales with the object, the centre of mass does not. Anchor (0, 0, -2) at scale
    // (1, 1, 1.5) with com (0, 0.5, 0.25) gives (0, 0, -3), then (0, -0.5, -3.25).
    const Vector3 scaled = Vector3::Scale(anchor, b.rb->transform()->lossyScale());
    return btTransform(btMatrix3x3::getIdentity(), ToBt(scaled) - b.com);
}

void ApplyLimits(btGeneric6DofSpring2Constraint& c, Vector3 limits) {
    // Equal lower and upper limits lock an axis in Bullet.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    // The sign of a limit is ignored, which keeps lower at or below upper; Bullet frees an axis
    // whose lower limit is the greater. A limit of -60 becomes ±1.047 rad, and 0 locks the axis.
    const btVector3 rad(std::fabs(limits.x) * Mathf::Deg2Rad, std::fabs(limits.y) * Mathf::Deg2Rad,
                        std::fabs(limits.z) * Mathf::Deg2Rad);
    c.setAngularLowerLimit(-rad);
    c.setAngularUpperLimit(rad);
}

}  // namespace

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& [id, rec] : joints) {
        JointRecord& j = *rec;
        HitchJoint& joint = *j.joint;
        BodyRecord* own = RecordOf(joint.GetComponent<Rigidbody>());
        BodyRecord* connected = RecordOf(joint.connectedBody.get());
        const bool wanted = own && connected && own != connected && own->inWorld &&
                            connected->inWorld &&
                            !(own->builtKinematic && connected->builtKinematic);
        if (!wanted || own != j.own || connected != j.connected) {
            DropJoint(j);
            if (!wanted)
                continue;
        }
        const Vector3 limits{joint.pitchLimit, joint.yawLimit, joint.rollLimit};
        if (!j.constraint) {
            // Connected body first: the angles are the own body's turn against it. Rotations in
            // the order pitch, roll, yaw: only the middle one is bound to ±90°, and yaw needs
            // the room.
            j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
                *connected->body, *own->body, FrameIn(*connected, joint.connectedAnchor),
                FrameIn(*own, joint.anchor), RO_XZY);
            // Applied here regardless of the comparison further down: j.limits may hold equal
            // values from an earlier constraint, and the new one would then go without.
            ApplyLimits(*j.constraint, limits);
            // Bullet writes the solved forces through this pointer, so the feedback lives in the
            // record beside the constraint.
            j.constraint->setJointFeedback(&j.feedback);
            j.constraint->enableFeedback(true);
            // The true turns off collisions between the two linked bodies.
            dynamics->addConstraint(j.constraint.get(), true);
            j.own = own;
            j.connected = connected;
        } else if (j.ownCom != own->com || j.connectedCom != connected->com ||
                   !(j.anchor == joint.anchor) || !(j.connectedAnchor == joint.connectedAnchor)) {
            // Moves the frames of the live constraint, so it stays in the world and the bodies
            // stay linked.
            j.constraint->setFrames(FrameIn(*connected, joint.connectedAnchor),
                                    FrameIn(*own, joint.anchor));
        }
        if (!(j.limits == limits))
            ApplyLimits(*j.constraint, limits);
        j.ownCom = own->com;
        j.connectedCom = connected->com;
        j.anchor = joint.anchor;
        j.connectedAnchor = joint.connectedAnchor;
        j.limits = limits;
    }
}

}  // namespace kestrel
