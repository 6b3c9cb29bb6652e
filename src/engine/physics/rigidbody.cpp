/*
 * Passes the component's calls on to the Bullet body held in its record, and tells the physics
 * world when the component is enabled, disabled, moved or changed. The record exists only while
 * the body is registered, so readers have a fallback without it, and forces and velocity writes do
 * nothing. Queries and forces first go through Live, which syncs pending changes so that they act
 * on the current body. Settings such as the kinematic switch are stored in the component first and
 * then announced with BodyChanged, while MovePosition and MoveRotation leave a target in the
 * record.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/physics_impl.h"

namespace kestrel {

using physics_detail::BodyRecord;
using physics_detail::FromBt;
using physics_detail::PhysicsOf;
using physics_detail::ToBt;

namespace {

// The body, brought up to date with pending teleports and switches.
btRigidBody* Live(const Rigidbody& rb, BodyRecord* rec) {
    if (!rec)
        return nullptr;
    if (PhysicsWorld::Impl* impl = PhysicsOf(rb))
        impl->Sync(false);
    // Read after the sync, so the caller gets the body the record holds once pending changes are
    // applied. Callers fetch it anew on each call and don't keep it.
    return rec->body.get();
}

// Multiplies per axis, so a factor of 0 removes that axis: (3, 4, 0) with factor (1, 0, 1) gives
// (3, 0, 0).
Vector3 Masked(Vector3 v, const btVector3& factor) {
    return FromBt(ToBt(v) * factor);
}

}  // namespace

// The record and engineEnabled_ are left at their defaults: a copy never shares the source's
// simulated body and gets its own when it is enabled.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      constraints(o.constraints),
      settlesInPlace(o.settlesInPlace),
      kinematic_(o.kinematic_),
      customCenterOfMass_(o.customCenterOfMass_),
      centerOfMass_(o.centerOfMass_) {}

void Rigidbody::OnEngineEnable() {
    // Set even when no physics world is installed, so the component still remembers that it is
    // enabled.
    engineEnabled_ = true;
    if (record_.get())
        return;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->Register(this);
}

void Rigidbody::OnEngineDisable() {
    engineEnabled_ = false;
    if (!record_.get())
        return;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->Unregister(this);
}

void Rigidbody::OnEngineDestroy() {
    OnEngineDisable();
}

void Rigidbody::OnTransformChanged() {
    if (!record_.get())
        return;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->BodyTeleported(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must not reach BodyChanged, since a switch zeroes the velocity.
    if (kinematic == kinematic_)
        return;
    kinematic_ = kinematic;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->BodyChanged(this);
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = Live(*this, record_.get());
    return b ? FromBt(b->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    b->setLinearVelocity(ToBt(Masked(v, b->getLinearFactor())));
    // A zero velocity doesn't wake a sleeping body; any other restarts its sleep timer as well.
    if (v.sqrMagnitude() > 0.0f)
        b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = Live(*this, record_.get());
    return b ? FromBt(b->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    b->setAngularVelocity(ToBt(Masked(w, b->getAngularFactor())));
    if (w.sqrMagnitude() > 0.0f)
        b->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    const btRigidBody* b = Live(*this, record_.get());
    if (!b)
        return Vector3::zero();
    // Bullet wants the offset from the centre of mass, in world axes, and returns v + w × offset.
    // With v = (1, 0, 0), w = (0, 2, 0) and offset (0, 0, 3) the result is (7, 0, 0).
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::centerOfMass() const {
    if (const BodyRecord* rec = record_.get()) {
        // Called only for its sync, so that rec->com is current when it is read below.
        Live(*this, record_.get());
        const Vector3 s = transform()->lossyScale();
        // The record's centre includes the object's scale, so it is divided out: 1 at scale 2
        // gives 0.5. An axis scaled to 0 gives 0 instead of a division by zero.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        const Vector3 c = FromBt(rec->com);
        return {div(c.x, s.x), div(c.y, s.y), div(c.z, s.z)};
    }
    return customCenterOfMass_ ? centerOfMass_ : Vector3::zero();
}

void Rigidbody::SetCenterOfMass(Vector3 localCenter) {
    customCenterOfMass_ = true;
    centerOfMass_ = localCenter;
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    centerOfMass_ = Vector3::zero();
    if (PhysicsWorld::Impl* impl = PhysicsOf(*this))
        impl->BodyChanged(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const btRigidBody* b = Live(*this, record_.get());
    return b ? FromBt(b->getCenterOfMassPosition()) : transform()->position();
}

Vector3 Rigidbody::position() const {
    BodyRecord* rec = record_.get();
    if (!Live(*this, rec))
        return transform()->position();
    // The object's origin, which differs from the body's centre of mass whenever that is off the
    // origin.
    return FromBt(rec->ObjectPose().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    BodyRecord* rec = record_.get();
    if (!Live(*this, rec))
        return transform()->rotation();
    return FromBt(rec->ObjectPose().getRotation());
}

void Rigidbody::MovePosition(Vector3 p) {
    BodyRecord* rec = record_.get();
    if (!Live(*this, rec)) {
        transform()->SetPosition(p);
        return;
    }
    // The first move since the last target starts from the current pose, so moving only the
    // position keeps the rotation. A later call changes just its own part, so MoveRotation
    // followed by MovePosition keeps both.
    if (!rec->hasMoveTarget)
        rec->moveTarget = rec->ObjectPose();
    rec->moveTarget.setOrigin(ToBt(p));
    rec->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    BodyRecord* rec = record_.get();
    if (!Live(*this, rec)) {
        transform()->SetRotation(q);
        return;
    }
    if (!rec->hasMoveTarget)
        rec->moveTarget = rec->ObjectPose();
    rec->moveTarget.setRotation(ToBt(q.normalized()));
    rec->hasMoveTarget = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    const float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by the mass, so multiplying first cancels it: 2 m/s² at 5 kg
            // becomes 10 N. Forces add up until the step, while impulses change the velocity at
            // once.
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(force * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    btVector3 t = ToBt(torque);
    // For a torque of 4 about an axis with inertia 2, invAbout is 0.5 and t becomes 8, which the
    // inverse inertia turns back into 4. A zero torque takes the X axis merely to avoid
    // normalizing a zero vector, and an axis that can't turn (invAbout 0) gets no torque.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of inertia: scale by the inertia about the torque's axis.
        const btVector3 axis = t.length2() > 0 ? t.normalized() : btVector3(1, 0, 0);
        const btVector3 inv = b->getInvInertiaTensorWorld() * axis;
        const btScalar invAbout = inv.dot(axis);
        t = invAbout > 0 ? t / invAbout : btVector3(0, 0, 0);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b->applyTorque(t);
    } else {
        b->applyTorqueImpulse(t);
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    // Measured from the centre of mass, not the object's origin; a force through the centre of
    // mass gives no turn.
    const btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    const float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(force * m), arm);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(force * m), arm);
            break;
    }
    b->activate(true);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(*this, record_.get()))
        b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Live(*this, record_.get());
    if (!b || kinematic_)
        return;
    // Cleared before sleeping, so that a later wake starts from rest instead of resuming the old
    // motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Live(*this, record_.get());
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.field("mass", mass);
    r.field("drag", drag);
    r.field("angularDrag", angularDrag);
    r.field("useGravity", useGravity);
    r.field("constraints", constraints);
    r.field("settlesInPlace", settlesInPlace);
    r.field("isKinematic", kinematic_);
}

}  // namespace kestrel
