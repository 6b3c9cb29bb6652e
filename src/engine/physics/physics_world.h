#pragma once
/// PhysicsWorld: the engine system that owns the rigid-body simulation of one World.
///
/// Install it once per World, right after creating the World (the app, the headless runner and
/// test fixtures do this), and keep it alive while the World runs; destroy it before the World:
///
///     World world;
///     std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);
///
/// Physics components already enabled when it is installed are picked up.
///
/// Each fixed step (World's frame loop, after every behaviour's FixedUpdate):
///   1. changes since the last step reach the simulation: colliders and bodies enabled,
///      disabled or changed, poses set by code (teleports), kinematic moves;
///   2. the wheels of each body apply their suspension, drive, brake and friction;
///   3. one simulation step of dt;
///   4. every moving body's pose is written to its transform;
///   5. overlaps and contacts are collected from the step's exact contacts (touching shapes,
///      not bounding boxes), one entry per pair of colliders, and compared with the last step:
///      OnTriggerExit, then OnTriggerEnter, then OnTriggerStay, then OnCollisionEnter (at the
///      first contact of two solid colliders), each list in the order of the colliders'
///      instance ids. A trigger and a body that both rest (asleep, not moved by code) are not
///      tested again: their last test's overlaps stand, so a sleeping body inside a volume keeps
///      its Stay at no cost.
///
/// A trigger event goes to the behaviours on the trigger's object and on the object of the
/// rigid body it belongs to, with the other collider as argument; and the same way to the other
/// side, with the trigger as argument. Each behaviour is called once per event, whether enabled
/// or not (so a handler may enable it), as long as its object is active. Colliders of one rigid
/// body never report each other. A collider deactivated, disabled or removed while inside a
/// trigger sends no exit; when it comes back inside, it enters again.
///
/// Deterministic: the same binary with the same inputs in the same order gives the same
/// trajectories bit for bit (fixed dt, no clock, everything ordered by instance id).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/vector3.h"

namespace kestrel {

class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    /// Creates the physics world of `world` and registers it with it.
    static std::unique_ptr<PhysicsWorld> Install(World& world);
    /// The physics world installed in `world`, or nullptr.
    static PhysicsWorld* Of(const World& world);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    World& world() const;
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// The registered rigid bodies, in the order of their objects' creation (a body before a
    /// later one on the same object). The list is kept between calls and rebuilt only after a
    /// body has been registered or unregistered; it is valid until then.
    const std::vector<Rigidbody*>& bodies();

    /// Number of simulation steps run so far.
    std::int64_t stepCount() const;

    struct Stats {
        int bodies = 0;
        int colliders = 0;
        int triggers = 0;
        int wheels = 0;
        int touchingPairs = 0;
    };
    Stats stats() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel
