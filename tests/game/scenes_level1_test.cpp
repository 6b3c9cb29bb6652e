// Level 1 (build index 2) as built: every reference its behaviours expect, the chosen truck,
// a drive to the depot on real physics with the completion it pays, the fall into the gorge
// and its rewind, Next while level 2 is not built and any other load of an unbuilt level, and
// the keyboard, pedal and Escape controls a player uses.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/levels/Level3Clear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mission/ControlsInStart.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/MyGameManager.h"
#include "scenes/builders/mission_clock.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/star_rule_text.h"
#include "scenes_fixture.h"
#include "vehicle/camera_manager.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::testing {
namespace {

class Level1Test : public ScenesFixture {
protected:
    /// Level 1 for a player who has seen the first-run control choice (unless `firstRun`).
    void StartLevel(int truck = 0, int controls = 0, bool firstRun = false) {
        PlayerPrefs::SetInt("Truck", truck);
        PlayerPrefs::SetInt("ControlSelect", controls);
        if (!firstRun)
            PlayerPrefs::SetInt("cc", 1);
        Load(2);
        manager = FindObjectOfType<GameManagerzz>();
        ASSERT_NE(manager, nullptr);
    }
    CarController* Car(int truck = 0) {
        GameObject* body = Obj("Truck" + std::to_string(truck) + "Body");
        return body ? body->GetComponent<CarController>() : nullptr;
    }
    Vector3 At(std::string_view marker) { return Obj(marker)->transform()->position(); }
    /// Drives truck 0 along the track's waypoints into the zone.
    void DriveToDepot(float cruiseKmh = 30.0f) {
        CarController* car = Car();
        ASSERT_NE(car, nullptr);
        for (const char* wp :
             {"Waypoint1", "Waypoint2", "Waypoint3", "Waypoint4", "Waypoint5", "GoalPoint"}) {
            ASSERT_TRUE(DriveTo(car, At(wp), 5.0f, cruiseKmh, 90.0f)) << "did not reach " << wp;
        }
        StepSeconds(1.0f);
    }
    int LitStars() {
        int n = 0;
        for (const char* s : {"Star1", "Star2", "Star3"})
            n += Obj(s)->GetComponent<Image>()->enabled() ? 1 : 0;
        return n;
    }

    GameManagerzz* manager = nullptr;
};

TEST_F(Level1Test, EveryReferenceTheMissionExpectsIsFilledAndNamedAfterItsField) {
    StartLevel(0, 0, true);
    const std::pair<const char*, Ref<GameObject>*> refs[] = {
        {"PauseBtn", &manager->PauseBtn},
        {"CameraChangeBtn", &manager->CameraChangeBtn},
        {"Gas", &manager->Gas},
        {"Brake", &manager->Brake},
        {"Handbrake", &manager->Handbrake},
        {"Left", &manager->Left},
        {"Right", &manager->Right},
        {"steering", &manager->steering},
        {"joyStick", &manager->joyStick},
        {"BustedText", &manager->BustedText},
        {"PauseDialogue_English", &manager->PauseDialogue_English},
        {"LevelCompleteDialogue_English", &manager->LevelCompleteDialogue_English},
        {"LevelFailDialogue_English", &manager->LevelFailDialogue_English},
        {"RewindClickBtn", &manager->RewindClickBtn},
        {"RewardAdDialogue", &manager->RewardAdDialogue},
        {"Rate_Us_Panel", &manager->Rate_Us_Panel},
        {"CarTimer", &manager->CarTimer},
        {"LoadingPanel", &manager->LoadingPanel},
    };
    for (const auto& [name, ref] : refs) {
        ASSERT_TRUE(*ref) << name;
        EXPECT_EQ((*ref)->name, name);
    }
    EXPECT_TRUE(manager->btn_click);
    EXPECT_FLOAT_EQ(FieldOf<float>(*manager, "timeCalculated"), 150.0f);
    EXPECT_TRUE(manager->AdCallerScriptComboObj);
    EXPECT_TRUE(manager->rectangleBannerAd_aa_Script);
    EXPECT_TRUE(manager->myGameManagerScript);
    EXPECT_FALSE(manager->rectangleBannerAd_aa_Script->Android_BannerAdId.empty());
    EXPECT_FALSE(manager->AdCallerScriptComboObj->BannerAdId.empty());

    MyGameManager* my = manager->myGameManagerScript.get();
    ASSERT_EQ(my->truck.size(), 5u);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(my->truck[static_cast<std::size_t>(t)]->name, "Truck" + std::to_string(t));
    for (const Ref<Image>* tile :
         {&my->tilt, &my->steering, &my->arrow, &my->joyStick, &my->Keyboard})
        EXPECT_TRUE(*tile);
    EXPECT_TRUE(my->selectorImage);
    EXPECT_TRUE(my->normalImage);
    EXPECT_FALSE(my->selectorImage == my->normalImage);
    EXPECT_TRUE(my->MobileButtonsScript);

    // The goal, its button and the fall zone.
    auto* goal = Obj("Level1Goal")->GetComponent<Level3Clear>();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->LevelCompleteBtn.get(), Obj("LevelCompleteBtn"));
    EXPECT_FALSE(Active("LevelCompleteBtn"));
    EXPECT_FALSE(FindObjectsOfType<VehicleDrop>().empty());
    // The completion dialogue's named parts exist once, the stars unlit.
    for (const char* part : {"RealReward", "BonusReward", "TotalReward", "Star1", "Star2", "Star3"})
        EXPECT_NE(Obj(part), nullptr) << part;
    EXPECT_EQ(LitStars(), 0);
    // The first-run control choice, shown on this first run with the stored scheme lit.
    auto* first = FindObjectOfType<ControlsInStart>();
    ASSERT_NE(first, nullptr);
    for (const Ref<Image>* tile :
         {&first->tilt, &first->steering, &first->arrow, &first->joyStick, &first->Keyboard})
        EXPECT_TRUE(*tile);
    EXPECT_TRUE(Active("controlsPanel"));
    EXPECT_EQ(first->steering->sprite.name, "ui_chosen");
    EXPECT_EQ(first->arrow->sprite.name, "ui_not_chosen");
    Tap("ControlsOkBtn");
    EXPECT_FALSE(Active("controlsPanel"));

    // Nothing was reported missing, and the first frame hid the overlay and the clock.
    EXPECT_EQ(Debug::CountContaining("[mission]"), 0u);
    EXPECT_FALSE(Active("LoadingPanel"));
    EXPECT_FALSE(Active("CarTimer"));
}

TEST_F(Level1Test, OnlyTheChosenTruckIsActiveAndTheCameraFollowsIt) {
    for (int chosen = 0; chosen < 5; ++chosen) {
        SCOPED_TRACE("Truck " + std::to_string(chosen));
        StartLevel(chosen);
        Step();
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(Active("Truck" + std::to_string(t)), t == chosen) << t;
        auto* camera = FindObjectOfType<PlayerFollowCamN>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->target.get(),
                  Obj("Truck" + std::to_string(chosen) + "Body")->transform());
        EXPECT_EQ(camera->markerCount(), 3) << "the chosen truck's hood, side and seat views";
    }
}

TEST_F(Level1Test, AStoredTruckOutsideTheFiveActivatesNone) {
    StartLevel(7);
    Step();
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE(Active("Truck" + std::to_string(t)));
}

TEST_F(Level1Test, DrivingTheTrailerIntoTheZoneAndConfirmingCompletesTheLevel) {
    StartLevel();
    DriveToDepot();
    ASSERT_TRUE(Active("LevelCompleteBtn")) << "the trailer is not in the zone";
    Press("LevelCompleteBtn");
    Step();
    EXPECT_TRUE(Active("BustedText"));
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel2"), 1);
    EXPECT_EQ(CustomAnalytics::Count("Clear_Level_1"), 1u);
    EXPECT_FALSE(Active("PauseBtn"));
    Step();
    EXPECT_FALSE(Active("Gas")) << "the driving controls stay after completion";

    StepSeconds(2.6f);
    EXPECT_TRUE(Active("LevelCompleteDialogue_English"));
    EXPECT_FALSE(Active("BustedText"));
    // T = 150: the reward is 90 + 60, whatever the pace.
    EXPECT_EQ(Obj("RealReward")->GetComponent<Text>()->text, ":90");
    EXPECT_EQ(Obj("BonusReward")->GetComponent<Text>()->text, ":60");
    EXPECT_EQ(Obj("TotalReward")->GetComponent<Text>()->text, ":150");
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 150);
    // A brisk drive keeps more than 60 % of the allowance.
    const int left = FieldOf<int>(*manager, "convertTimeToIn");
    EXPECT_GE(left, 90);
    EXPECT_EQ(LitStars(), 3);
}

