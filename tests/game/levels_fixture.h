#pragma once
// A world with physics and the rewind facility for the goal and trigger tests: trigger volumes
// are real box triggers, vehicles are tagged boxes with a rigid body, moved in and out by
// setting their pose.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/support/engine_fixture.h"
#include "services/rewind/time_rewind.h"

/// Sets one reflected reference field, found by its name.
class RefFieldSetter : public kestrel::Reflector {
public:
    RefFieldSetter(std::string_view name, kestrel::Object* target) : name_(name), target_(target) {}
    void Field(std::string_view name, kestrel::FieldPtr ptr) override {
        if (name != name_)
            return;
        if (auto* ref = std::get_if<kestrel::RefBase*>(&ptr)) {
            (*ref)->reset(target_);
            found_ = true;
        }
    }
    bool found() const { return found_; }

private:
    std::string_view name_;
    kestrel::Object* target_;
    bool found_ = false;
};

class LevelsFixture : public kestrel::testing::EngineFixture {
protected:
    LevelsFixture()
        : physics(kestrel::PhysicsWorld::Install(world)),
          rewind(kestrel::TimeRewind::Install(world)) {
        kestrel::Time::SetTimeScale(1.0f);
    }
    ~LevelsFixture() override {
        world.Clear();
        rewind.reset();
        physics.reset();
    }

    /// An object with a 4 m box trigger at `position`.
    kestrel::GameObject* CreateVolume(std::string name, kestrel::Vector3 position = {0, 0, 0}) {
        kestrel::GameObject* go = Create(std::move(name));
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<kestrel::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        return go;
    }
    /// A tagged 1 m box body without gravity, parked far from every volume.
    kestrel::GameObject* CreateVehicle(std::string tag) {
        kestrel::GameObject* go = Create("Vehicle " + tag);
        go->tag = std::move(tag);
        go->transform()->SetPosition(kAway);
        go->AddComponent<kestrel::BoxCollider>();
        go->AddComponent<kestrel::Rigidbody>()->useGravity = false;
        return go;
    }
    /// An active UI object standing for a button, a panel or a hint.
    kestrel::GameObject* CreateShown(std::string name) { return Create(std::move(name)); }

    /// Sets a reference field of `component` by name; fails the test when there is none.
    static void SetRef(kestrel::Component& component, std::string_view field,
                       kestrel::Object* target) {
        RefFieldSetter setter(field, target);
        component.Reflect(setter);
        EXPECT_TRUE(setter.found()) << component.TypeName() << " has no field " << field;
    }

    void DriveIn(kestrel::GameObject* vehicle, kestrel::Vector3 at = {0, 0, 0}) {
        vehicle->transform()->SetPosition(at);
        Step(2);
    }
    void DriveOut(kestrel::GameObject* vehicle) {
        vehicle->transform()->SetPosition(kAway);
        Step(2);
    }

    static constexpr kestrel::Vector3 kAway{50, 0, 0};

    std::unique_ptr<kestrel::PhysicsWorld> physics;
    std::unique_ptr<kestrel::TimeRewind> rewind;
};
