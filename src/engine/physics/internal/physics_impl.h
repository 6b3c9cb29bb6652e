#pragma once
/// Engine-internal: the Bullet side of the physics world. Only src/engine/physics includes this.
///
/// Every registered Rigidbody has a BodyRecord (one btRigidBody with a compound of its solid
/// colliders); every registered Collider has a ColliderRecord. A static collider and every
/// trigger have their own btCollisionObject; a trigger under a rigid body follows the body.
/// Records live in maps keyed by instance id, so every walk over them is in creation order.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/hitch_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace kestrel::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Broadphase groups. Pairs form only where each side's mask has the other's group.
enum Group : int {
    kDynamic = 1,        // solid compound of a dynamic body
    kKinematic = 2,      // solid compound of a kinematic body
    kStatic = 4,         // solid collider without a body
    kTriggerBody = 8,    // trigger under a rigid body
    kTriggerStatic = 16  // trigger without a body
};
constexpr int kAllGroups = kDynamic | kKinematic | kStatic | kTriggerBody | kTriggerStatic;
constexpr int MaskOf(int group) {
    switch (group) {
        case kDynamic:
        case kTriggerBody:
            return kAllGroups;
        case kKinematic:
            return kDynamic | kTriggerBody | kTriggerStatic;
        case kStatic:
            return kDynamic | kTriggerBody;
        case kTriggerStatic:
            return kDynamic | kKinematic | kTriggerBody;
        default:
            return 0;
    }
}

struct BodyRecord;

/// What a btCollisionObject's user pointer points to.
struct ObjectTag {
    enum class Kind { Body, Collider } kind;
    explicit ObjectTag(Kind k) : kind(k) {}
};

/// The shape parameters last built, to notice field changes.
struct ShapeParams {
    Collider::Kind kind = Collider::Kind::Box;
    Vector3 a;  // box size, or (radius, height, direction) for spheres and capsules
    Vector3 center;
    Vector3 scale = Vector3::one();
    bool convex = false;
    std::uint64_t dataVersion = 0;
    bool operator==(const ShapeParams& o) const {
        return kind == o.kind && a.x == o.a.x && a.y == o.a.y && a.z == o.a.z &&
               center.x == o.center.x && center.y == o.center.y && center.z == o.center.z &&
               scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z &&
               convex == o.convex && dataVersion == o.dataVersion;
    }
};

struct ColliderRecord : ObjectTag {
    ColliderRecord() : ObjectTag(Kind::Collider) {}

    Collider* collider = nullptr;
    std::uint64_t id = 0;      // the collider's instance id
    std::uint64_t serial = 0;  // unique per registration, to spot a stale event
    bool wheel = false;

    // Shape (none for wheels, or for an empty mesh or terrain).
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heightData;
    ShapeParams params;
    bool isTriggerBuilt = false;
    bool seesStaticBuilt = true;
    bool builtUnderBody = false;
    /// Pose of the shape relative to the collider's object (centre, terrain corner), unscaled.
    btTransform shapeOffset = btTransform::getIdentity();
    double volume = 0.0;  // for the body's mass distribution

    // Placement.
    BodyRecord* body = nullptr;                 // the rigid body it belongs to
    int childIndex = -1;                        // in the body's compound (solid colliders)
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    bool objectInWorld = false;
    /// Shape pose relative to the body's object frame (solid and triggers under a body), or
    /// the object's pose relative to the body (wheels).
    btTransform localToBody = btTransform::getIdentity();
    bool poseDirty = true;
    bool shapeDirty = true;
    /// A trigger placed or moved: its overlaps are tested at the next step even if nothing it
    /// could meet moves (otherwise a trigger rests while its body, or it, stays still).
    bool awakeNextStep = false;

    bool isTrigger() const { return isTriggerBuilt; }

    /// The behaviours on the collider's object and on its body's object, kept between events:
    /// valid while those objects hold the same components (checked by pointer and instance id,
    /// which is never reused), so an event costs no search of the components.
    struct ReceiverCache {
        struct Seen {
            const Component* component = nullptr;
            std::uint64_t id = 0;
        };
        struct Receiver {
            Behaviour* behaviour = nullptr;
            int object = 0;  // 0: the collider's object, 1: the body's
        };
        GameObject* bodyObject = nullptr;
        std::uint64_t bodyId = 0;
        bool built = false;
        std::vector<Seen> seen;  // both objects' components, in order
        std::vector<Receiver> receivers;
    } receiverCache;
};

