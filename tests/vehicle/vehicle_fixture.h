#pragma once
/// Test support for the vehicle package: a world with physics, ground pieces and a truck built
/// the way the scenes build one (box chassis on four wheel colliders, rear models included).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/support/engine_fixture.h"
#include "vehicle/car_controller.h"
#include "vehicle/tracked_controller.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::testing {

/// The garage's upgrade numbers of one level (engine, brake, exhaust at the same level).
struct UpgradeLevel {
    int level;
    float engineTorque;
    float brakeTorque;
    float maxspeed;
};
inline UpgradeLevel Upgrade(int level) {
    static constexpr float kEngine[12] = {10000, 14000, 16000, 18000, 20000, 22000,
                                          24000, 26000, 28000, 32000, 34000, 36000};
    return {level, kEngine[level], 20000.0f + 5000.0f * level, 50.0f + 10.0f * level};
}

class VehicleFixture : public EngineFixture {
protected:
    VehicleFixture() {
        VehicleSettings::Reset();
        physics = PhysicsWorld::Install(world);
    }
    ~VehicleFixture() override {
        world.Clear();
        physics.reset();
        VehicleSettings::Reset();
    }

    /// A static box whose top face is at y = 0 (before `rotation`, about its own centre).
    GameObject* Ground(Vector3 size = {1000, 1, 1000}) {
        GameObject* g = Create("Ground");
        g->transform()->SetPosition({0, -size.y * 0.5f, 0});
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }

    /// A static slab of `length` along its z, rising by `degrees` toward +z, whose top face
    /// starts at `start` (the low end).
    GameObject* Ramp(float degrees, Vector3 start, float length = 60.0f, float width = 20.0f) {
        GameObject* g = Create("Ramp");
        const Quaternion q = Quaternion::AngleAxis(-degrees, Vector3::right());
        g->transform()->SetPositionAndRotation(start - q * Vector3(0, 0.5f, -length * 0.5f), q);
        g->AddComponent<BoxCollider>()->size = {width, 1, length};
        return g;
    }

    static WheelCollider* AddWheel(GameObject* body, const char* name, Vector3 local, float radius,
                                   float suspension, float spring, float damper) {
        GameObject* w = body->world().CreateGameObject(name, body->transform());
        w->transform()->SetLocalPosition(local);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = radius;
        wc->suspensionDistance = suspension;
        wc->suspensionSpring.spring = spring;
        wc->suspensionSpring.damper = damper;
        return wc;
    }

    /// A 2500 kg truck (2.4 × 1 × 6 m box), wheels of 0.5 m on 0.3 m travel, standing at
    /// `position` facing `rotation` * forward; driven by externalInput (all zero).
    CarController* Truck(Vector3 position = {0, 0.75f, 0},
                         Quaternion rotation = Quaternion::identity()) {
        GameObject* t = Create("Truck");
        t->transform()->SetPositionAndRotation(position, rotation);
        auto* rb = t->AddComponent<Rigidbody>();
        rb->mass = 2500.0f;
        auto* box = t->AddComponent<BoxCollider>();
        box->size = {2.4f, 1.0f, 6.0f};
        box->center = {0, 0.6f, 0};
        const float k = 70000.0f, d = 7000.0f;
        auto* car = t->AddComponent<CarController>();
        car->frontLeftWheel = AddWheel(t, "FL", {-1.1f, 0, 2.0f}, 0.5f, 0.3f, k, d);
        car->frontRightWheel = AddWheel(t, "FR", {1.1f, 0, 2.0f}, 0.5f, 0.3f, k, d);
        car->rearLeftWheel = AddWheel(t, "RL", {-1.1f, 0, -2.0f}, 0.5f, 0.3f, k, d);
        car->rearRightWheel = AddWheel(t, "RR", {1.1f, 0, -2.0f}, 0.5f, 0.3f, k, d);
        car->frontLeftWheelModel = Create("FLModel", t)->transform();
        car->frontRightWheelModel = Create("FRModel", t)->transform();
        car->rearLeftWheelModel = Create("RLModel", t)->transform();
        car->rearRightWheelModel = Create("RRModel", t)->transform();
        car->externalInput = DriveInput{};
        return car;
    }

    /// A 6000 kg tracked machine (3 × 1.5 × 4.5 m), four wheels of 0.4 m per side.
    TrackedController* Tracked(Vector3 position = {0, 0.65f, 0},
                               Quaternion rotation = Quaternion::identity()) {
        GameObject* t = Create("Dozer");
        t->transform()->SetPositionAndRotation(position, rotation);
        auto* rb = t->AddComponent<Rigidbody>();
        rb->mass = 6000.0f;
        auto* box = t->AddComponent<BoxCollider>();
        box->size = {3.0f, 1.5f, 4.5f};
        box->center = {0, 0.9f, 0};
        auto* tc = t->AddComponent<TrackedController>();
        const float k = 120000.0f, d = 12000.0f;
        for (int i = 0; i < 4; ++i) {
            const float z = -1.8f + 1.2f * static_cast<float>(i);
            tc->leftWheels.push_back(AddWheel(t, "L", {-1.3f, 0, z}, 0.4f, 0.25f, k, d));
            tc->rightWheels.push_back(AddWheel(t, "R", {1.3f, 0, z}, 0.4f, 0.25f, k, d));
        }
        tc->engineTorque = 60000.0f;
        tc->brakeTorque = 60000.0f;
        tc->externalInput = DriveInput{};
        return tc;
    }

    /// One physics step (one frame of 0.02 s).
    void Steps(int n) { Step(n, 0.02f); }

    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace kestrel::testing
