/*
 * Builds a small mission scene in code and gives tests handles to its parts. Registering stores a
 * builder in SceneManager; loading that build index runs it, and it creates the objects, hands
 * most of them to the manager components' fields and keeps the same objects in `scene`. A test
 * then presses buttons, which reach the managers by method name, and reads the outcome from the
 * objects or from reflected fields. Registration must come before loading, and loading before any
 * use of `scene`. Each load replaces `scene`, so handles copied earlier belong to the previous
 * build.
 */
#pragma once
// A game test fixture: a World with physics and time rewind installed, a fake platform, an
// in-memory progress store, the stand-in ad service pumped every frame, and a minimal mission
// scene holding every object the mission manager expects, wired as a scene builder would wire
// it (buttons call the manager by method name).
//
//     TEST_F(MissionFixture, Example) {
//         StartMission(5);                 // registers build index 5, loads it, first frame
//         Press(scene.PauseBtn);
//         StepSeconds(1.0f);
//         EXPECT_EQ(kestrel::Time::timeScale(), 0.0f);
//     }

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/levels/Level10Clear.h"
#include "game/levels/Level11Clear.h"
#include "game/levels/Level12Clear.h"
#include "game/levels/Level13Clear.h"
#include "game/levels/Level14Clear.h"
#include "game/levels/Level15Clear.h"
#include "game/levels/Level16Clear.h"
#include "game/levels/Level17Clear.h"
#include "game/levels/Level18Clear.h"
#include "game/levels/Level19Clear.h"
#include "game/levels/Level3Clear.h"
#include "game/levels/Level4Clear.h"
#include "game/levels/Level5Clear.h"
#include "game/levels/Level6Clear.h"
#include "game/levels/Level7Clear.h"
#include "game/levels/Level8Clear.h"
#include "game/levels/Level9Clear.h"
#include "game/levels/RescueLevel1Clear.h"
#include "game/levels/RescueLevel2LevelClear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mission/ControlsInStart.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/MyGameManager.h"
#include "game/mission/PlayerPrefManager.h"
#include "game/support/game_fixture.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"
#include "services/analytics/custom_analytics.h"
#include "services/rewind/time_rewind.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::testing {

// The options are copied into the registered builder, so a restart of the mission rebuilds the
// scene with the same choices. Changing an options object after registering has no effect on it.
struct MissionSceneOptions {
    /// The mission's time allowance (GameManagerzz::CarBustedtimer).
    float timeAllowance = 120.0f;
    // With one of these three switched off, neither the manager's field nor the handle in
    // MissionScene is set, which lets a test run the manager without that object.
    bool cameraChangeBtn = true;
    bool loadingPanel = true;
    bool carTimer = true;
    /// The ad caller and the banner holder.
    bool ads = true;
    /// A MobileButtons component without controls of its own, disabled at first.
    bool mobileButtons = false;
    /// A first-run controls panel (ControlsInStart).
    bool controlsPanel = false;
    /// Truck models under MyGameManager::truck (all inactive at first).
    int truckModels = 5;
};

/// The objects of the mission scene, refilled on every (re)load.
struct MissionScene {
    // The manager and MyGameManager are set on every build. The other four depend on options:
    // `ads` for the ad caller and the banner holder, `controlsPanel` for ControlsInStart,
    // `mobileButtons` for MobileButtons.
    Ref<GameManagerzz> manager;
    Ref<MyGameManager> my;
    Ref<ControlsInStart> controlsInStart;
    Ref<AdsCallerManager> adCaller;
    Ref<RectangleBannerAd_aa> bannerHolder;
    Ref<MobileButtons> mobileButtons;

    // Each of these is the very object stored in the manager, under the same field name except for
    // the three dialogues, whose manager fields end in _English.
    Ref<GameObject> PauseBtn, CameraChangeBtn, Gas, Brake, Handbrake, Left, Right, steering,
        joyStick, BustedText, PauseDialogue, CompleteDialogue, FailDialogue, RewindClickBtn,
        RewardAdDialogue, Rate_Us_Panel, CarTimer, LoadingPanel;
    // Buttons inside the dialogues.
    Ref<GameObject> ResumeBtn, PauseRestartBtn, PauseMenuBtn, NextBtn, CompleteRestartBtn,
        CompleteMenuBtn, FailRestartBtn, FailMenuBtn, YesBtn, NoBtn;
    // The pause dialogue's scheme buttons, by code (0 wheel, 1 arrows, 2 tilt, 3 joystick,
    // 4 keyboard).
    Ref<GameObject> SchemeBtn[5];
    // The completion dialogue's named parts.
    Ref<Text> RealReward, BonusReward, TotalReward;
    // A star is shown or hidden through its Image component: the objects are active from the start
    // and the images disabled, so a test has to look at the component's enabled state and not at
    // the object.
    Ref<Image> Star1, Star2, Star3;
    std::vector<Ref<GameObject>> trucks;
    // The first-run panel.
    Ref<GameObject> controlsPanelObj;
    // Same codes as SchemeBtn, but these belong to the first-run panel and are set only with the
    // `controlsPanel` option.
    Ref<GameObject> PanelSchemeBtn[5];
    Ref<GameObject> PanelOkBtn;

