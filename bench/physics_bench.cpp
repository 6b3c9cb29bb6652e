// Driving workload, through our physics layer and as bare Bullet code, in the same run.
//
// A static ground box 1000 x 1 x 1000 m; N = 1, 10, 50 and 200 cars (1500 kg box chassis
// 2 x 1 x 4 m, four wheels of radius 0.4 m with 0.35 m suspension, rear drive, front steering)
// drive five concentric loops of 8 waypoints (radius 30 to 78 m) at up to 10 m/s, braking when
// one of three forward rays of 5 m hits within 4 m; 20 trigger boxes 10 x 4 x 10 m on the loops
// count entries. Per car and frame: read the four wheel rpm, compute the speed from them, cast
// the three rays, steer to the next waypoint. 3000 frames of one 0.02 s step.
//
// Ours: cars are CarControllers driven through their external input by a per-car behaviour,
// on WheelColliders; the volumes are trigger colliders with a counting behaviour. Bare: the same
// bodies in a btDiscreteDynamicsWorld with Bullet's stock btRaycastVehicle, rays through
// btCollisionWorld::rayTest and entries from the contact manifolds.
//
// Run with scripts/bench.sh physics. Prints microseconds per frame for both (best of three
// runs), their ratio, waypoints reached and trigger entries per N, and the peak resident memory.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "vehicle/car_controller.h"

namespace kestrel {
namespace {

// Times one driving workload on the engine's physics layer and on plain Bullet and prints the two
// side by side. MakeLayout gives both runs the same loops, start poses and trigger places, and
// Decide turns speed, ray result and target into the same pedals and steering, so a change to
// either reaches both. RunOurs and RunBare each build a world, run one untimed frame and time the
// rest. Report stores the fastest run in the map behind Results, which PrintComparison reads once
// the benchmarks are done.
constexpr int kFrames = 3000;
constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265358979f;
// Only cuts the throttle: a car above this speed coasts and does not brake.
constexpr float kTopSpeed = 10.0f;  // m/s
constexpr float kRayLength = 5.0f;
// Shorter than kRayLength, so a hit between 4 and 5 m is found but does not brake.
constexpr float kBrakeDistance = 4.0f;
constexpr float kReachDistance = 8.0f;  // a waypoint closer than this is reached
constexpr float kMaxSteer = 30.0f;      // degrees
constexpr float kWheelRadius = 0.4f;
constexpr float kSuspension = 0.35f;
constexpr float kMass = 1500.0f;
constexpr float kDriveTorque = 1700.0f;  // N·m over the two rear wheels
constexpr float kBrakeTorque = 3000.0f;  // N·m over the four wheels
// Front pair first, left before right. RunOurs assigns its wheels by these indices and RunBare
// takes i < 2 as front, so the order must hold.
const Vector3 kMounts[4] = {
    {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
const float kRayOffsets[3] = {-0.8f, 0.0f, 0.8f};

// Must outlive the run built from it: the drivers keep pointers into loops.
struct Layout {
    std::vector<std::vector<Vector3>> loops;  // 5 loops of 8 waypoints
    struct Start {
        int loop;
        int next;  // waypoint index
        Vector3 position;
        float yaw;  // degrees
    };
    std::vector<Start> cars;
    std::vector<Vector3> triggers;
};

// Angle 0 lies on +z and 90 on +x, the same sense as yaw: radius 30 at 90 degrees gives (30, 0,
// 0).
Vector3 OnCircle(float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {radius * std::sin(a), 0.0f, radius * std::cos(a)};
}

Layout MakeLayout(int cars) {
    Layout l;
    for (int i = 0; i < 5; ++i) {
        // Radii 30, 42, 54, 66 and 78 m.
        const float r = 30.0f + 12.0f * static_cast<float>(i);
        std::vector<Vector3> loop;
        for (int k = 0; k < 8; ++k)
            loop.push_back(OnCircle(r, 45.0f * static_cast<float>(k)));
        l.loops.push_back(loop);
        // Every second gap between waypoints gets a zone at its middle: 22.5, 112.5, 202.5 and
        // 292.5 degrees, four per loop and 20 in all.
        for (int k = 0; k < 8; k += 2) {
            l.triggers.push_back(OnCircle(r, 45.0f * static_cast<float>(k) + 22.5f));
        }
    }
    // Rounded up, so a loop that is only partly filled still divides by at least one: 1 car gives
    // 1, 10 give 2, 200 give 40.
    const int perLoop = (cars + 4) / 5;
    for (int i = 0; i < cars; ++i) {
        // Cars are dealt out to the loops in turn. With 10 cars, car 7 gets loop 2 and slot 1, so
        // it starts at 10 + 360 / 2 = 190 degrees on the 54 m circle and heads for waypoint 5, at
        // 225 degrees.
        const int loop = i % 5;
        const int slot = i / 5;
        const float r = 30.0f + 12.0f * static_cast<float>(loop);
        const float angle = 10.0f + 360.0f * static_cast<float>(slot) / static_cast<float>(perLoop);
        Layout::Start s;
        s.loop = loop;
        // The first waypoint ahead of the car. The modulo wraps past the last one: with 200 cars
        // slot 39 starts at 361 degrees, which gives 8 + 1 = 9 and so waypoint 1.
        s.next = (static_cast<int>(angle / 45.0f) + 1) % 8;
        // One metre up puts the wheel mounts 0.7 m above the ground, just within the 0.75 m of
        // suspension and wheel radius.
        s.position = OnCircle(r, angle) + Vector3(0.0f, 1.0f, 0.0f);
        s.yaw = angle + 90.0f;  // along the loop, towards growing angles
        l.cars.push_back(s);
    }
    return l;
}

/// The per-car decision of one frame, shared by both runs.
struct Decision {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;  // -1..1
};

// Expects the target in the car's own frame, x to the right and z ahead. Steering is the sine of
// the angle to it: a target at x = 3, z = 4 is 5 m away and gives 0.6. One straight behind gives
// 0, as one straight ahead does. A blocked car brakes whatever its speed.
Decision Decide(float speed, bool blocked, Vector3 localTarget) {
    Decision d;
    const float dist = std::sqrt(localTarget.x * localTarget.x + localTarget.z * localTarget.z);
    // The distance check avoids dividing by zero when the car stands on its target.
    d.steer = dist > 1e-3f ? std::clamp(localTarget.x / dist, -1.0f, 1.0f) : 0.0f;
    if (blocked) {
        d.brake = 1.0f;
    } else if (speed < kTopSpeed) {
        d.throttle = 1.0f;
    }
    return d;
}

struct RunResult {
    double microsPerFrame = 0.0;
    int waypoints = 0;
    int triggerEntries = 0;
};

// ---- Ours ------------------------------------------------------------------------------------

/// Counts the entries into its trigger volume.
class EntryCounter : public Behaviour {
    KESTREL_COMPONENT(EntryCounter)
public:
    EntryCounter() = default;
    // Not owned, and used without a null check: it must be set before the first trigger event.
    int* entries = nullptr;
    void OnTriggerEnter(Collider*) override { ++*entries; }
};

/// The per-car work: speed from the wheels' rpm, three rays, steering to the next waypoint.
class BenchDriver : public Behaviour {
    KESTREL_COMPONENT(BenchDriver)
public:
    BenchDriver() = default;
    // loop and reached point into RunOurs' layout and result. Like car, they must be set before
    // the first FixedUpdate.
    const std::vector<Vector3>* loop = nullptr;
    int next = 0;
    int* reached = nullptr;
    Ref<CarController> car;
    Ref<Rigidbody> body;

    void FixedUpdate() override {
        float rpm = 0.0f;
        for (WheelCollider* w : car->Wheels())
            rpm += w->rpm();
        // Mean rpm to rad/s, then times the radius to m/s. A sum of 960 is 240 rpm per wheel, 25.1
        // rad/s and about 10.05 m/s, just over the top speed.
        const float speed = rpm / 4.0f * 2.0f * kPi / 60.0f * kWheelRadius;

        Transform* t = transform();
        const Vector3 pos = t->position();
        const Vector3 fwd = t->forward();
        const Vector3 right = t->right();
        QueryFilter filter;
        // The zones lie on the loops, so rays that hit triggers would make cars brake for them.
        filter.triggers = QueryTriggerInteraction::Ignore;
        filter.ignoreBody = body;
        bool blocked = false;
        for (float side : kRayOffsets) {
            RaycastHit hit;
            // Starts 0.2 m ahead of the chassis front, which is 2 m from the centre.
            const Vector3 origin = pos + fwd * 2.2f + right * side + Vector3(0.0f, 0.3f, 0.0f);
            if (Physics::Raycast(origin, fwd, hit, kRayLength, filter) &&
                hit.distance < kBrakeDistance) {
                // No early exit: all three rays are cast even after a hit, as in the bare run, so
                // both do the same number of queries.
                blocked = true;
            }
        }
        Vector3 target = (*loop)[static_cast<std::size_t>(next)];
        Vector3 flat = target - pos;
        // Waypoints lie at y = 0, so the car's height must not count towards the distance.
        flat.y = 0.0f;
        if (flat.magnitude() < kReachDistance) {
            ++*reached;
            next = (next + 1) % 8;
            // Reads the target again so the car already steers to the new waypoint in this frame.
            // One advance per frame is enough: neighbours on the smallest loop are about 23 m
            // apart, well beyond the 8 m reach.
            target = (*loop)[static_cast<std::size_t>(next)];
        }
        const Decision d = Decide(speed, blocked, t->InverseTransformPoint(target));
        car->externalInput = DriveInput{d.throttle, d.brake, d.steer, 0.0f};
    }
};

// The layout and result are declared before the world, so the pointers its behaviours hold stay
// valid until it is gone; the physics is destroyed before the world.
RunResult RunOurs(int n) {
    const Layout layout = MakeLayout(n);
    RunResult result;
    World world;
    std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {1000.0f, 1.0f, 1000.0f};
    for (const Vector3& p : layout.triggers) {
        GameObject* v = world.CreateGameObject("Zone");
        // Raised by half the box height, so the zone spans y = 0 to 4 and stands on the ground.
        v->transform()->SetPosition(p + Vector3(0.0f, 2.0f, 0.0f));
        auto* box = v->AddComponent<BoxCollider>();
        box->size = {10.0f, 4.0f, 10.0f};
        box->isTrigger = true;
        v->AddComponent<EntryCounter>()->entries = &result.triggerEntries;
    }
    for (const Layout::Start& s : layout.cars) {
        GameObject* go = world.CreateGameObject("Car");
        go->transform()->SetPositionAndRotation(s.position, Quaternion::Euler(0.0f, s.yaw, 0.0f));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = kMass;
        // The collider sits on a child of the body's object; the bare run's compound shape with
        // one child is its counterpart.
        world.CreateGameObject("Chassis", go->transform())->AddComponent<BoxCollider>()->size = {
            2.0f, 1.0f, 4.0f};
        std::vector<WheelCollider*> wheels;
        for (const Vector3& m : kMounts) {
            GameObject* w = world.CreateGameObject("Wheel", go->transform());
            w->transform()->SetLocalPosition(m);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = kWheelRadius;
            wheel->suspensionDistance = kSuspension;
            wheels.push_back(wheel);
        }
        auto* driver = go->AddComponent<BenchDriver>();
        auto* car = go->AddComponent<CarController>();
        car->frontLeftWheel = wheels[0];
        car->frontRightWheel = wheels[1];
        car->rearLeftWheel = wheels[2];
        car->rearRightWheel = wheels[3];
        car->wheelDrive = WheelDrive::Rear;
        // Divides out the controller's own factor, so that kDriveTorque and kBrakeTorque mean
        // torque at the wheels, as they do in the bare run.
        car->engineTorque = kDriveTorque / car->engineToWheel;
        car->brakeTorque = kBrakeTorque / car->brakeToWheel;
        car->maxspeed = 200.0f;  // the driver keeps to 10 m/s
        car->steerAngle = kMaxSteer;
        // Same as steerAngle, so the lock does not depend on speed; the bare run has one fixed
        // lock too.
        car->highSpeedSteerAngle = kMaxSteer;
        // The bare run applies no air drag either.
        car->dragCoefficient = 0.0f;
        car->externalInput = DriveInput{};
        driver->loop = &layout.loops[static_cast<std::size_t>(s.loop)];
        driver->next = s.next;
        driver->reached = &result.waypoints;
        driver->car = car;
        driver->body = rb;
    }
    world.Frame(kDt);  // start-up frame: Awake, Start, first step
    // Drops what the start-up frame counted, so the counts cover the same frames as the time.
    result.waypoints = 0;
    result.triggerEntries = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
        world.Frame(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    result.microsPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames;
    return result;
}

// ---- Bare Bullet ------------------------------------------------------------------------------

RunResult RunBare(int n) {
    const Layout layout = MakeLayout(n);
    RunResult result;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the four objects above, so it must be declared after them and destroyed
    // first.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    // Bullet takes half extents: this is the 1000 x 1 x 1000 m box, its top at y = 0 once the body
    // is placed.
    btBoxShape groundShape(btVector3(500, 0.5f, 500));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);

    btBoxShape zoneShape(btVector3(5, 2, 5));
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    for (const Vector3& p : layout.triggers) {
        auto z = std::make_unique<btCollisionObject>();
        z->setCollisionShape(&zoneShape);
        z->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 2.0f, p.z)));
        // Contacts are still generated for countEntries to read, but they push nothing.
        z->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        // The mask leaves out static objects, so zones form no pairs with the ground.
        world.addCollisionObject(z.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        z->forceActivationState(DISABLE_DEACTIVATION);
        zones.push_back(std::move(z));
    }

    btBoxShape chassisBox(btVector3(1.0f, 0.5f, 2.0f));
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform::getIdentity(), &chassisBox);
    btVector3 inertia;
    // Without a local inertia Bullet would treat the bodies as unable to rotate.
    chassisShape.calculateLocalInertia(kMass, inertia);
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet multiplies these by the chassis mass, so the spring and damper rates are divided by
    // it: 35000 / 1500 is about 23.3 and 4500 / 1500 is 3.
    tuning.m_suspensionStiffness = 35000.0f / kMass;
    tuning.m_suspensionCompression = 4500.0f / kMass;
    tuning.m_suspensionDamping = 4500.0f / kMass;
    // This one is in centimetres: 35.
    tuning.m_maxSuspensionTravelCm = kSuspension * 100.0f;
    tuning.m_frictionSlip = 1.0f;

    // The body is declared first, so it is destroyed after the vehicle that points to it. Moving a
    // Car leaves both at the same address, so the vector may grow while the world holds raw
    // pointers to them.
    struct Car {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        int loop = 0;
        int next = 0;
    };
    std::vector<Car> cars;
    for (const Layout::Start& s : layout.cars) {
        Car c;
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion(btVector3(0, 1, 0), s.yaw * kPi / 180.0f),
                        btVector3(s.position.x, s.position.y, s.position.z));
        info.m_friction = 0.6f;
        c.body = std::make_unique<btRigidBody>(info);
        // A car that stood still for a while would otherwise fall asleep and not react to its
        // engine.
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(c.body.get());
        c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), &raycaster);
        // Right is x, up is y and forward is z, matching the basis columns that drive reads.
        c.vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            const Vector3& m = kMounts[i];
            c.vehicle->addWheel(btVector3(m.x, m.y, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                kSuspension, kWheelRadius, tuning, i < 2);
        }
        world.addVehicle(c.vehicle.get());
        c.loop = s.loop;
        c.next = s.next;
        cars.push_back(std::move(c));
    }

    // Entries: trigger pairs touching after a step that did not touch before.
    std::set<std::pair<const void*, const void*>> inside;
    // Collects the touching pairs after a step and counts those missing from the step before. A
    // car that stays in a zone counts once; one that leaves and comes back counts again.
    auto countEntries = [&] {
        std::set<std::pair<const void*, const void*>> now;
        const int m = dispatcher.getNumManifolds();
        for (int i = 0; i < m; ++i) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = pm->getBody0();
            const btCollisionObject* b = pm->getBody1();
            // Both sides respond to contact, so no zone is involved: a car on the ground or
            // against another car.
            if (a->hasContactResponse() && b->hasContactResponse())
                continue;
            for (int j = 0; j < pm->getNumContacts(); ++j) {
                // A manifold can keep points that are still slightly apart; only touching or
                // overlapping ones count.
                if (pm->getContactPoint(j).getDistance() <= 0.0f) {
                    // Ordered by address, so the pair has the same key if Bullet swaps the two
                    // bodies.
                    now.insert(a < b ? std::make_pair<const void*, const void*>(a, b)
                                     : std::make_pair<const void*, const void*>(b, a));
                    break;
                }
            }
        }
        for (const auto& p : now) {
            if (!inside.count(p))
                ++result.triggerEntries;
        }
        inside = std::move(now);
    };

    // Closest-hit ray that passes through the car's own chassis and the zones, as the QueryFilter
    // does in BenchDriver.
    struct SkipOwn final : btCollisionWorld::ClosestRayResultCallback {
        SkipOwn(const btVector3& from, const btVector3& to, const btCollisionObject* own)
            : ClosestRayResultCallback(from, to), self(own) {}
        const btCollisionObject* self;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse() &&
                   ClosestRayResultCallback::needsCollision(proxy);
        }
    };

    auto drive = [&](Car& c) {
        btRaycastVehicle& v = *c.vehicle;
        float rpm = 0.0f;
        for (int i = 0; i < 4; ++i) {
            // m_deltaRotation is the wheel's turn in radians over the last step. 0.5 rad in 0.02 s
            // is 25 rad/s, or about 239 rpm. The next line turns rpm back into m/s so that the
            // work matches BenchDriver's.
            rpm += v.getWheelInfo(i).m_deltaRotation / kDt * 60.0f / (2.0f * kPi);
        }
        const float speed = rpm / 4.0f * 2.0f * kPi / 60.0f * kWheelRadius;
        const btTransform& t = c.body->getWorldTransform();
        const btVector3 pos = t.getOrigin();
        const btVector3 fwd = t.getBasis().getColumn(2);
        const btVector3 right = t.getBasis().getColumn(0);
        bool blocked = false;
        for (float side : kRayOffsets) {
            const btVector3 from = pos + fwd * 2.2f + right * side + btVector3(0, 0.3f, 0);
            const btVector3 to = from + fwd * kRayLength;
            SkipOwn cb(from, to, c.body.get());
            world.rayTest(from, to, cb);
            // The hit fraction is a share of the 5 m ray: 0.7 means 3.5 m and brakes, 0.9 means
            // 4.5 m and does not.
            if (cb.hasHit() && cb.m_closestHitFraction * kRayLength < kBrakeDistance)
                blocked = true;
        }
        const std::vector<Vector3>& loop = layout.loops[static_cast<std::size_t>(c.loop)];
        Vector3 target = loop[static_cast<std::size_t>(c.next)];
        const float dx = target.x - pos.x();
        const float dz = target.z - pos.z();
        if (std::sqrt(dx * dx + dz * dz) < kReachDistance) {
            ++result.waypoints;
            c.next = (c.next + 1) % 8;
            target = loop[static_cast<std::size_t>(c.next)];
        }
        const btVector3 local = t.invXform(btVector3(target.x, target.y, target.z));
        const Decision d = Decide(speed, blocked, {local.x(), local.y(), local.z()});
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            // Bullet wants a force per wheel: 1700 / 2 / 0.4 = 2125 N on each rear wheel. The
            // values stay set on the wheel, so zeros are written too, to release the throttle or
            // brake.
            v.applyEngineForce(front ? 0.0f : d.throttle * kDriveTorque / 2.0f / kWheelRadius, i);
            // The brake is an impulse per step, hence the kDt: 3000 / 4 / 0.4 = 1875 N, times 0.02
            // s is 37.5 N·s. A different step length needs no other change here.
            v.setBrake(d.brake * kBrakeTorque / 4.0f / kWheelRadius * kDt, i);
            v.setSteeringValue(front ? d.steer * kMaxSteer * kPi / 180.0f : 0.0f, i);
        }
    };

    // All cars decide before the step, so their rays see the same positions. Entries come last,
    // because the step refreshes the manifolds.
    auto frame = [&] {
        for (Car& c : cars)
            drive(c);
        // Zero substeps makes Bullet take one step of exactly kDt, with no time carried over to
        // the next frame.
        world.stepSimulation(kDt, 0, kDt);
        countEntries();
    };
    frame();  // as the start-up frame of ours
    // Only the counts are cleared. The pairs in inside stay, so a car already in a zone is not
    // counted as entering it.
    result.waypoints = 0;
    result.triggerEntries = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
        frame();
    const auto t1 = std::chrono::steady_clock::now();
    result.microsPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames;

    // The world holds raw pointers and outlives the cars and zones, which are declared after it,
    // so they are taken out before they are destroyed. Vehicles go before the bodies they act on.
    for (Car& c : cars) {
        world.removeVehicle(c.vehicle.get());
        world.removeRigidBody(c.body.get());
    }
    for (auto& z : zones)
        world.removeCollisionObject(z.get());
    world.removeRigidBody(&ground);
    return result;
}

// ---- Benchmarks and the comparison -----------------------------------------------------------

std::map<std::pair<int, bool>, RunResult>& Results() {
    static std::map<std::pair<int, bool>, RunResult> results;
    return results;
}

// Each case runs kRuns times and keeps its fastest run: on a busy machine single runs of the
// same work differ by a third.
constexpr int kRuns = 3;

void Report(benchmark::State& state, bool ours) {
    const int n = static_cast<int>(state.range(0));
    RunResult best;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const RunResult r = ours ? RunOurs(n) : RunBare(n);
            // The first run is taken unconditionally, since best starts at 0 microseconds and
            // nothing would beat that. The counts come from the same run as the time.
            if (i == 0 || r.microsPerFrame < best.microsPerFrame)
                best = r;
        }
        // Back to seconds for the whole run: 50 microseconds per frame over 3000 frames is 0.15 s.
        state.SetIterationTime(best.microsPerFrame * kFrames * 1e-6);
    }
    state.counters["us_per_frame"] = best.microsPerFrame;
    state.counters["waypoints"] = best.waypoints;
    state.counters["trigger_entries"] = best.triggerEntries;
    Results()[{n, ours}] = best;
}

void BM_PhysicsOurs(benchmark::State& state) {
    Report(state, true);
}
void BM_PhysicsBareBullet(benchmark::State& state) {
    Report(state, false);
}

// One iteration already holds kRuns full runs. Manual time reports the fastest of them instead of
// the wall time of all, building included.
BENCHMARK(BM_PhysicsOurs)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Uses the same car counts as the case above and the list in PrintComparison; a count missing from
// either place gets no row in the table.
BENCHMARK(BM_PhysicsBareBullet)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintComparison() {
    std::printf("\n%4s  %12s  %12s  %6s  %14s  %14s\n", "N", "ours us/fr", "bare us/fr", "ratio",
                "waypoints o/b", "entries o/b");
    for (int n : {1, 10, 50, 200}) {
        const auto o = Results().find({n, true});
        const auto b = Results().find({n, false});
        // A filter on the command line can leave out one side, and then there is no ratio to
        // print.
        if (o == Results().end() || b == Results().end())
            continue;
        std::printf("%4d  %12.1f  %12.1f  %6.2f  %6d/%-7d  %6d/%-7d\n", n, o->second.microsPerFrame,
                    b->second.microsPerFrame, o->second.microsPerFrame / b->second.microsPerFrame,
                    o->second.waypoints, b->second.waypoints, o->second.triggerEntries,
                    b->second.triggerEntries);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, over both kinds of
    // run.
    std::printf("peak resident memory: %.1f MB (goal: at most 30 MB)\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    // The goals are only printed: missing them does not change the exit code.
    std::printf("goal: ours at most 1.0 x bare Bullet at N = 10, 50 and 200\n");
}

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
    // Set before the benchmarks run, so that echoing log lines does not add to the times.
    kestrel::Debug::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kestrel::PrintComparison();
    return 0;
}