TEST_F(Level1Test, TheCompletionDialogueShowsTheBannerHolderBanner) {
    StartLevel();
    StepSeconds(2.5f);  // the banner has loaded and been hidden once
    RectangleBannerAd_aa* holder = manager->rectangleBannerAd_aa_Script.get();
    const StandInBanner* banner = ads.banner(holder->banner());
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->loaded);
    EXPECT_FALSE(banner->shown());
    Level3Clear::LevelClear = true;
    StepSeconds(2.7f);
    ASSERT_TRUE(Active("LevelCompleteDialogue_English"));
    EXPECT_TRUE(banner->shown());
}

TEST_F(Level1Test, AnUnhurriedFirstDriveStillEarnsTwoStars) {
    StartLevel();
    DriveToDepot(12.0f);
    Press("LevelCompleteBtn");
    StepSeconds(2.7f);
    const int left = FieldOf<int>(*manager, "convertTimeToIn");
    EXPECT_GE(left, 60) << "the allowance is too short for a first-time pace";
    EXPECT_LT(left, 90);
    EXPECT_EQ(LitStars(), 2);
}

TEST_F(Level1Test, AFallIntoTheGorgeOffersTheRewindThatPutsTheTruckBackOnTheTrack) {
    StartLevel();
    CarController* car = Car();
    StepSeconds(2.5f);
    ASSERT_TRUE(DriveTo(car, At("Waypoint1") - Vector3(0, 0, 25), 4.0f, 25.0f));
    // Off the bank toward the gorge floor, until the fall is offered a rewind.
    for (int i = 0; i < 100 && !Active("RewindClickBtn"); ++i)
        DriveTo(car, At("FallPoint"), 1.0f, 20.0f, 0.1f);
    ASSERT_TRUE(Active("RewindClickBtn")) << "no fall was detected";
    car->externalInput = kParked;
    // The rig goes over the bank and settles in the gorge within a few seconds.
    StepSeconds(3.0f);
    EXPECT_LT(car->transform()->position().y, -2.0f) << "the truck is not in the gorge";
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);

    Press("RewindClickBtn");
    StepSeconds(5.5f);
    // Rewound and held still on the track for a second.
    EXPECT_TRUE(TimeRewind::IsFrozen());
    EXPECT_GT(car->transform()->position().y, 0.0f) << "the rewind left the truck in the gorge";
    StepSeconds(1.0f);
    EXPECT_FALSE(TimeRewind::IsRewinding());
    EXPECT_FALSE(TimeRewind::IsFrozen());
    EXPECT_EQ(FieldOf<int>(*manager, "RewindCounter"), 1);
    EXPECT_FALSE(Active("RewindClickBtn"));
    // And it drives on.
    EXPECT_TRUE(DriveTo(car, At("Waypoint1"), 5.0f, 25.0f, 30.0f));
}

TEST_F(Level1Test, NextGoesStraightOnToLevelTwo) {
    StartLevel();
    Level3Clear::LevelClear = true;
    StepSeconds(2.7f);
    ASSERT_TRUE(Active("LevelCompleteDialogue_English"));
    Press("NextBtn");
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 3);
    EXPECT_EQ(Debug::CountExact(scenes::NotBuiltMessage(3)), 0u);
    EXPECT_EQ(CustomAnalytics::Count("NextClick_Level_1"), 1u);
    EXPECT_EQ(CustomAnalytics::Count("start_Level_2"), 1u);
}