struct BodyRecord : ObjectTag {
    BodyRecord() : ObjectTag(Kind::Body) {}

    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    int depth = 0;  // hierarchy depth, parents are written back first
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;

    std::vector<ColliderRecord*> solids;    // child index order
    std::vector<ColliderRecord*> triggers;  // under this body, own objects
    std::vector<ColliderRecord*> wheels;

    /// Centre of mass offset in the object's axes, unscaled (the body frame is the object
    /// frame moved there).
    btVector3 com{0, 0, 0};
    bool structureDirty = true;  // members or shapes changed: rebuild compound and mass
    bool teleport = true;        // take the pose from the transform before the next step
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();

    // Applied values, to notice field changes.
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    int appliedGravity = -1;
    int appliedConstraints = -1;
    bool builtKinematic = false;

    /// Force and torque (about the centre of mass) the joints on the body gave it at the last
    /// step; the wheels count on them for this one.
    btVector3 jointForce{0, 0, 0};
    btVector3 jointTorque{0, 0, 0};

    /// Settling in place: the pose the body has kept close to since step `restSince`, seen
    /// awake up to step `restSeen`.
    btTransform restAnchor = btTransform::getIdentity();
    std::int64_t restSince = -1;
    std::int64_t restSeen = -1;

    // Velocities before the last step: a new contact's relative velocity is the one it hit with.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};

    /// The object's pose from the body's pose.
    btTransform ObjectPose() const {
        const btTransform& t = body->getWorldTransform();
        return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * com);
    }
};

/// A registered HitchJoint: its Bullet constraint while both bodies are in the world.
struct JointRecord {
    HitchJoint* joint = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // What the constraint was built for, to notice changes.
    BodyRecord* own = nullptr;
    BodyRecord* connected = nullptr;
    btVector3 ownCom{0, 0, 0};
    btVector3 connectedCom{0, 0, 0};
    Vector3 anchor;
    Vector3 connectedAnchor;
    Vector3 limits;  // pitch, yaw, roll in degrees
    btJointFeedback feedback;
};

/// The components' private state, for the physics world.
struct Access {
    static RecordLink<JointRecord>& Link(HitchJoint& j) { return j.record_; }
    static RecordLink<ColliderRecord>& Link(Collider& c) { return c.record_; }
    static RecordLink<BodyRecord>& Link(Rigidbody& rb) { return rb.record_; }
    static bool WantsWorld(const Collider& c) { return c.engineEnabled_ && c.enabled_; }
    static bool WantsWorld(const Rigidbody& rb) { return rb.engineEnabled_; }
    static bool CustomCenterOfMass(const Rigidbody& rb) { return rb.customCenterOfMass_; }
    static Vector3 CenterOfMassSetting(const Rigidbody& rb) { return rb.centerOfMass_; }

    struct WheelState {
        float& angularVelocity;
        float& spinDegrees;
        float& travel;
        bool& grounded;
        float& sprungMass;
        WheelHit& hit;
    };
    static WheelState State(WheelCollider& w) {
        return {w.angularVelocity_, w.spinDegrees_, w.travel_, w.grounded_, w.sprungMass_, w.hit_};
    }
};

}  // namespace kestrel::physics_detail

namespace kestrel {

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::int64_t steps = 0;
    float fixedDt = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::map<std::uint64_t, std::unique_ptr<physics_detail::BodyRecord>> bodies;
    std::map<std::uint64_t, std::unique_ptr<physics_detail::ColliderRecord>> colliders;
    std::map<std::uint64_t, std::unique_ptr<physics_detail::JointRecord>> joints;
    std::vector<physics_detail::BodyRecord*> writeOrder;  // by depth, then id
    /// The records in id order (the maps' order), rebuilt after a registration.
    std::vector<physics_detail::ColliderRecord*> colliderOrder;
    std::vector<physics_detail::BodyRecord*> bodyOrder;
    bool orderDirty = true;
    void RefreshOrder();
    /// The registered bodies in their objects' creation order, rebuilt after a registration.
    std::vector<Rigidbody*> bodyList;
    bool bodyListDirty = true;
    std::uint64_t nextSerial = 1;

    /// Something changed that queries must see (registration, a transform, a switch).
    bool dirty = true;
    bool attachmentsDirty = true;

    // Pairs touching after the last step, sorted: (lower id, higher id).
    struct Pair {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        }
        friend bool operator==(const Pair& x, const Pair& y) = default;
    };
    std::vector<Pair> triggerPairs;
    std::vector<Pair> contactPairs;
    /// The event pass's lists, kept between steps for their storage.
    struct Scratch {
        std::vector<Pair> trig, touch, keep, kept, contacts, exits, enters, stays, newContacts;
        std::vector<Behaviour*> receivers;
    } scratch;
    /// Triggers woken for the next step (ids), to rest again after it.
    std::vector<std::uint64_t> wokenTriggers;

    // Registration, called by the components.
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(HitchJoint* j);
    void Unregister(HitchJoint* j);
    void BodyChanged(Rigidbody* rb);  // kinematic switched, centre of mass set
    void BodyTeleported(Rigidbody* rb);
    void ColliderMoved(Collider* c);

    /// Brings the simulation in line with the components. `fields` also picks up plain field
    /// changes (done before each step; queries skip it).
    void Sync(bool fields);
    void Step(float dt);

    // Parts of Sync.
    void ResolveAttachments();
    void RebuildShape(physics_detail::ColliderRecord& c);
    void PlaceCollider(physics_detail::ColliderRecord& c);
    void RemoveColliderObject(physics_detail::ColliderRecord& c);
    void RebuildBody(physics_detail::BodyRecord& b);
    void ApplyBodyFields(physics_detail::BodyRecord& b);
    void SyncColliderPose(physics_detail::ColliderRecord& c);
    void TeleportBody(physics_detail::BodyRecord& b);
    void MoveAttachedTriggers(physics_detail::BodyRecord& b);
    void RemoveBodyFromWorld(physics_detail::BodyRecord& b);
    void AddBodyToWorld(physics_detail::BodyRecord& b);
    void WakeTouching(btCollisionObject* obj);
    /// Has the trigger's overlaps tested at the next step.
    void WakeTrigger(physics_detail::ColliderRecord& c);
    /// Triggers of a body test overlaps while the body is awake (a resting body and a resting
    /// trigger keep the overlaps of their last test).
    void SetTriggersActivity(physics_detail::BodyRecord& b);
    /// After a step: the triggers woken for it rest again.
    void RestWokenTriggers();
    void WakeInside(const btCollisionObject* obj);
    void UpdateWriteOrder();

    /// Builds, updates or takes out each joint's constraint for its bodies as they are now.
    void SyncJoints();
    /// Takes the constraints on a body out of the world (before the body leaves it).
    void DropJoints(const physics_detail::BodyRecord& b);
    void DropJoint(physics_detail::JointRecord& j);
    /// Hands the joints' forces of the step just solved to their bodies.
    void CollectJointForces();

    /// The behaviours that hear about the collider now (its object's and its body's object's,
    /// active and not being destroyed), into `out`.
    static void Receivers(physics_detail::ColliderRecord& c, std::vector<Behaviour*>& out);
    void UpdateWheels(physics_detail::BodyRecord& b, float dt);
    void WriteBack();
    /// Puts a body that settles in place to sleep once it has kept still long enough.
    void Settle(physics_detail::BodyRecord& b);
    void CollectAndDispatch();

    physics_detail::ColliderRecord* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    physics_detail::BodyRecord* BodyOf(const btCollisionObject* obj) const;
    static physics_detail::BodyRecord* FindBody(const Collider& c);

    /// World pose of a transform as a btTransform (no scale).
    static btTransform PoseOf(const Transform& t);
};

namespace physics_detail {

/// The physics world of the component's world, or nullptr when it has none.
inline PhysicsWorld::Impl* PhysicsOf(const Component& c) {
    if (!c.gameObject())
        return nullptr;
    PhysicsWorld* p = PhysicsWorld::Of(c.gameObject()->world());
    return p ? &p->impl() : nullptr;
}

}  // namespace physics_detail
}  // namespace kestrel
