/*
 * Couples the engine's rigid body and collider components to a Bullet dynamics world and reports
 * touches to Behaviours. Change calls mainly mark records dirty; Sync later turns the marks into
 * Bullet shapes and objects, in the order attachments, shapes, bodies, teleports, collider poses.
 * A step syncs, applies kinematic targets, joints and wheels, advances Bullet once, writes poses
 * back to the transforms and then sends callbacks. Records are reached from components through
 * Access::Link and from Bullet objects through the user pointer, so both have to match the
 * record's lifetime. Callbacks run last because handlers may register or unregister components.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/physics_impl.h"
#include "engine/physics/internal/shapes.h"

namespace kestrel {

using physics_detail::Access;
using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::MaskOf;
using physics_detail::ObjectTag;
using physics_detail::ToBt;

namespace {

// One physics world per World; a handful at most, so a plain list.
std::vector<std::pair<const World*, PhysicsWorld*>>& Installed() {
    // Created on first use, so it does not depend on the initialisation order of other statics.
    // The pointers own nothing: the PhysicsWorld constructor adds its entry and the destructor
    // takes it out.
    static std::vector<std::pair<const World*, PhysicsWorld*>> list;
    return list;
}

// Bullet refreshes the broadphase entries of active objects only. A resting trigger keeps its
// refresh each step, in the world's order as before it could rest: the broadphase's tree, and
// so the order in which it finds new pairs (and the solver takes their contacts), stays as if
// every trigger were active.
struct Dynamics final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* obj = m_collisionObjects[i];
            // PlaceCollider gives this flag to triggers and not to static colliders, which tells
            // the two apart here without reading the user pointer.
            const bool trigger =
                (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            if (m_forceUpdateAllAabbs || obj->isActive() || trigger)
                updateSingleAabb(obj);
        }
    }
};

// Pairs of one rigid body never meet; otherwise the groups decide.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions have to agree. A body without solid shapes is added with mask 0, so it
        // fails here against everything.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0)
            return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Two objects without a body share the owner nullptr, which must not count as the same
        // body; for them the groups alone decide.
        return OwnerBody(o0) == nullptr || OwnerBody(o0) != OwnerBody(o1);
    }
    // Gives the same record for a body's compound and for a trigger attached to that body, which
    // is how the two are recognised as belonging together. Null means a collider that stands
    // alone. Bullet asks when a pair is created, so an object whose owner changes has to be taken
    // out of the world and added again.
    static const BodyRecord* OwnerBody(const btCollisionObject* o) {
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag)
            return nullptr;
        if (tag->kind == ObjectTag::Kind::Body)
            return static_cast<const BodyRecord*>(tag);
        return static_cast<const ColliderRecord*>(tag)->body;
    }
};

// Below this, two solid colliders that touched keep touching (no enter again after a tiny
// bounce); a first contact needs a real overlap (distance <= 0).
constexpr float kKeepTouchingDistance = 0.02f;

// Linear velocity lost per second as Bullet's damping factor for the fixed step, matching
// v *= 1 / (1 + drag * dt) per step.
btScalar DampingFor(float drag, float dt) {
    // Written as a negated comparison so that NaN also ends up as no damping.
    if (!(drag > 0.0f))
        return 0.0f;
    // Bullet multiplies velocity by (1 - damping)^dt, so the wanted per-step factor is raised to
    // 1/dt to cancel that power. With drag 1 and dt 0.02 the factor is 1/1.02 = 0.9804; to the
    // power 50 that is about 0.372, giving damping 0.628, and 0.372^0.02 is 0.9804 again.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// Builds a per-axis multiplier, 0 for a frozen axis and 1 for a free one. With only the y bit set
// the result is (1, 0, 1).
btVector3 FreezeFactor(int flags, int x, int y, int z) {
    return {(flags & x) ? 0.0f : 1.0f, (flags & y) ? 0.0f : 1.0f, (flags & z) ? 0.0f : 1.0f};
}

// Compares exactly, without a tolerance: even a tiny change counts as a move, while an unchanged
// pose causes no rebuild and wakes nobody.
bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

std::string ObjectName(const Component* c) {
    return c && c->gameObject() ? c->gameObject()->name : "?";
}

// Calls a physics callback, keeping an exception from leaving the step.
template <class F>
void Guard(const Component* receiver, const char* hook, F&& f) {
    // The exception is logged and swallowed, so the remaining receivers and events of the same
    // step are still served. The second handler covers thrown values that are not derived from
    // std::exception.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[physics] ") + hook + " of '" + ObjectName(receiver) +
                        "' threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("[physics] ") + hook + " of '" + ObjectName(receiver) +
                        "' threw");
    }
}

}  // namespace

// ---- PhysicsWorld --------------------------------------------------------------------------

std::unique_ptr<PhysicsWorld> PhysicsWorld::Install(World& world) {
    // The caller owns the result; the list behind Of keeps a plain pointer, so destroying the
    // returned object is what uninstalls physics from the world.
    return std::make_unique<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    // Linear search by address. Null means that no physics world is installed for this World.
    for (const auto& [w, p] : Installed()) {
        if (w == &world)
            return p;
    }
    return nullptr;
}

// Entered in the list before anything is registered, so Of already finds this world during the
// scan. Bodies and colliders may be met in either order, because which collider belongs to which
// body is worked out later, in the first Sync.
PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    assert(Of(world) == nullptr && "one physics world per World");
    Installed().emplace_back(&world, this);
    world.AddSystem(this);
    // Pick up what is already enabled.
    for (GameObject* go : world.AllObjects()) {
        for (const auto& comp : go->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && Access::WantsWorld(*rb)) {
                impl_->Register(rb);
            } else if (auto* c = dynamic_cast<Collider*>(comp.get()); c && Access::WantsWorld(*c)) {
                impl_->Register(c);
            }
        }
    }
}

// Leaves the world's systems and the list first. The Impl is destroyed after this body has run and
// then clears the links held by components that are still registered.
PhysicsWorld::~PhysicsWorld() {
    impl_->world.RemoveSystem(this);
    std::erase_if(Installed(), [this](const auto& e) { return e.second == this; });
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

World& PhysicsWorld::world() const {
    return impl_->world;
}
Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    // Bullet hands the new gravity to active bodies only, so sleeping ones depend on the reset in
    // the loop below.
    impl_->dynamics->setGravity(ToBt(g));
    for (auto& [id, b] : impl_->bodies) {
        // appliedGravity is otherwise 0 or 1, so -1 differs from both and forces ApplyBodyFields
        // to set gravity again.
        b->appliedGravity = -1;  // re-applied before the next step
        if (b->inWorld)
            b->body->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
const std::vector<Rigidbody*>& PhysicsWorld::bodies() {
    Impl& m = *impl_;
    // The list is rebuilt only after a body was registered or unregistered. Callers get a
    // reference to the same vector each time, so a later call can change what they hold.
    if (m.bodyListDirty) {
        m.bodyList.clear();
        m.bodyList.reserve(m.bodies.size());
        for (const auto& [id, b] : m.bodies)
            m.bodyList.push_back(b->rb);
        // Objects are kept in creation order and their ids grow with it.
        std::sort(m.bodyList.begin(), m.bodyList.end(), [](const Rigidbody* a, const Rigidbody* b) {
            const std::uint64_t ao = a->gameObject()->instanceId();
            const std::uint64_t bo = b->gameObject()->instanceId();
            // The component id breaks ties between two bodies on one object, which keeps the order
            // the same from run to run.
            return ao != bo ? ao < bo : a->instanceId() < b->instanceId();
        });
        m.bodyListDirty = false;
    }
    return m.bodyList;
}

std::int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = static_cast<int>(impl_->bodies.size());
    for (const auto& [id, c] : impl_->colliders) {
        // Wheels have a count of their own and are left out of the collider count. A trigger
        // counts as a collider and as a trigger.
        if (c->wheel) {
            ++s.wheels;
        } else {
            ++s.colliders;
            if (c->isTrigger())
                ++s.triggers;
        }
    }
    s.touchingPairs = static_cast<int>(impl_->contactPairs.size() + impl_->triggerPairs.size());
    return s;
}

// ---- Impl: set-up --------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    // Each part is handed to the next as a plain pointer, so the parts have to exist before
    // `dynamics` and stay alive as long as it does.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics =
        std::make_unique<Dynamics>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dynamics->setGravity(ToBt(gravity));
    // Static objects are refreshed by hand when code moves them.
    dynamics->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>();
    // The pair cache keeps a plain pointer to the filter. It is set before any object is added, so
    // no pair is created without it.
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to the bodies they join, so joints go first, while both bodies still
    // exist. Clearing the links keeps surviving components from pointing at records that are about
    // to be freed.
    for (auto& [id, j] : joints) {
        if (j->constraint)
            dynamics->removeConstraint(j->constraint.get());
        j->constraint.reset();
        Access::Link(*j->joint).set(nullptr);
    }
    joints.clear();
    for (auto& [id, c] : colliders) {
        if (c->objectInWorld)
            dynamics->removeCollisionObject(c->object.get());
        c->objectInWorld = false;
        Access::Link(*c->collider).set(nullptr);
    }
    for (auto& [id, b] : bodies) {
        if (b->inWorld)
            dynamics->removeRigidBody(b->body.get());
        b->inWorld = false;
        Access::Link(*b->rb).set(nullptr);
    }
    // The dynamics world goes after its objects were removed and before the records that own them.
    // Bodies are cleared ahead of colliders because their compounds point at shapes the colliders
    // own.
    dynamics.reset();
    bodies.clear();
    colliders.clear();
}

btTransform PhysicsWorld::Impl::PoseOf(const Transform& t) {
    // Position and rotation only. Scale cannot be part of a rigid pose and is built into the
    // shapes instead.
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// ---- Impl: registration --------------------------------------------------------------------

void PhysicsWorld::Impl::Register(Rigidbody* rb) {
    // A component has at most one record; registering twice without Unregister in between would
    // leave the link pointing at the wrong one.
    assert(!Access::Link(*rb).get());
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = rb;
    rec->id = rb->instanceId();
    rec->compound = std::make_unique<btCompoundShape>();
    // Mass 1 and unit inertia are placeholders until RebuildBody computes the real values. Without
    // a motion state Bullet takes and keeps the pose in the body itself, which is why the code
    // sets world transforms directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rec->compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    info.m_startWorldTransform = PoseOf(*rb->transform());
    rec->body = std::make_unique<btRigidBody>(info);
    // Cast to the tag base before it becomes a void pointer, because readers cast it back to
    // ObjectTag first and then pick the record type by its kind.
    rec->body->setUserPointer(static_cast<ObjectTag*>(rec.get()));
    Access::Link(*rb).set(rec.get());
    // The body is not in Bullet's world yet. Sync sees that inWorld is false and adds it through
    // RebuildBody.
    bodies.emplace(rec->id, std::move(rec));
    bodyListDirty = true;
    orderDirty = true;
    attachmentsDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::Unregister(Rigidbody* rb) {
    // Without a record there is nothing to undo, so a repeated call does nothing.
    BodyRecord* b = Access::Link(*rb).get();
    if (!b)
        return;
    RemoveBodyFromWorld(*b);
    // The compound refers to shapes of the colliders; empty it before they are rebuilt.
    while (b->compound->getNumChildShapes() > 0) {
        b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    }
    for (auto* list : {&b->solids, &b->triggers, &b->wheels}) {
        for (ColliderRecord* c : *list) {
            // The colliders outlive the body's record, so their pointers to it are cleared here.
            // They stay registered, and the next Sync gives them another body further up or makes
            // them static. Their touching pairs are kept, since those are stored by collider id.
            c->body = nullptr;
            c->childIndex = -1;
            c->shapeDirty = true;  // rebuilt as a static collider or under another body
            c->poseDirty = true;
        }
    }
    Access::Link(*rb).set(nullptr);
    bodies.erase(b->id);
    bodyListDirty = true;
    orderDirty = true;
    attachmentsDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::Register(Collider* c) {
    assert(!Access::Link(*c).get());
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = c;
    rec->id = c->instanceId();
    // A collider that is unregistered and registered again keeps its instance id but gets a new
    // serial. Event dispatch uses this to notice that a collider was replaced while callbacks ran.
    rec->serial = nextSerial++;
    rec->wheel = c->kind() == Collider::Kind::Wheel;
    Access::Link(*c).set(rec.get());
    colliders.emplace(rec->id, std::move(rec));
    orderDirty = true;
    attachmentsDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::Unregister(Collider* c) {
    ColliderRecord* rec = Access::Link(*c).get();
    if (!rec)
        return;
    // Wakes whatever touched the collider and takes its own object out of the world, before the
    // shape is freed along with the record.
    RemoveColliderObject(*rec);
    if (BodyRecord* b = rec->body) {
        if (rec->childIndex >= 0 && rec->shape) {
            // Bullet fills the gap with the last child, so indices of other children may be wrong
            // until RebuildBody assigns them again; structureDirty asks for that. Removing the
            // first of A, B, C leaves C, B.
            b->compound->removeChildShape(rec->shape.get());
            b->body->activate(true);
        }
        std::erase(b->solids, rec);
        std::erase(b->triggers, rec);
        std::erase(b->wheels, rec);
        b->structureDirty = true;
    }
    const std::uint64_t id = rec->id;
    // Dropping the pairs means the next comparison finds no missing pair for this id, so no exit
    // is sent for an unregistered collider.
    auto involves = [id](const Pair& p) { return p.a == id || p.b == id; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(contactPairs, involves);
    Access::Link(*c).set(nullptr);
    colliders.erase(id);
    orderDirty = true;
    attachmentsDirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::BodyChanged(Rigidbody* rb) {
    // Only marks the record. Several changes between two steps cost one rebuild, and a component
    // that is not registered is ignored.
    if (BodyRecord* b = Access::Link(*rb).get()) {
        b->structureDirty = true;
        dirty = true;
    }
}

void PhysicsWorld::Impl::BodyTeleported(Rigidbody* rb) {
    if (BodyRecord* b = Access::Link(*rb).get()) {
        // Tells Sync that the transform now holds the true pose. Without the mark the simulated
        // pose would win and WriteBack would overwrite the move.
        b->teleport = true;
        dirty = true;
    }
}

void PhysicsWorld::Impl::ColliderMoved(Collider* c) {
    if (ColliderRecord* rec = Access::Link(*c).get()) {
        // Covers moves and rescaling alike, and also a new parent; Sync finds out which of these
        // happened.
        rec->poseDirty = true;
        dirty = true;
    }
}

// ---- Impl: sync ----------------------------------------------------------------------------

// The registered body on the collider's object or its nearest ancestor with one.
BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) {
    // Starts at the collider's own object and climbs to the root. A Rigidbody without a record
    // does not end the search, so the collider can attach to a registered body higher up.
    for (Transform* t = c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                if (BodyRecord* b = Access::Link(*rb).get())
                    return b;
            }
        }
    }
    return nullptr;
}

static int DepthOf(const Transform* t) {
    // Counts the ancestors: 0 for a root, 2 for a grandchild.
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

void PhysicsWorld::Impl::RefreshOrder() {
    // Flat copies of the two maps, so the many loops of a step run over plain vectors. They hold
    // record pointers, which is why register and unregister both set orderDirty.
    if (!orderDirty)
        return;
    orderDirty = false;
    colliderOrder.clear();
    for (auto& [id, c] : colliders)
        colliderOrder.push_back(c.get());
    bodyOrder.clear();
    for (auto& [id, b] : bodies)
        bodyOrder.push_back(b.get());
}

// With `fields` false, a world without marks returns at once. Step passes true because fields such
// as mass or drag can be written without a call to this class, so they are compared with the
// values applied last. The order matters: attachments decide how shapes are built, bodies need
// finished shapes, and attached triggers need their body's pose.
void PhysicsWorld::Impl::Sync(bool fields) {
    if (!dirty && !fields)
        return;
    RefreshOrder();
    for (ColliderRecord* c : colliderOrder) {
        if (!c->poseDirty)
            continue;
        // A moved collider may have been put under another body (or out from under one).
        if (FindBody(*c->collider) != c->body)
            attachmentsDirty = true;
        // A scale comes only with a move: the shape is rebuilt for a new one.
        if (!c->wheel) {
            const Vector3 scale = c->collider->transform()->lossyScale();
            const Vector3& built = c->params.scale;
            if (scale.x != built.x || scale.y != built.y || scale.z != built.z)
                c->shapeDirty = true;
        }
    }
    for (BodyRecord* b : bodyOrder) {
        // A new parent may put the body at another depth, and the write-back order is sorted by
        // depth.
        if (b->teleport && DepthOf(b->rb->transform()) != b->depth)
            attachmentsDirty = true;
    }
    if (attachmentsDirty)
        ResolveAttachments();
    for (ColliderRecord* c : colliderOrder) {
        if (c->wheel)
            continue;
        bool rebuild = c->shapeDirty;
        // The comparison against the built values is made only when `fields` is set; a dirty shape
        // is rebuilt either way.
        if (!rebuild && fields) {
            rebuild = physics_detail::FieldsChanged(*c->collider, c->body != nullptr, c->params) ||
                      c->collider->isTrigger != c->isTriggerBuilt ||
                      c->collider->seesStaticSolids != c->seesStaticBuilt;
        }
        if (rebuild)
            RebuildShape(*c);
    }
    for (BodyRecord* b : bodyOrder) {
        if (fields)
            ApplyBodyFields(*b);
        // A newly registered body is not in the world yet and is built here too, even if nothing
        // else changed.
        if (b->structureDirty || !b->inWorld)
            RebuildBody(*b);
    }
    for (BodyRecord* b : bodyOrder) {
        // RebuildBody already took the new pose and cleared the flag for the bodies it handled, so
        // this serves those that moved without needing a rebuild.
        if (b->teleport)
            TeleportBody(*b);
    }
    for (ColliderRecord* c : colliderOrder) {
        if (c->poseDirty)
            SyncColliderPose(*c);
    }
    // Pose changes of solid children changed their body's compound and maybe its mass.
    for (BodyRecord* b : bodyOrder) {
        if (b->structureDirty)
            RebuildBody(*b);
    }
    dirty = false;
}

// Finds each collider's rigid body and sorts the bodies' member lists by id.
void PhysicsWorld::Impl::ResolveAttachments() {
    attachmentsDirty = false;
    // Kept to compare with the new lists below. A change among a body's solids requires a new
    // compound and new mass properties.
    std::map<std::uint64_t, std::vector<ColliderRecord*>> oldSolids;
    for (auto& [id, b] : bodies) {
        oldSolids[id] = b->solids;
        b->solids.clear();
        b->triggers.clear();
        b->wheels.clear();
    }
    for (auto& [id, c] : colliders) {
        BodyRecord* found = FindBody(*c->collider);
        // Both bodies need a rebuild: the old one lost mass and shape, the new one gains them. The
        // child leaves the old compound now, since childIndex is reset and would no longer say
        // that it is there.
        if (found != c->body) {
            if (BodyRecord* old = c->body) {
                if (c->childIndex >= 0 && c->shape)
                    old->compound->removeChildShape(c->shape.get());
                old->structureDirty = true;
            }
            if (found)
                found->structureDirty = true;
            c->body = found;
            c->childIndex = -1;
            c->poseDirty = true;
            c->shapeDirty = true;  // placement and shape kind depend on the body
        }
        if (!found) {
            c->childIndex = -1;
            continue;
        }
        if (c->wheel) {
            found->wheels.push_back(c.get());
        } else if (c->collider->isTrigger) {
            found->triggers.push_back(c.get());
            c->childIndex = -1;
        } else {
            found->solids.push_back(c.get());
        }
    }
    for (auto& [id, b] : bodies) {
        if (b->solids != oldSolids[id])
            b->structureDirty = true;
        b->depth = DepthOf(b->rb->transform());  // parents are written back first
    }
    UpdateWriteOrder();
}

void PhysicsWorld::Impl::UpdateWriteOrder() {
    writeOrder.clear();
    for (auto& [id, b] : bodies)
        writeOrder.push_back(b.get());
    // Sorting by depth puts a parent ahead of its children. A child written first would be carried
    // away from its simulated pose once the parent is written. The stable sort keeps the previous
    // order among equal depths.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
}

void PhysicsWorld::Impl::RebuildShape(ColliderRecord& c) {
    const bool underBody = c.body != nullptr;
    BodyRecord* b = c.body;
    // Out of the compound or the world before the old shape goes.
    if (b && c.childIndex >= 0 && c.shape) {
        b->compound->removeChildShape(c.shape.get());
        c.childIndex = -1;
    }
    RemoveColliderObject(c);
    physics_detail::BuildShape(c, underBody);
    c.shapeDirty = false;
    c.isTriggerBuilt = c.collider->isTrigger;
    c.seesStaticBuilt = c.collider->seesStaticSolids;
    c.builtUnderBody = underBody;
    // The offset belongs to the new shape, so the pose has to be worked out again. For a solid
    // under a body this happens in RebuildBody, since PlaceCollider returns early for it.
    c.poseDirty = true;
    // Set directly, because a new shape at an unchanged pose would not be noticed by
    // SyncColliderPose.
    if (b && !c.isTriggerBuilt)
        b->structureDirty = true;
    PlaceCollider(c);
}

// Gives a static collider or a trigger its own collision object in the world.
void PhysicsWorld::Impl::PlaceCollider(ColliderRecord& c) {
    // Bullet takes group and mask when an object is added, so a change means removing and adding
    // it again.
    RemoveColliderObject(c);
    if (!c.shape)
        return;
    const bool trigger = c.isTriggerBuilt;
    if (c.body && !trigger)
        return;  // part of the body's compound
    int group = 0;
    if (trigger) {
        group = c.body ? physics_detail::kTriggerBody : physics_detail::kTriggerStatic;
    } else {
        group = physics_detail::kStatic;
    }
    if (!c.object)
        c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(static_cast<ObjectTag*>(&c));
    c.object->setFriction(0.6f);
    if (trigger) {
        c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    // Placed before it is added, so its first bounds in the broadphase are the right ones. As
    // objectInWorld is still false, this call wakes nothing.
    SyncColliderPose(c);
    int mask = MaskOf(group);
    // A trigger on a body ignores static solids unless its collider asked to see them; static
    // colliders then never form a pair with it.
    if (group == physics_detail::kTriggerBody && !c.seesStaticBuilt)
        mask &= ~physics_detail::kStatic;
    dynamics->addCollisionObject(c.object.get(), group, mask);
    c.objectInWorld = true;
    if (trigger) {
        WakeTrigger(c);
    } else {
        // A sleeping static object is passed over by updateAabbs, so later moves must refresh its
        // bounds by hand. Bodies already inside its bounds are woken to react to it.
        c.object->forceActivationState(ISLAND_SLEEPING);
        dynamics->updateSingleAabb(c.object.get());
        WakeInside(c.object.get());
    }
}

void PhysicsWorld::Impl::RemoveColliderObject(ColliderRecord& c) {
    if (!c.objectInWorld)
        return;
    // Has to come before the removal: the touching bodies are found through contact manifolds, and
    // Bullet discards those along with the object.
    WakeTouching(c.object.get());
    dynamics->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

// A trigger is a kinematic object, so Bullet tests it against a resting body only while the
// trigger is active; an inactive trigger keeps the contacts of its last test, which stay true
// while neither side moves. Bullet itself never changes a trigger's activation (kinematic
// objects are not in islands), so this state is ours alone.
void PhysicsWorld::Impl::WakeTrigger(ColliderRecord& c) {
    if (!c.objectInWorld)
        return;
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    // The flag keeps a trigger from being listed twice. The list holds ids, not pointers, because
    // the collider may be unregistered before the step reaches RestWokenTriggers.
    if (!c.awakeNextStep) {
        c.awakeNextStep = true;
        wokenTriggers.push_back(c.id);
    }
}

void PhysicsWorld::Impl::SetTriggersActivity(BodyRecord& b) {
    // A trigger is tested while its body moves, or for one step after WakeTrigger. With the body
    // asleep and no pending wake it rests and keeps its last contacts. The state is changed only
    // where it differs.
    const bool moving = b.body->isActive();
    for (ColliderRecord* c : b.triggers) {
        if (!c->objectInWorld)
            continue;
        const bool awake = moving || c->awakeNextStep;
        const int state = awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
        if (c->object->getActivationState() != state)
            c->object->forceActivationState(state);
    }
}

void PhysicsWorld::Impl::RestWokenTriggers() {
    for (const std::uint64_t id : wokenTriggers) {
        // A listed id may be gone by now, in which case there is nothing to put to rest.
        auto it = colliders.find(id);
        if (it == colliders.end())
            continue;
        ColliderRecord& c = *it->second;
        c.awakeNextStep = false;
        // A trigger of a body follows the body's state before each step.
        if (c.objectInWorld && !c.body && c.isTriggerBuilt)
            c.object->forceActivationState(ISLAND_SLEEPING);
    }
    wokenTriggers.clear();
}

// Wakes every body that has contacts with `obj` (it is about to go or to move).
void PhysicsWorld::Impl::WakeTouching(btCollisionObject* obj) {
    const int n = dispatcher->getNumManifolds();
    // Looks through all manifolds, so the cost grows with the number of pairs in the world. A
    // manifold without contact points counts as well, so bodies that are merely near can be woken.
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj)
            other = m->getBody1();
        if (m->getBody1() == obj)
            other = m->getBody0();
        if (!other)
            continue;
        if (auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other)))
            rb->activate(true);
    }
}

// Wakes the bodies whose bounds overlap `obj` (a static collider appeared or moved).
void PhysicsWorld::Impl::WakeInside(const btCollisionObject* obj) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) {
                rb->activate(true);
            }
            // Returning true continues the search, so all overlapping bodies are visited and not
            // just the first.
            return true;
        }
    } waker;
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    broadphase->aabbTest(lo, hi, waker);
}

void PhysicsWorld::Impl::ApplyBodyFields(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Zero or negative mass is raised to a tiny positive one, because Bullet treats mass 0 as a
    // static object. RebuildBody uses the same limit, and the two have to agree.
    const float mass = std::max(rb.mass, 1e-7f);
    if (rb.isKinematic() != b.builtKinematic)
        b.structureDirty = true;  // switched behind SetKinematic's back (reflection)
    if (mass != b.appliedMass) {
        b.appliedMass = mass;
        b.structureDirty = true;
    }
    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
        // The damping factor depends on the step length, which is why Step stores fixedDt before
        // it calls Sync.
        body.setDamping(DampingFor(rb.drag, fixedDt), DampingFor(rb.angularDrag, fixedDt));
    }
    const int gravityOn = rb.useGravity ? 1 : 0;
    if (gravityOn != b.appliedGravity) {
        b.appliedGravity = gravityOn;
        if (rb.useGravity) {
            // The flag tells Bullet whether its own world gravity applies to this body. It has to
            // match the gravity set on the next line, or adding the body to the world would undo
            // the choice.
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        if (b.inWorld)
            body.activate(true);
    }
    const int flags = static_cast<int>(rb.constraints);
    if (flags != b.appliedConstraints) {
        using C = RigidbodyConstraints;
        // Bits that were frozen and no longer are. Going from 011 to 001 gives released = 010 and
        // wakes the body, which may now fall or turn; freezing more axes does not wake it. A
        // negative old value means nothing was applied yet.
        const int released = b.appliedConstraints < 0 ? 0 : (b.appliedConstraints & ~flags);
        b.appliedConstraints = flags;
        const btVector3 lin = FreezeFactor(flags, static_cast<int>(C::FreezePositionX),
                                           static_cast<int>(C::FreezePositionY),
                                           static_cast<int>(C::FreezePositionZ));
        const btVector3 ang = FreezeFactor(flags, static_cast<int>(C::FreezeRotationX),
                                           static_cast<int>(C::FreezeRotationY),
                                           static_cast<int>(C::FreezeRotationZ));
        body.setLinearFactor(lin);
        body.setAngularFactor(ang);
        // The factors limit what later forces and impulses add but leave existing velocity alone,
        // so motion along a newly frozen axis is removed here.
        body.setLinearVelocity(body.getLinearVelocity() * lin);
        body.setAngularVelocity(body.getAngularVelocity() * ang);
        if (released != 0 && b.inWorld)
            body.activate(true);
    }
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
    if (!b.inWorld)
        return;
    // Joints and contacts are dealt with while the body is still in the world, since the
    // constraints refer to it and its manifolds vanish on removal.
    DropJoints(b);
    WakeTouching(b.body.get());
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyRecord& b) {
    const bool kinematic = b.builtKinematic;
    const int group = kinematic ? physics_detail::kKinematic : physics_detail::kDynamic;
    // A body without solid shapes gets mask 0 and so forms no pairs. RebuildBody reads the mask
    // back to tell whether the body had solids when it was added.
    const int mask = b.compound->getNumChildShapes() > 0 ? MaskOf(group) : 0;
    dynamics->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    if (kinematic) {
        // A kinematic body is moved by code and must not fall asleep by itself. A dynamic body
        // starts awake with its sleep timer at zero.
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    // addRigidBody sets the world's gravity; a body without gravity keeps none.
    b.appliedGravity = -1;
    ApplyBodyFields(b);
}

// Rebuilds the compound from the body's solid colliders, the mass properties and the body's
// place in the world. The object's pose is kept.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // ApplyBodyFields stores a positive mass, so a negative one means that it has not yet run for
    // this body.
    if (b.appliedMass < 0)
        ApplyBodyFields(b);
    // A simulated body knows its pose better than the transform does, unless the transform was
    // just moved by code. This has to be read before b.com changes below, because Bullet's
    // transform sits at the old centre of mass.
    const btTransform objectPose =
        (b.inWorld && !b.teleport) ? b.ObjectPose() : PoseOf(*rb.transform());

    // Children, in id order.
    for (ColliderRecord* c : b.solids) {
        if (c->poseDirty)
            SyncColliderPose(*c);
    }
    std::vector<ColliderRecord*> children;
    for (ColliderRecord* c : b.solids) {
        if (c->shape)
            children.push_back(c);
    }
    // Compares shape pointers in order as well as number. If they match, only the child transforms
    // are updated and the compound need not be filled again.
    bool sameChildren = b.compound->getNumChildShapes() == static_cast<int>(children.size());
    for (std::size_t i = 0; sameChildren && i < children.size(); ++i) {
        sameChildren = b.compound->getChildShape(static_cast<int>(i)) == children[i]->shape.get();
    }

    // Mass properties.
    const bool kinematic = rb.isKinematic();
    const float mass = std::max(rb.mass, 1e-7f);
    btVector3 com(0, 0, 0);
    btVector3 inertia(0, 0, 0);
    physics_detail::MassProperties(
        children, mass, Access::CustomCenterOfMass(rb),
        ToBt(Vector3::Scale(Access::CenterOfMassSetting(rb), rb.transform()->lossyScale())), com,
        inertia);
    b.com = com;

    // Bullet puts a body's origin at its centre of mass, so children are shifted the opposite way.
    // With com (0, 1, 0), a child at the object's origin goes to (0, -1, 0); the body is placed
    // one unit up, and the child ends up at the object's origin again.
    const btTransform toBody(btMatrix3x3::getIdentity(), -com);
    if (!sameChildren) {
        while (b.compound->getNumChildShapes() > 0) {
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            b.compound->addChildShape(toBody * children[i]->localToBody, children[i]->shape.get());
        }
    } else {
        for (std::size_t i = 0; i < children.size(); ++i) {
            b.compound->updateChildTransform(static_cast<int>(i), toBody * children[i]->localToBody,
                                             false);
        }
        // The child updates above were told not to recompute the bounds, so it is done once here.
        b.compound->recalculateLocalAabb();
    }
    // Solids without a shape are not in the compound and have to keep -1; the others get their
    // position in it, which ColliderOf uses to name the collider of a contact.
    for (ColliderRecord* c : b.solids)
        c->childIndex = -1;
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->childIndex = static_cast<int>(i);

    const bool switching = b.inWorld && kinematic != b.builtKinematic;
    const bool hadSolids = b.inWorld && body.getBroadphaseHandle() &&
                           body.getBroadphaseHandle()->m_collisionFilterMask != 0;
    // Group and mask are fixed when a body is added. Gaining the first solid, losing the last one
    // or switching between kinematic and dynamic therefore takes the body out, and it is added
    // again further down.
    const bool regroup = b.inWorld && hadSolids != !children.empty();
    if (switching || regroup)
        RemoveBodyFromWorld(b);

    if (kinematic) {
        // Setting mass 0 makes Bullet mark the body as static, so that flag is cleared afterwards
        // in favour of the kinematic one. The order of these two calls matters.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
    }
    body.updateInertiaTensor();
    // Velocity from before the switch belongs to the other kind of motion, so the body starts at
    // rest in its new mode.
    if (kinematic != b.builtKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }
    b.builtKinematic = kinematic;

    const btTransform bodyPose = objectPose * btTransform(btMatrix3x3::getIdentity(), com);
    body.setWorldTransform(bodyPose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both makes this a jump without speed.
    body.setInterpolationWorldTransform(bodyPose);
    b.teleport = false;
    b.structureDirty = false;

    if (!b.inWorld) {
        AddBodyToWorld(b);
    } else {
        dynamics->updateSingleAabb(&body);
    }
    body.activate(true);
    MoveAttachedTriggers(b);
}

void PhysicsWorld::Impl::TeleportBody(BodyRecord& b) {
    // Moves the body to where its transform is. Velocity is left as it was, so a falling body goes
    // on falling from the new place.
    b.teleport = false;
    const btTransform objectPose = PoseOf(*b.rb->transform());
    const btTransform pose = objectPose * btTransform(btMatrix3x3::getIdentity(), b.com);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.inWorld) {
        b.body->activate(true);
        dynamics->updateSingleAabb(b.body.get());
    }
    MoveAttachedTriggers(b);
}

void PhysicsWorld::Impl::MoveAttachedTriggers(BodyRecord& b) {
    if (b.triggers.empty())
        return;
    // Attached triggers are separate collision objects that Bullet does not carry along, so code
    // that moves a body calls this afterwards. Their bounds are refreshed too, or overlaps would
    // be sought at the old place.
    const btTransform objectPose = b.ObjectPose();
    for (ColliderRecord* c : b.triggers) {
        if (!c->objectInWorld)
            continue;
        c->object->setWorldTransform(objectPose * c->localToBody);
        dynamics->updateSingleAabb(c->object.get());
    }
}

// Takes a collider's pose from its transform.
void PhysicsWorld::Impl::SyncColliderPose(ColliderRecord& c) {
    c.poseDirty = false;
    const Transform& t = *c.collider->transform();
    BodyRecord* b = c.body;
    // A wheel has no shape or collision object; just its mount, the transformed centre, is stored
    // relative to the body. Without a body there is nothing to relate it to.
    if (c.wheel) {
        if (!b)
            return;
        const btTransform bodyObject = PoseOf(*b->rb->transform());
        const Vector3 mount = t.TransformPoint(c.collider->center);
        c.localToBody = bodyObject.inverse() * btTransform(ToBt(t.rotation()), ToBt(mount));
        return;
    }
    if (!c.shape)
        return;
    const btTransform world = PoseOf(t) * c.shapeOffset;
    if (b) {
        // Both poses come from the transforms, so the result is the collider's place on its body
        // even when the simulated body has moved on since they were read.
        const btTransform local = PoseOf(*b->rb->transform()).inverse() * world;
        if (!c.isTriggerBuilt) {
            // Solids have no object of their own, so a changed place goes through the compound. An
            // equal pose is ignored, which avoids a rebuild when the whole object moved together.
            if (!SameTransform(local, c.localToBody)) {
                c.localToBody = local;
                b->structureDirty = true;
            }
            return;
        }
        c.localToBody = local;
        if (c.objectInWorld) {
            c.object->setWorldTransform(b->ObjectPose() * local);
            dynamics->updateSingleAabb(c.object.get());
            WakeTrigger(c);  // moved on its body, which may be at rest
        } else if (c.object) {
            c.object->setWorldTransform(b->ObjectPose() * local);
        }
        return;
    }
    if (c.object) {
        const bool moved = !SameTransform(world, c.object->getWorldTransform());
        c.object->setWorldTransform(world);
        if (c.objectInWorld && moved) {
            // Bodies at the old place are found by their contacts and those at the new place by
            // bounds. A body resting on a platform that is moved away would otherwise stay asleep
            // in the air.
            WakeTouching(c.object.get());
            dynamics->updateSingleAabb(c.object.get());
            if (c.isTriggerBuilt)
                WakeTrigger(c);
            else
                WakeInside(c.object.get());
        }
    }
}

// ---- Impl: step ----------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    // Stored first, because Sync turns drag into damping with it.
    fixedDt = dt;
    Sync(true);
    // Kinematic moves: the body gets there during this step (Bullet derives its velocity).
    for (BodyRecord* b : bodyOrder) {
        if (!b->hasMoveTarget)
            continue;
        b->hasMoveTarget = false;
        const btTransform pose = b->moveTarget * btTransform(btMatrix3x3::getIdentity(), b->com);
        b->body->setWorldTransform(pose);
        // For a kinematic body the interpolation transform stays at the old pose, so Bullet sees a
        // movement: 0.1 units in a step of 0.02 s is 5 units per second, which pushes others. A
        // dynamic body gets both and jumps without gaining speed.
        if (!b->builtKinematic)
            b->body->setInterpolationWorldTransform(pose);
        if (b->inWorld) {
            b->body->activate(true);
            dynamics->updateSingleAabb(b->body.get());
        }
        MoveAttachedTriggers(*b);
    }
    SyncJoints();
    for (BodyRecord* b : bodyOrder) {
        if (!b->wheels.empty() && b->inWorld)
            UpdateWheels(*b, dt);
    }
    for (BodyRecord* b : bodyOrder) {
        // The solver changes velocities during the step. These copies let collision events report
        // the speed of impact and not what is left after it.
        b->linearBefore = b->body->getLinearVelocity();
        b->angularBefore = b->body->getAngularVelocity();
        if (!b->triggers.empty())
            SetTriggersActivity(*b);
    }
    // With zero substeps Bullet advances exactly once by dt and keeps no leftover time, so one
    // call here is one step.
    dynamics->stepSimulation(dt, 0, dt);
    ++steps;
    RestWokenTriggers();
    CollectJointForces();
    // Poses are written before the callbacks run, so handlers see the transforms this step
    // produced.
    WriteBack();
    CollectAndDispatch();
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* b : writeOrder) {
        // Sleeping bodies are left alone, which saves work and keeps their transforms untouched.
        if (!b->inWorld || !b->body->isActive())
            continue;
        if (b->builtKinematic && b->body->getLinearVelocity().isZero() &&
            b->body->getAngularVelocity().isZero()) {
            continue;  // a kinematic body at rest is where its transform says
        }
        const btTransform pose = b->ObjectPose();
        b->rb->transform()->SetPoseWithoutNotify(FromBt(pose.getOrigin()),
                                                 FromBt(pose.getRotation()));
        // Bullet refreshed the bounds before it moved the bodies, so they are updated again for
        // queries made between steps.
        dynamics->updateSingleAabb(b->body.get());
        MoveAttachedTriggers(*b);
        if (b->rb->settlesInPlace && !b->builtKinematic)
            Settle(*b);
    }
}

void PhysicsWorld::Impl::Settle(BodyRecord& b) {
    // Puts a body to sleep that has stayed within 0.02 units and 3 degrees of an anchor pose for
    // 2.5 seconds, even if it trembles too fast for Bullet's own sleep thresholds. Drift is
    // measured from the anchor and not from step to step, so a steady creep of more than about
    // 0.008 units per second keeps it awake.
    constexpr float kStillDistance = 0.02f;
    constexpr float kStillAngle = 3.0f * 3.14159265f / 180.0f;
    constexpr float kStillSeconds = 2.5f;
    const btTransform& pose = b.body->getWorldTransform();
    const bool fresh = b.restSeen != steps - 1;  // asleep or not settling since
    b.restSeen = steps;
    const bool moved =
        fresh ||
        pose.getOrigin().distance2(b.restAnchor.getOrigin()) > kStillDistance * kStillDistance ||
        std::fabs(pose.getRotation().angleShortestPath(b.restAnchor.getRotation())) > kStillAngle;
    if (moved) {
        // Leaving the range starts the wait again from the present pose.
        b.restAnchor = pose;
        b.restSince = steps;
        return;
    }
    // With a step of 0.02 s the wait is about 125 steps.
    if (static_cast<float>(steps - b.restSince) * fixedDt < kStillSeconds)
        return;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setActivationState(ISLAND_SLEEPING);
    // Forces a new anchor at the next call. Without it, a body woken right after falling asleep
    // would still match the old anchor and its finished wait, and be put back to sleep at once.
    b.restSeen = -1;
}

ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag)
        return nullptr;
    // A static collider or a trigger has its own object, so the child index is not needed.
    if (tag->kind == ObjectTag::Kind::Collider) {
        return const_cast<ColliderRecord*>(static_cast<const ColliderRecord*>(tag));
    }
    const auto* b = static_cast<const BodyRecord*>(tag);
    int n = 0;
    ColliderRecord* only = nullptr;
    for (ColliderRecord* c : b->solids) {
        if (c->childIndex < 0)
            continue;
        if (c->childIndex == childIndex)
            return c;
        ++n;
        only = c;
    }
    // If the index names no child but the body has just one, the contact must belong to that one.
    // With several the collider is unknown, and callers skip the point.
    return n == 1 ? only : nullptr;
}

BodyRecord* PhysicsWorld::Impl::BodyOf(const btCollisionObject* obj) const {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    // Null stands for an object without a tag or a collider that belongs to no body.
    if (!tag)
        return nullptr;
    if (tag->kind == ObjectTag::Kind::Body) {
        return const_cast<BodyRecord*>(static_cast<const BodyRecord*>(tag));
    }
    return static_cast<const ColliderRecord*>(tag)->body;
}

namespace {

struct Side {
    Collider* collider = nullptr;
    // The collider's serial when the event was recorded; it is compared again before delivery.
    std::uint64_t serial = 0;
};

struct Event {
    enum class Type { Exit, Enter, Stay, Collision } type;
    Side a, b;  // a has the lower instance id
    // Filled for Collision events only, once from the view of each side.
    Collision forA, forB;
};

// Velocity of a point of the object as it was before the step.
Vector3 VelocityBefore(const btCollisionObject* obj, const btVector3& point) {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag || tag->kind != ObjectTag::Kind::Body)
        return Vector3::zero();
    const auto* b = static_cast<const BodyRecord*>(tag);
    // A point on a turning body moves with v + w x r. With no linear velocity, w = (0, 0, 2) and
    // an arm of (1, 0, 0) the point moves at (0, 2, 0). Objects other than bodies count as
    // standing still.
    const btVector3 arm = point - b->body->getCenterOfMassPosition();
    return FromBt(b->linearBefore + b->angularBefore.cross(arm));
}

Rigidbody* BodyComponent(const ColliderRecord* c) {
    return c->body ? c->body->rb : nullptr;
}

Collision MakeCollision(const ColliderRecord* other) {
    Collision col;
    col.collider = other->collider;
    col.gameObject = other->collider->gameObject();
    col.rigidbody = BodyComponent(other);
    // A collider on a body reports the body's transform, so a handler sees the object that moves
    // and not the child holding the shape.
    col.transform = col.rigidbody ? col.rigidbody->transform() : other->collider->transform();
    return col;
}

}  // namespace

void PhysicsWorld::Impl::Receivers(ColliderRecord& c, std::vector<Behaviour*>& out) {
    out.clear();
    ColliderRecord::ReceiverCache& cache = c.receiverCache;
    GameObject* own = c.collider->gameObject();
    GameObject* bodyObject = nullptr;
    std::uint64_t bodyId = 0;
    // When the body sits on the collider's own object it is left out, or its behaviours would
    // receive the callback twice.
    if (c.body && c.body->rb->gameObject() != own) {
        bodyObject = c.body->rb->gameObject();
        bodyId = c.body->id;
    }
    GameObject* const objects[2] = {own, bodyObject};
    bool valid = cache.built && cache.bodyObject == bodyObject && cache.bodyId == bodyId;
    std::size_t k = 0;
    for (GameObject* go : objects) {
        if (!go || !valid)
            continue;
        for (const auto& comp : go->components()) {
            // The cached list holds as long as the same components stand in the same order. The id
            // is compared too, because a new component may reuse the address of a deleted one.
            if (k == cache.seen.size() || cache.seen[k].component != comp.get() ||
                cache.seen[k].id != comp->instanceId()) {
                valid = false;
                break;
            }
            ++k;
        }
    }
    // A smaller count means components were removed from the end: five seen and four matched asks
    // for a rebuild.
    if (!valid || k != cache.seen.size()) {
        cache.built = true;
        cache.bodyObject = bodyObject;
        cache.bodyId = bodyId;
        cache.seen.clear();
        cache.receivers.clear();
        for (int i = 0; i < 2; ++i) {
            if (!objects[i])
                continue;
            for (const auto& comp : objects[i]->components()) {
                cache.seen.push_back({comp.get(), comp->instanceId()});
                if (auto* beh = dynamic_cast<Behaviour*>(comp.get()))
                    cache.receivers.push_back({beh, i});
            }
        }
    }
    bool heard[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        // Active state and pending destruction can change without the component list changing, so
        // they are checked on every call and not cached.
        heard[i] = objects[i] && !objects[i]->destroyPending() && objects[i]->activeInHierarchy();
    }
    for (const ColliderRecord::ReceiverCache::Receiver& r : cache.receivers) {
        if (heard[r.object] && !r.behaviour->destroyPending())
            out.push_back(r.behaviour);
    }
}

void PhysicsWorld::Impl::CollectAndDispatch() {
    Scratch& sc = scratch;
    std::vector<Pair>& trig = sc.trig;
    std::vector<Pair>& touch = sc.touch;
    std::vector<Pair>& keep = sc.keep;
    trig.clear();
    touch.clear();
    keep.clear();
    auto key = [](const ColliderRecord* x, const ColliderRecord* y) {
        // The lower id comes first, so a pair compares equal whichever way round Bullet reports
        // it.
        return x->id < y->id ? Pair{x->id, y->id} : Pair{y->id, x->id};
    };
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRecord* c0 = ColliderOf(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = ColliderOf(m->getBody1(), p.m_index1);
            // Points that cannot be traced to two different colliders are ignored.
            if (!c0 || !c1 || c0 == c1)
                continue;
            const float d = p.getDistance();
            // The points of a manifold mostly name one pair: each list takes it once in a row.
            auto put = [&](std::vector<Pair>& v) {
                const Pair k = key(c0, c1);
                if (v.empty() || !(v.back() == k))
                    v.push_back(k);
            };
            // One trigger is enough to make it a trigger pair. Such pairs need a real overlap and
            // get no tolerance for small gaps.
            if (c0->isTrigger() || c1->isTrigger()) {
                if (d <= 0.0f)
                    put(trig);
            } else if (d <= 0.0f) {
                put(touch);
            } else if (d < kKeepTouchingDistance) {
                put(keep);
            }
        }
    }
    // The set operations below need sorted input without duplicates. One pair can turn up in
    // several manifolds, which `put` alone does not catch.
    auto sortUnique = [](std::vector<Pair>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    sortUnique(trig);
    sortUnique(touch);
    sortUnique(keep);
    std::vector<Pair>& kept = sc.kept;
    kept.clear();
    // A small gap counts only for pairs that touched before. At distance 0.01 an old pair goes on
    // touching and causes no new event, while a pair that was apart is not yet in contact.
    std::set_intersection(keep.begin(), keep.end(), contactPairs.begin(), contactPairs.end(),
                          std::back_inserter(kept));
    std::vector<Pair>& contacts = sc.contacts;
    contacts.clear();
    std::set_union(touch.begin(), touch.end(), kept.begin(), kept.end(),
                   std::back_inserter(contacts));

    std::vector<Pair>& exits = sc.exits;
    std::vector<Pair>& enters = sc.enters;
    std::vector<Pair>& stays = sc.stays;
    std::vector<Pair>& newContacts = sc.newContacts;
    exits.clear();
    enters.clear();
    stays.clear();
    newContacts.clear();
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), trig.begin(), trig.end(),
                        std::back_inserter(exits));
    std::set_difference(trig.begin(), trig.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(enters));
    std::set_intersection(trig.begin(), trig.end(), triggerPairs.begin(), triggerPairs.end(),
                          std::back_inserter(stays));
    // Solid pairs report only their beginning. One that separates just drops out of contactPairs,
    // so touching again later counts as a new contact.
    std::set_difference(contacts.begin(), contacts.end(), contactPairs.begin(), contactPairs.end(),
                        std::back_inserter(newContacts));
    // Stored before any callback runs, so an Unregister made by a handler removes its pairs from
    // the sets the next step compares with.
    triggerPairs.swap(trig);
    contactPairs.swap(contacts);
    if (exits.empty() && enters.empty() && stays.empty() && newContacts.empty())
        return;

    std::vector<Event> events;
    events.reserve(exits.size() + enters.size() + stays.size() + newContacts.size());
    auto add = [&](Event::Type type, const std::vector<Pair>& pairs) {
        for (const Pair& p : pairs) {
            // A pair that left may name a collider that is gone; gone colliders send nothing.
            const auto a = colliders.find(p.a);
            const auto b = colliders.find(p.b);
            if (a == colliders.end() || b == colliders.end())
                continue;
            events.push_back({type,
                              {a->second->collider, a->second->serial},
                              {b->second->collider, b->second->serial},
                              {},
                              {}});
        }
    };
    add(Event::Type::Exit, exits);
    add(Event::Type::Enter, enters);
    add(Event::Type::Stay, stays);
    if (!newContacts.empty()) {
        const std::size_t first = events.size();
        add(Event::Type::Collision, newContacts);
        // Contact details, read now: the callbacks may change the world.
        for (std::size_t k = first; k < events.size(); ++k) {
            Event& e = events[k];
            const ColliderRecord* ra = Access::Link(*e.a.collider).get();
            const ColliderRecord* rb = Access::Link(*e.b.collider).get();
            e.forA = MakeCollision(rb);
            e.forB = MakeCollision(ra);
            bool velocitySet = false;
            for (int i = 0; i < manifolds; ++i) {
                btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
                for (int j = 0; j < m->getNumContacts(); ++j) {
                    const btManifoldPoint& p = m->getContactPoint(j);
                    const ColliderRecord* c0 = ColliderOf(m->getBody0(), p.m_index0);
                    const ColliderRecord* c1 = ColliderOf(m->getBody1(), p.m_index1);
                    const bool aIs0 = c0 == ra && c1 == rb;
                    const bool aIs1 = c0 == rb && c1 == ra;
                    // Points are matched in both directions, because Bullet's order of the two
                    // bodies need not follow the collider ids. Points with a positive distance are
                    // listed as well.
                    if (!aIs0 && !aIs1)
                        continue;
                    const btVector3 point =
                        (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                    // Bullet's normal points from body1 towards body0.
                    const Vector3 n = FromBt(p.m_normalWorldOnB);
                    // Points towards a. If a ball is a and Bullet's body1, resting on a floor that
                    // is body0, n is (0, -1, 0) and intoA becomes (0, 1, 0); b receives the
                    // opposite.
                    const Vector3 intoA = aIs0 ? n : -n;
                    e.forA.contacts.push_back(
                        {FromBt(point), intoA, p.getDistance(), e.a.collider, e.b.collider});
                    e.forB.contacts.push_back(
                        {FromBt(point), -intoA, p.getDistance(), e.b.collider, e.a.collider});
                    if (!velocitySet) {
                        velocitySet = true;
                        const btCollisionObject* objA = aIs0 ? m->getBody0() : m->getBody1();
                        const btCollisionObject* objB = aIs0 ? m->getBody1() : m->getBody0();
                        // Velocity of the other side minus one's own, at the first matching point.
                        // If a falls at (0, -5, 0) onto a static b, a is told (0, 5, 0) and b (0,
                        // -5, 0).
                        const Vector3 rel =
                            VelocityBefore(objB, point) - VelocityBefore(objA, point);
                        e.forA.relativeVelocity = rel;
                        e.forB.relativeVelocity = -rel;
                    }
                }
            }
        }
    }

    auto alive = [](const Side& s) {
        // The link is empty once the collider is unregistered, and has another serial if it was
        // registered again. In both cases the recorded event no longer applies.
        const ColliderRecord* r = Access::Link(*s.collider).get();
        return r && r->serial == s.serial;
    };
    for (Event& e : events) {
        // Earlier callbacks may have removed either collider.
        if (!alive(e.a) || !alive(e.b))
            continue;
        const bool aTrigger = Access::Link(*e.a.collider).get()->isTrigger();
        // The trigger's side first.
        const bool aFirst = e.type == Event::Type::Collision || aTrigger;
        for (int pass = 0; pass < 2; ++pass) {
            // If only b is the trigger, aFirst is false: pass 0 serves b and pass 1 serves a. With
            // two triggers, or in a collision, a goes first.
            const bool toA = (pass == 0) == aFirst;
            Collider* self = toA ? e.a.collider : e.b.collider;
            Collider* other = toA ? e.b.collider : e.a.collider;
            if (!alive(e.a) || !alive(e.b))
                break;
            // Borrowed storage: the list is read while the handlers run.
            std::vector<Behaviour*> receivers;
            receivers.swap(sc.receivers);
            Receivers(*Access::Link(*self).get(), receivers);
            for (Behaviour* beh : receivers) {
                if (!alive(e.a) || !alive(e.b))
                    break;
                // An earlier handler in this same loop may have destroyed this receiver after the
                // list was made.
                if (beh->destroyPending())
                    continue;
                switch (e.type) {
                    case Event::Type::Exit:
                        Guard(beh, "OnTriggerExit", [&] { beh->OnTriggerExit(other); });
                        break;
                    case Event::Type::Enter:
                        Guard(beh, "OnTriggerEnter", [&] { beh->OnTriggerEnter(other); });
                        break;
                    case Event::Type::Stay:
                        Guard(beh, "OnTriggerStay", [&] { beh->OnTriggerStay(other); });
                        break;
                    case Event::Type::Collision:
                        Guard(beh, "OnCollisionEnter",
                              [&] { beh->OnCollisionEnter(toA ? e.forA : e.forB); });
                        break;
                }
            }
            // Gives the storage back for the next use. The breaks above leave just the inner loop,
            // so this line is reached after them too.
            sc.receivers.swap(receivers);
        }
    }
}

}  // namespace kestrel
