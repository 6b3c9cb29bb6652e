#pragma once
// Test support for the game's scenes: a world set up as the game host sets it up (physics,
// time rewind, the stand-in ads and their pump, a fake platform, an in-memory store), the
// game's scenes registered, and helpers to find objects by name, press buttons and drive a
// truck with its own controls toward a point.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/support/game_fixture.h"
#include "scenes/scenes.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"
#include "services/analytics/custom_analytics.h"
#include "services/rewind/time_rewind.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::testing {

/// No pedal, handbrake on (the brake pedal would reverse a standing truck).
inline constexpr DriveInput kParked{0.0f, 0.0f, 0.0f, 1.0f};

class ScenesFixture : public GameWorldFixture {
protected:
    ScenesFixture() {
        InputState::Get().Reset();
        RegisterAllScenes();
    }
    ~ScenesFixture() override { InputState::Get().Reset(); }

    /// Runs `frames` frames of `dt` real seconds each, closing the input of each frame first
    /// (keys pressed since the last frame count in the next), as the game host does.
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) {
            InputState::Get().NextFrame(dt);
            world.Frame(dt);
        }
    }

    /// Loads a build index and runs its first frame.
    void Load(int buildIndex) {
        SceneManager::LoadScene(buildIndex);
        Step();
        ASSERT_EQ(SceneManager::activeBuildIndex(), buildIndex);
    }

    /// Runs frames of 1/60 s (the runner's frame time) for `seconds`.
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        Step(frames, 1.0f / 60.0f);
    }

    /// The one object of that name, active or not, or of that path end ("HUD/steering");
    /// fails the test when there is none or more.
    GameObject* Obj(std::string_view name) {
        GameObject* found = nullptr;
        int count = 0;
        const bool isPath = name.find('/') != std::string_view::npos;
        for (GameObject* o : world.AllObjects()) {
            const std::string path = o->transform()->path();
            const bool match =
                isPath ? (path == name || (path.size() > name.size() && path.ends_with(name) &&
                                           path[path.size() - name.size() - 1] == '/'))
                       : o->name == name;
            if (match) {
                found = o;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << "objects named " << name;
        return count == 1 ? found : nullptr;
    }
    bool Active(std::string_view name) {
        GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }

    /// Clicks the button on the object of that name; fails when it cannot be clicked.
    void Press(std::string_view name) { GameTestBase::Press(Obj(name)); }

    /// The screen point at the centre of a UI object; fails when another element covers it
    /// there (the pointer would reach that one instead).
    Vector2 ScreenCentre(std::string_view name) {
        GameObject* o = Obj(name);
        if (!o)
            return {};
        auto* rt = o->GetComponent<RectTransform>();
        EXPECT_NE(rt, nullptr) << name << " is not a UI element";
        if (!rt)
            return {};
        const Vector2 p = rt->ScreenRect().center();
        GameObject* hit = UiRaycast(p);
        bool inside = false;
        for (GameObject* g = hit; g; g = g->parentObject())
            inside = inside || g == o;
        EXPECT_TRUE(inside) << name << " is covered by "
                            << (hit ? hit->transform()->path() : "nothing");
        return p;
    }
    /// A tap with the pointer on a UI object, then one frame.
    void Tap(std::string_view name) {
        const Vector2 p = ScreenCentre(name);
        UiInput::Tap(p);
        Step(1, 1.0f / 60.0f);
    }

    /// Drives `car` toward `target` through its external input (throttle, brake, steering)
    /// until it is within `radius` metres, at about `cruiseKmh`; gives up after `timeout`
    /// seconds. Returns whether it arrived. The input is left at rest (handbrake on) afterwards.
    bool DriveTo(CarController* car, Vector3 target, float radius = 4.0f, float cruiseKmh = 28.0f,
                 float timeout = 60.0f) {
        const int frames = static_cast<int>(timeout * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Transform* t = car->transform();
            Vector3 local = t->InverseTransformPoint(target);
            local.y = 0.0f;
            const float distance = local.magnitude();
            if (distance < radius) {
                car->externalInput = kParked;
                return true;
            }
            const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            DriveInput in;
            in.steer = Mathf::Clamp(angle / 25.0f, -1.0f, 1.0f);
            const float wanted = std::min(cruiseKmh, std::max(8.0f, distance * 1.5f)) *
                                 (1.0f - 0.5f * std::min(1.0f, std::fabs(angle) / 45.0f));
            if (car->speed < wanted)
                in.throttle = 1.0f;
            else if (car->speed > wanted + 4.0f)
                in.brake = 0.5f;
            car->externalInput = in;
            Step(1, 1.0f / 60.0f);
        }
        car->externalInput = kParked;
        return false;
    }
};

}  // namespace kestrel::testing
