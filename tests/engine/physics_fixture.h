#pragma once
/// Test support for physics tests: a World with a physics world installed, object builders and
/// a logging trigger listener.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "support/engine_fixture.h"

namespace kestrel::testing {

/// Logs every trigger and collision callback as "Label.Hook(otherObjectName)".
class TriggerLog : public Behaviour {
    KESTREL_COMPONENT(TriggerLog)
public:
    TriggerLog() = default;
    TriggerLog(const TriggerLog&) = default;

    Lines* log = nullptr;
    std::string label;
    /// The last collision received.
    Collision lastCollision;

    void OnTriggerEnter(Collider* other) override { Record("Enter", other); }
    void OnTriggerStay(Collider* other) override { Record("Stay", other); }
    void OnTriggerExit(Collider* other) override { Record("Exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Record("Collision", c.collider);
    }

private:
    void Record(const char* hook, Collider* other) {
        if (log) {
            log->push_back((label.empty() ? gameObject()->name : label) + "." + hook + "(" +
                           other->gameObject()->name + ")");
        }
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);

    /// A static ground box whose top is at y = 0.
    GameObject* Ground(Vector3 size = {200.0f, 1.0f, 200.0f}) {
        GameObject* g = Create("Ground");
        g->transform()->SetPosition({0.0f, -size.y * 0.5f, 0.0f});
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    /// A dynamic box body.
    Rigidbody* Box(std::string name, Vector3 position, Vector3 size = Vector3::one(),
                   float mass = 1.0f) {
        GameObject* go = Create(std::move(name));
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->size = size;
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    /// A trigger box volume without a body.
    GameObject* Volume(std::string name, Vector3 position, Vector3 size) {
        GameObject* go = Create(std::move(name));
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return go;
    }
    TriggerLog* Listen(GameObject* go, std::string label = {}) {
        auto* t = go->AddComponent<TriggerLog>();
        t->log = &log;
        t->label = std::move(label);
        return t;
    }
    /// Fixed steps of 0.02 s (one per frame).
    void Steps(int n) { Step(n, 0.02f); }
};

}  // namespace kestrel::testing
