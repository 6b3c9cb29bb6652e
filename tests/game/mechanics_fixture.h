#pragma once
// A world with physics for the arm, sand and hand-over tests, running inside a scene of a
// chosen build index (the classes behave per build index). Objects are built in the scene's
// builder; volumes are real box triggers, vehicles tagged boxes with a rigid body.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "levels_fixture.h"

class MechanicsFixture : public LevelsFixture {
protected:
    /// Loads a scene at `buildIndex` whose builder runs `build`, and runs its first frame.
    void InScene(int buildIndex, std::function<void(kestrel::World&)> build) {
        kestrel::SceneManager::Register(buildIndex, "Scene" + std::to_string(buildIndex),
                                        std::move(build));
        kestrel::SceneManager::LoadScene(buildIndex);
        Step();
        ASSERT_EQ(kestrel::SceneManager::activeBuildIndex(), buildIndex);
    }

    /// An object in the scene being built.
    static kestrel::GameObject* Make(kestrel::World& w, std::string name,
                                     kestrel::GameObject* parent = nullptr, bool active = true) {
        kestrel::GameObject* go =
            w.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->SetActive(active);
        return go;
    }
    /// A box trigger of `size` at `position`, tagged `tag`.
    static kestrel::GameObject* MakeVolume(kestrel::World& w, std::string name, std::string tag,
                                           kestrel::Vector3 position,
                                           kestrel::Vector3 size = {4, 4, 4}, bool active = true) {
        kestrel::GameObject* go = Make(w, std::move(name));
        go->tag = std::move(tag);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<kestrel::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        go->SetActive(active);
        return go;
    }
    /// A moving sensor volume: a small trigger with a kinematic body.
    static kestrel::GameObject* MakeSensor(kestrel::World& w, std::string name,
                                           kestrel::GameObject* parent) {
        kestrel::GameObject* go = Make(w, std::move(name), parent);
        auto* box = go->AddComponent<kestrel::BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        auto* body = go->AddComponent<kestrel::Rigidbody>();
        body->useGravity = false;
        body->SetKinematic(true);
        return go;
    }
    /// A tagged 1 m box body without gravity at `position`.
    static kestrel::GameObject* MakeVehicle(kestrel::World& w, std::string name, std::string tag,
                                            kestrel::Vector3 position = kAway) {
        kestrel::GameObject* go = Make(w, std::move(name));
        go->tag = std::move(tag);
        go->transform()->SetPosition(position);
        go->AddComponent<kestrel::BoxCollider>();
        go->AddComponent<kestrel::Rigidbody>()->useGravity = false;
        return go;
    }
    static bool Frozen(kestrel::GameObject* vehicle) {
        return vehicle->GetComponent<kestrel::Rigidbody>()->constraints ==
               kestrel::RigidbodyConstraints::FreezeAll;
    }
};
