#pragma once
// Shared test support for the game's fixtures (menu, mission and scenes):
//  - GameTestBase: an EngineFixture with the helpers every game test uses (press a button,
//    read or write a reflected field, build objects and buttons wired by method name, register
//    a marker scene, run frames for some seconds);
//  - GameWorldFixture: a world set up as the game host sets it up for a mission (physics, time
//    rewind, the stand-in ads and their pump, a fake platform, an in-memory store), reset
//    around each test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/support/engine_fixture.h"
#include "engine/ui/button.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"
#include "services/analytics/custom_analytics.h"
#include "services/rewind/time_rewind.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::testing {

class GameTestBase : public EngineFixture {
protected:
    /// Clicks a button object (its Button component); fails the test when it cannot be clicked.
    void Press(const Ref<GameObject>& button) {
        ASSERT_TRUE(button) << "no such button";
        Button* b = button->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << button->name << " has no Button";
        EXPECT_TRUE(b->Click()) << button->name
                                << " could not be clicked (inactive or not interactable)";
    }

    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    /// A reflected field of a component (private ones included).
    template <class T>
    static T FieldOf(Component& c, std::string_view name) {
        std::optional<FieldPtr> f = FindField(c, name);
        EXPECT_TRUE(f.has_value()) << "no field " << name;
        if (!f)
            return T{};
        T** p = std::get_if<T*>(&*f);
        EXPECT_NE(p, nullptr) << name << " has another type";
        return p ? **p : T{};
    }
    template <class T>
    static void SetFieldOf(Component& c, std::string_view name, T value) {
        std::optional<FieldPtr> f = FindField(c, name);
        ASSERT_TRUE(f.has_value()) << "no field " << name;
        T** p = std::get_if<T*>(&*f);
        ASSERT_NE(p, nullptr) << name << " has another type";
        **p = value;
    }

    static GameObject* Make(World& w, std::string name, GameObject* parent = nullptr,
                            bool active = true) {
        GameObject* go =
            w.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->SetActive(active);
        return go;
    }
    /// An object with a Button calling `method` on `target` by name, as a scene builder wires it.
    static GameObject* MakeButton(World& w, std::string name, GameObject* parent, Object* target,
                                  std::string method, bool active = true) {
        GameObject* go = Make(w, std::move(name), parent, active);
        go->AddComponent<Button>()->onClick.AddPersistentListener(
            PersistentCall(target, std::move(method)));
        return go;
    }

    /// Registers a scene with one object named `name`, to observe loads.
    static void RegisterMarker(int buildIndex, std::string name) {
        SceneManager::Register(buildIndex, name, [name](World& w) { w.CreateGameObject(name); });
    }

    /// Runs frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
};

class GameWorldFixture : public GameTestBase {
protected:
    GameWorldFixture()
        : platform(InstallFakePlatform()),
          ads(Ads::InstallStandIn()),
          pump(AdServicePump::Install(world)),
          physics(PhysicsWorld::Install(world)),
          rewind(TimeRewind::Install(world)) {
        PlayerPrefs::OpenInMemory();
        Time::SetTimeScale(1.0f);
        AudioListener::ResetGlobals();
        AudioLog::Clear();
        VehicleSettings::Reset();
        CustomAnalytics::Clear();
        // Interstitials back to back: the frequency cap has its own tests.
        StandInAdTimings timings = ads.timings();
        timings.interstitialIntervalSeconds = 0.0f;
        ads.SetTimings(timings);
    }
    ~GameWorldFixture() override {
        world.Clear();
        rewind.reset();
        physics.reset();
        pump.reset();
        Ads::Set(nullptr);
        Platform::Set(nullptr);
        PlayerPrefs::OpenInMemory();
        Time::SetTimeScale(1.0f);
        AudioListener::ResetGlobals();
        VehicleSettings::Reset();
        CustomAnalytics::Clear();
    }

    FakePlatform& platform;
    StandInAdService& ads;
    std::unique_ptr<AdServicePump> pump;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TimeRewind> rewind;
};

}  // namespace kestrel::testing