    /// The seven on-screen driving controls.
    std::vector<Ref<GameObject>> Controls() const {
        // Returns copies of the current handles, so call it again after a reload instead of
        // keeping the vector.
        return {Gas, Brake, Handbrake, Left, Right, steering, joyStick};
    }
};

/// The nineteen goal flags the mission manager polls, in its polling order.
inline std::vector<bool*> AllObjectiveFlags() {
    // The flags are static members, so a scene reload does not reset them by itself. An index here
    // is not a level number: 0 and 1 are the rescue levels, and Level4Clear comes before
    // Level3Clear, so index 2 is level 4 and index 3 is level 3.
    return {&RescueLevel1Clear::LevelClear, &RescueLevel2LevelClear::LevelClear,
            &Level4Clear::LevelClear,       &Level3Clear::LevelClear,
            &Level5Clear::LevelClear,       &Level6Clear::LevelClear,
            &Level7Clear::LevelClear,       &Level8Clear::LevelClear,
            &Level9Clear::LevelClear,       &Level10Clear::LevelClear,
            &Level11Clear::LevelClear,      &Level12Clear::LevelClear,
            &Level13Clear::LevelClear,      &Level14Clear::LevelClear,
            &Level15Clear::LevelClear,      &Level16Clear::LevelClear,
            &Level17Clear::LevelClear,      &Level18Clear::LevelClear,
            &Level19Clear::LevelClear};
}

// Three different sprites let a test tell apart a scheme button marked as chosen, one marked as
// not chosen, and one whose image was left as the builder made it.
inline const Sprite kChosen = Sprite::Solid("Chosen");
inline const Sprite kNotChosen = Sprite::Solid("NotChosen");
inline const Sprite kSceneLook = Sprite::Solid("AsAuthored");

// The registered builder captures this fixture and writes into its `scene`, so a mission
// registered here may only be loaded while the fixture is alive.
class MissionFixture : public GameWorldFixture {
protected:
    /// Registers the mission scene under `buildIndex`.
    void RegisterMission(int buildIndex, MissionSceneOptions options = {}) {
        SceneManager::Register(buildIndex, "Mission" + std::to_string(buildIndex),
                               [this, options](World& w) { BuildMission(w, options); });
    }
    /// Registers, loads and runs the first frame of the mission at `buildIndex`.
    void StartMission(int buildIndex, MissionSceneOptions options = {}) {
        // The frame is run before the checks, so a test starts from a mission that has had its
        // first update. A failed ASSERT returns from this helper only; the calling test carries on
        // unless it checks for a fatal failure itself.
        RegisterMission(buildIndex, options);
        SceneManager::LoadScene(buildIndex);
        Step();
        ASSERT_EQ(SceneManager::activeBuildIndex(), buildIndex);
        ASSERT_TRUE(scene.manager);
    }

    // Both helpers look the field up by its name as text, so renaming the field in the manager is
    // not caught by the compiler but fails here at run time. They dereference the manager, so a
    // mission must have been loaded.
    int RewindCounter() { return FieldOf<int>(*scene.manager, "RewindCounter"); }
    bool IsAlreadyPaused() { return FieldOf<bool>(*scene.manager, "IsAlreadyPaused"); }

    // Counts start afresh in each test, because GameWorldFixture clears the analytics when it is
    // set up and again when it is torn down.
    static std::size_t Events(std::string_view name) { return CustomAnalytics::Count(name); }