TEST_F(Level1Test, ALoadOfAnUnbuiltIndexFromAPausedLevelEndsInTheMenu) {
    StartLevel();
    StepSeconds(2.5f);
    Press("PauseBtn");
    StepSeconds(1.0f);
    ASSERT_EQ(Time::timeScale(), 0.0f) << "the pause did not stop the world";
    // Past the last mission: an index no scene is registered under.
    SceneManager::LoadScene(33);
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(Debug::CountExact(scenes::NotBuiltMessage(33)), 1u);
    EXPECT_EQ(
        Debug::CountExact("[scenes] level 32 (build index 33) is not built yet; back to the menu"),
        1u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(FindObjectOfType<GameManagerzz>(), nullptr);
}

TEST_F(Level1Test, TheEngineHumsAtIdleAndItsPitchRisesWithTheDrive) {
    StartLevel();
    CarController* car = Car();
    ASSERT_NE(car, nullptr);
    auto* engine = car->GetComponent<AudioSource>();
    ASSERT_NE(engine, nullptr);
    car->externalInput = kParked;
    StepSeconds(1.0f);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_TRUE(engine->loop);
    EXPECT_EQ(engine->clip.name, "engine");
    EXPECT_NEAR(engine->pitch, 1.0f, 0.05f) << "idle";
    car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
    StepSeconds(4.0f);
    EXPECT_GT(engine->pitch, 1.3f) << "driving";
    EXPECT_LE(engine->pitch, 2.2f);
}

TEST_F(Level1Test, TheKeyboardSchemeDrivesWithTheArrowKeysAndHidesTheControls) {
    StartLevel(0, 4);
    StepSeconds(2.5f);
    const Vector3 start = Car()->transform()->position();
    InputState::Get().KeyDown(KeyCode::UpArrow);
    StepSeconds(3.0f);
    InputState::Get().KeyUp(KeyCode::UpArrow);
    EXPECT_GT(Vector3::Distance(start, Car()->transform()->position()), 3.0f);
    for (const char* control :
         {"Gas", "Brake", "Handbrake", "Left", "Right", "HUD/steering", "HUD/joyStick"})
        EXPECT_FALSE(Active(control)) << control;
}

TEST_F(Level1Test, HoldingTheOnScreenPedalWithThePointerDrivesAndTheArrowSteers) {
    StartLevel(0, 1);
    StepSeconds(2.5f);
    ASSERT_TRUE(Active("Gas"));
    ASSERT_TRUE(Active("Right"));
    const Vector3 start = Car()->transform()->position();
    UiInput::PointerDown(0, ScreenCentre("Gas"));
    StepSeconds(3.0f);
    UiInput::PointerDown(1, ScreenCentre("Right"));
    StepSeconds(2.0f);
    UiInput::PointerUp(1, ScreenCentre("Right"));
    UiInput::PointerUp(0, ScreenCentre("Gas"));
    const Vector3 end = Car()->transform()->position();
    EXPECT_GT(end.z - start.z, 3.0f);
    EXPECT_GT(end.x - start.x, 0.3f) << "the right arrow did not steer right";
}

TEST_F(Level1Test, EscapePausesAndEscapeAgainResumes) {
    StartLevel(0, 4);
    StepSeconds(2.5f);
    InputState::Get().KeyDown(KeyCode::Escape);
    Step();
    InputState::Get().KeyUp(KeyCode::Escape);
    StepSeconds(1.0f);
    EXPECT_TRUE(Active("PauseDialogue_English"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    InputState::Get().KeyDown(KeyCode::Escape);
    Step();
    InputState::Get().KeyUp(KeyCode::Escape);
    Step();
    EXPECT_FALSE(Active("PauseDialogue_English"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A shortcut acts only where its button could be pressed: Escape does not pause behind the
// first-run controls panel, and C does not change the camera behind the pause dialogue.
TEST_F(Level1Test, ShortcutsActOnlyWhereTheirButtonCouldBePressed) {
    auto press = [&](KeyCode key) {
        InputState::Get().KeyDown(key);
        Step();
        InputState::Get().KeyUp(key);
        Step();
    };
    StartLevel(0, 4, true);
    StepSeconds(1.0f);
    ASSERT_TRUE(Active("controlsPanel"));
    ASSERT_TRUE(Active("PauseBtn"));
    press(KeyCode::Escape);
    StepSeconds(1.0f);
    EXPECT_FALSE(Active("PauseDialogue_English")) << "paused behind the controls panel";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Tap("ControlsOkBtn");
    ASSERT_FALSE(Active("controlsPanel"));

    press(KeyCode::Escape);
    StepSeconds(1.0f);
    ASSERT_TRUE(Active("PauseDialogue_English"));
    auto* camera = FindObjectOfType<PlayerFollowCamN>();
    ASSERT_NE(camera, nullptr);
    const CameraMode2 view = camera->cameraMode;
    press(KeyCode::C);
    EXPECT_EQ(camera->cameraMode, view) << "the camera changed behind the pause dialogue";
    press(KeyCode::Escape);
    EXPECT_FALSE(Active("PauseDialogue_English"));
    press(KeyCode::C);
    EXPECT_NE(camera->cameraMode, view);
}

// With the stand-in's frequency cap as shipped, pausing twice in a row shows one interstitial:
// both pause flags are written and consumed, the second finds the cap.
TEST_F(Level1Test, PausingTwiceInARowShowsOneInterstitial) {
    StandInAdTimings timings = ads.timings();
    timings.interstitialIntervalSeconds = 90.0f;
    ads.SetTimings(timings);
    StartLevel();
    StepSeconds(3.0f);  // the interstitial has loaded
    for (int pause = 0; pause < 2; ++pause) {
        SCOPED_TRACE(pause == 0 ? "first pause" : "second pause");
        Press("PauseBtn");
        StepSeconds(0.2f);
        EXPECT_EQ(PlayerPrefs::GetInt("PauseAdCallDB"), 0) << "the flag was not consumed";
        for (int i = 0; i < 600 && ads.overlay().visible; ++i)
            Step(1, 1.0f / 60.0f);
        StepSeconds(1.0f);
        Press("ResumeBtn");
        StepSeconds(4.0f);  // the next interstitial loads
    }
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_EQ(ads.interstitialsCapped(), 1);
}

// The HUD's readouts while driving: the time left as the countdown has it, with the marks of
// the two star thresholds; the speed in km/h; the minimap with the track, the truck and its
// target.
TEST_F(Level1Test, TheHudShowsTheTimeLeftWithItsStarMarksTheSpeedAndTheMap) {
    StartLevel();
    CarController* car = Car();
    StepSeconds(2.5f);
    DriveTo(car, At("Waypoint1"), 5.0f, 30.0f, 6.0f);
    car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
    Step();
    const float left = manager->CarBustedtimer;
    EXPECT_EQ(Obj("MissionClockText")->GetComponent<Text>()->text,
              scenes::MissionClock::Format(left));
    EXPECT_LT(left, 145.0f);
    const float fill = Obj("TimeBarFill")->GetComponent<Image>()->fillAmount();
    EXPECT_NEAR(fill, left / 150.0f, 0.01f);
    // The marks at 0.6 and 0.4 of the bar, measured from its left end.
    const Rect bar = Obj("TimeBar")->GetComponent<RectTransform>()->ScreenRect();
    auto share = [&](const char* mark) {
        const Rect r = Obj(mark)->GetComponent<RectTransform>()->ScreenRect();
        return (r.x + 0.5f * r.width - bar.x) / bar.width;
    };
    EXPECT_NEAR(share("ThreeStarMark"), 0.6f, 0.01f);
    EXPECT_NEAR(share("TwoStarMark"), 0.4f, 0.01f);

    EXPECT_GT(car->speed, 10.0f);
    EXPECT_EQ(Obj("SpeedText")->GetComponent<Text>()->text,
              std::to_string(static_cast<int>(std::lround(car->speed))) + " km/h");

    EXPECT_TRUE(Active("MapVehicle"));
    EXPECT_TRUE(Active("MapTarget"));
    int dots = 0;
    for (GameObject* o : world.AllObjects())
        dots += o->name.starts_with("TrackDot") && o->activeInHierarchy() ? 1 : 0;
    EXPECT_GT(dots, 20) << "the track is not on the map";
    // The target (the depot, far ahead) sits on the map's top edge, above the truck.
    const Vector2 target = Obj("MapTarget")->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_GT(target.y, 60.0f);
}

// The completion dialogue says which thresholds gave its stars; the level's best stars are kept
// under our own key and a slower clear does not lower them.
TEST_F(Level1Test, TheCompletionSaysWhichThresholdsGaveItsStarsAndKeepsTheBest) {
    const std::string key = scenes::StarRuleText::BestStarsKey(1);
    StartLevel();
    DriveToDepot();
    Press("LevelCompleteBtn");
    StepSeconds(2.7f);
    ASSERT_EQ(LitStars(), 3);
    const std::string brisk = Obj("StarRuleText")->GetComponent<Text>()->text;
    EXPECT_NE(brisk.find("3 stars from 1:30 left"), std::string::npos) << brisk;
    EXPECT_EQ(PlayerPrefs::GetInt(key), 3);

    Press("CompleteRestartBtn");
    StepSeconds(1.0f);
    manager = FindObjectOfType<GameManagerzz>();
    ASSERT_NE(manager, nullptr);
    DriveToDepot(12.0f);
    Press("LevelCompleteBtn");
    StepSeconds(2.7f);
    ASSERT_EQ(LitStars(), 2);
    const std::string rule = Obj("StarRuleText")->GetComponent<Text>()->text;
    EXPECT_NE(rule.find("2 stars from 1:00, 3 from 1:30"), std::string::npos) << rule;
    EXPECT_EQ(PlayerPrefs::GetInt(key), 3) << "the best was lowered";
}

}  // namespace
}  // namespace kestrel::testing
