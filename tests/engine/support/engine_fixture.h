#pragma once
/// Test support for engine and game tests: a fixture owning a fresh World, a Recorder
/// behaviour that writes "Label.Hook" lines to a shared log, and frame stepping helpers.
///
///     TEST_F(EngineFixture, Example) {
///         GameObject* go = Create("A");
///         AddRecorder(go);
///         Step();                       // one frame of 0.02 s
///         EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "A.Start", ...}));
///     }

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace kestrel::testing {

using Lines = std::vector<std::string>;

/// A behaviour that records its hooks as "Label.Hook" (label defaults to the object's name)
/// and runs an optional action after recording, to change the world from inside a hook.
class Recorder : public Behaviour {
    KESTREL_COMPONENT(Recorder)
public:
    Recorder() = default;
    Recorder(const Recorder&) = default;

    Lines* log = nullptr;
    std::string label;
    /// Called after each recorded hook with the hook's name ("Update", "Ping", ...).
    std::function<void(Recorder&, std::string_view hook)> action;
    /// FixedUpdate/Update/LateUpdate are recorded only when set (the default).
    bool recordFrameHooks = true;

    // Reflected state for reference-remapping and field tests.
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<Ref<GameObject>> targets;
    int counter = 0;
    float speed = 1.5f;
    std::string text = "hello";

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { RecordFrame("FixedUpdate"); }
    void Update() override { RecordFrame("Update"); }
    void LateUpdate() override { RecordFrame("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }

    /// Reflected methods for Invoke / SendMessage.
    void Ping() { Record("Ping"); }
    void Pong() { Record("Pong"); }
    void Count() {
        ++counter;
        Record("Count");
    }
    void SetCounter(int v) {
        counter = v;
        Record("SetCounter");
    }

    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(target);
        KESTREL_FIELD(peer);
        KESTREL_FIELD(targets);
        KESTREL_FIELD(counter);
        KESTREL_FIELD(speed);
        KESTREL_FIELD(text);
        KESTREL_METHOD(Ping);
        KESTREL_METHOD(Pong);
        KESTREL_METHOD(Count);
        KESTREL_METHOD_ARG(SetCounter, int);
    }

    std::string Label() const { return label.empty() ? gameObject()->name : label; }

private:
    void Record(std::string_view hook) {
        if (log)
            log->push_back(Label() + "." + std::string(hook));
        if (action)
            action(*this, hook);
    }
    void RecordFrame(std::string_view hook) {
        if (recordFrameHooks) {
            Record(hook);
        } else if (action) {
            action(*this, hook);
        }
    }
};

/// A plain (non-behaviour) component that records its engine hooks.
class EngineHookRecorder : public Component {
    KESTREL_COMPONENT(EngineHookRecorder)
public:
    EngineHookRecorder() = default;
    EngineHookRecorder(const EngineHookRecorder&) = default;
    Lines* log = nullptr;
    int transformChanges = 0;
    void OnEngineEnable() override { Record("OnEngineEnable"); }
    void OnEngineDisable() override { Record("OnEngineDisable"); }
    void OnEngineDestroy() override { Record("OnEngineDestroy"); }
    void OnTransformChanged() override { ++transformChanges; }

private:
    void Record(std::string_view hook) {
        if (log)
            log->push_back(name() + "." + std::string(hook));
    }
};

/// Header-only so that every test folder can use it.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
        SceneManager::UnregisterAll();
    }
    ~EngineFixture() override {
        world.Clear();
        SceneManager::UnregisterAll();
    }

    /// A new active object (optionally under a parent).
    GameObject* Create(std::string name, GameObject* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    }
    /// A Recorder writing to `log`; frame hooks recorded unless `frameHooks` is false.
    Recorder* AddRecorder(GameObject* go, std::string label = {}, bool frameHooks = true) {
        auto r = std::make_unique<Recorder>();
        r->log = &log;
        r->label = std::move(label);
        r->recordFrameHooks = frameHooks;
        return static_cast<Recorder*>(go->AddComponentInstance(std::move(r)));
    }
    /// Runs `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
    /// The recorded lines since the last call, then clears them.
    Lines TakeLog() {
        Lines out;
        out.swap(log);
        return out;
    }
    /// Recorded lines containing `needle`, in order (clears nothing).
    Lines Filter(std::string_view needle) const {
        Lines out;
        for (const std::string& l : log) {
            if (l.find(needle) != std::string::npos)
                out.push_back(l);
        }
        return out;
    }

    Lines log;  // declared before the world: removal hooks still write into it
    World world;
};

}  // namespace kestrel::testing