    MissionScene scene;

private:
    void BuildMission(World& w, const MissionSceneOptions& o) {
        // Starting from an empty struct drops the handles of the previous build. Without it,
        // optional handles would survive a reload, and `trucks`, which is only appended to, would
        // hold ten entries after a second load with five models.
        scene = MissionScene{};
        GameObject* canvas = Make(w, "Canvas");

        // The manager is created before the interface because the buttons below need it as the
        // target of their calls.
        GameObject* gmObj = Make(w, "GameManager");
        auto* gm = gmObj->AddComponent<GameManagerzz>();
        auto* src = gmObj->AddComponent<AudioSource>();
        src->playOnAwake = false;
        gm->btn_click = AudioClip("btn_click", 0.1f);
        gm->CarBustedtimer = o.timeAllowance;
        scene.manager = gm;

        // Driving controls start hidden so that what the manager shows is visible.
        scene.Gas = gm->Gas = Make(w, "Gas", canvas, false);
        scene.Brake = gm->Brake = Make(w, "Brake", canvas, false);
        scene.Handbrake = gm->Handbrake = Make(w, "Handbrake", canvas, false);
        scene.Left = gm->Left = Make(w, "Left", canvas, false);
        scene.Right = gm->Right = Make(w, "Right", canvas, false);
        scene.steering = gm->steering = Make(w, "SteeringWheel", canvas, false);
        scene.joyStick = gm->joyStick = Make(w, "Joystick", canvas, false);

        // Starts inactive like the driving controls, so Press works on it only after something has
        // shown it.
        scene.PauseBtn = gm->PauseBtn = MakeButton(w, "PauseBtn", canvas, gm, "PauseClick", false);
        if (o.cameraChangeBtn)
            scene.CameraChangeBtn = gm->CameraChangeBtn = Make(w, "CameraChangeBtn", canvas, false);
        // The text, the timer and the loading panel start active, the reverse of the controls
        // above, so that hiding them is what a test can observe.
        scene.BustedText = gm->BustedText = Make(w, "BustedText", canvas, true);
        if (o.carTimer)
            scene.CarTimer = gm->CarTimer = Make(w, "CarTimer", canvas, true);
        if (o.loadingPanel)
            scene.LoadingPanel = gm->LoadingPanel = Make(w, "LoadingPanel", canvas, true);

        // Pause dialogue with its scheme chooser.
        GameObject* pause = Make(w, "PauseDialogue", canvas, false);
        scene.PauseDialogue = gm->PauseDialogue_English = pause;
        // The buttons are active in their own right under an inactive parent, so showing the
        // dialogue is enough to show them.
        scene.ResumeBtn = MakeButton(w, "ResumeBtn", pause, gm, "Resume");
        scene.PauseRestartBtn = MakeButton(w, "PauseRestartBtn", pause, gm, "RestartLevel");
        scene.PauseMenuBtn = MakeButton(w, "PauseMenuBtn", pause, gm, "MainMenu");

        GameObject* myObj = Make(w, "MyGameManager");
        auto* my = myObj->AddComponent<MyGameManager>();
        scene.my = my;
        my->selectorImage = kChosen;
        my->normalImage = kNotChosen;
        const char* schemeNames[5] = {"SteeringBtn", "ArrowBtn", "TiltBtn", "JoystickBtn",
                                      "KeyboardBtn"};
        const char* clickHandlers[5] = {"SteeringControlSelect", "TouchControlSelect",
                                        "TiltControlSelect", "", ""};
        // Pointers to the image fields, in order of scheme code, let one loop fill five separate
        // fields. This order must match the two name tables above and the number passed to
        // SetControls: code 2, for example, is TiltBtn, my->tilt and SetControls(2).
        Ref<Image>* images[5] = {&my->steering, &my->arrow, &my->tilt, &my->joyStick,
                                 &my->Keyboard};
        for (int c = 0; c < 5; ++c) {
            GameObject* btn = Make(w, schemeNames[c], pause);
            auto* b = btn->AddComponent<Button>();
            b->onClick.AddPersistentListener(PersistentCall::WithInt(my, "SetControls", c));
            // A scheme button can have two listeners: SetControls on MyGameManager and a handler
            // on the mission manager. A table entry without a name gets the first one only.
            if (*clickHandlers[c])
                b->onClick.AddPersistentListener(PersistentCall(gm, clickHandlers[c]));
            auto* img = btn->AddComponent<Image>();
            img->sprite = kSceneLook;
            *images[c] = img;
            scene.SchemeBtn[c] = btn;
        }
        // The models are root objects, not part of the canvas, and go into both lists in the same
        // order, so index t means the same model in `my->truck` and in `scene.trucks`.
        for (int t = 0; t < o.truckModels; ++t) {
            GameObject* model = Make(w, "TruckModel" + std::to_string(t), nullptr, false);
            my->truck.emplace_back(model);
            scene.trucks.emplace_back(model);
        }
        if (o.mobileButtons) {
            GameObject* mb = Make(w, "MobileControls");
            auto* buttons = mb->AddComponent<MobileButtons>();
            buttons->SetEnabled(false);
            scene.mobileButtons = buttons;
        }

        // Completion dialogue and its named parts.
        GameObject* complete = Make(w, "LevelCompleteDialogue", canvas, false);
        scene.CompleteDialogue = gm->LevelCompleteDialogue_English = complete;
        scene.NextBtn = MakeButton(w, "NextBtn", complete, gm, "Next");
        scene.CompleteRestartBtn =
            MakeButton(w, "CompleteRestartBtn", complete, gm, "RestartLevel");
        scene.CompleteMenuBtn = MakeButton(w, "CompleteMenuBtn", complete, gm, "MainMenu");
        // The reward texts and the stars are not handed to any manager field here. Their object
        // names and their place under the dialogue are all that ties them to it, so keep both when
        // changing this part.
        scene.RealReward = Make(w, "RealReward", complete)->AddComponent<Text>();
        scene.BonusReward = Make(w, "BonusReward", complete)->AddComponent<Text>();
        scene.TotalReward = Make(w, "TotalReward", complete)->AddComponent<Text>();
        Ref<Image>* stars[3] = {&scene.Star1, &scene.Star2, &scene.Star3};
        // Star names count from 1 while the array counts from 0: i = 0 creates "Star1" and fills
        // scene.Star1.
        for (int i = 0; i < 3; ++i) {
            auto* img = Make(w, "Star" + std::to_string(i + 1), complete)->AddComponent<Image>();
            img->SetEnabled(false);
            *stars[i] = img;
        }

        // Failure dialogue, rewind button, revive offer, rate panel.
        GameObject* fail = Make(w, "LevelFailDialogue", canvas, false);
        scene.FailDialogue = gm->LevelFailDialogue_English = fail;
        scene.FailRestartBtn = MakeButton(w, "FailRestartBtn", fail, gm, "RestartLevel");
        scene.FailMenuBtn = MakeButton(w, "FailMenuBtn", fail, gm, "MainMenu");
        // Sits directly on the canvas and not in the failure dialogue, so it can be shown while
        // that dialogue stays hidden.
        scene.RewindClickBtn = gm->RewindClickBtn =
            MakeButton(w, "RewindClickBtn", canvas, gm, "RewindBtnClick", false);
        GameObject* revive = Make(w, "RewardAdDialogue", canvas, false);
        scene.RewardAdDialogue = gm->RewardAdDialogue = revive;
        scene.YesBtn = MakeButton(w, "YesBtn", revive, gm, "Yes_Click");
        scene.NoBtn = MakeButton(w, "NoBtn", revive, gm, "No_Click");
        scene.Rate_Us_Panel = gm->Rate_Us_Panel = Make(w, "RateUsPanel", canvas, false);

        if (o.ads) {
            GameObject* adObj = Make(w, "AdsCaller");
            scene.adCaller = adObj->AddComponent<AdsCallerManager>();
            GameObject* holderObj = Make(w, "BannerHolder");
            auto* holder = holderObj->AddComponent<RectangleBannerAd_aa>();
            // Four different ids, so a test can tell which platform's pair was used and whether
            // the app id and the banner id were kept apart.
            holder->Android_AppId = "android-app";
            holder->Android_BannerAdId = "android-banner";
            holder->ios_AppId = "ios-app";
            holder->ios_BannerAdId = "ios-banner";
            scene.bannerHolder = holder;
        }

        if (o.controlsPanel) {
            GameObject* panel = Make(w, "ControlsPanel", canvas, false);
            // The component lives on an object of its own, outside the panel, so it stays active
            // while the panel it controls is hidden.
            auto* cis = Make(w, "ControlsInStart")->AddComponent<ControlsInStart>();
            cis->controlsPanel = panel;
            cis->selectorImage = kChosen;
            cis->normalImage = kNotChosen;
            Ref<Image>* pimages[5] = {&cis->steering, &cis->arrow, &cis->tilt, &cis->joyStick,
                                      &cis->Keyboard};
            for (int c = 0; c < 5; ++c) {
                // The prefix keeps these names apart from the pause dialogue's buttons:
                // "PanelSteeringBtn" here, "SteeringBtn" there. Unlike those, each has a single
                // listener, and it calls ControlsInStart.
                GameObject* btn = Make(w, std::string("Panel") + schemeNames[c], panel);
                btn->AddComponent<Button>()->onClick.AddPersistentListener(
                    PersistentCall::WithInt(cis, "SetControls", c));
                auto* img = btn->AddComponent<Image>();
                img->sprite = kSceneLook;
                *pimages[c] = img;
                scene.PanelSchemeBtn[c] = btn;
            }
            scene.PanelOkBtn = MakeButton(w, "PanelOkBtn", panel, cis, "Ok");
            scene.controlsPanelObj = panel;
            scene.controlsInStart = cis;
        }
    }
};

}  // namespace kestrel::testing
