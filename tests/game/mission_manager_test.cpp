// The mission manager's creation, first frame and per-frame pass.

#include <string>
#include <vector>

#include <algorithm>

#include "support/mission_fixture.h"

namespace kestrel::testing {
namespace {

using MissionManager = MissionFixture;

TEST_F(MissionManager, CreationFindsTheSceneHelpersAndRunsTheWorld) {
    // The world is stopped first, so the scale of 1 checked at the end must have been set by the
    // mission's start.
    Time::SetTimeScale(0.0f);
    StartMission(5);
    EXPECT_EQ(scene.manager->AdCallerScriptComboObj.get(), scene.adCaller.get());
    EXPECT_EQ(scene.manager->rectangleBannerAd_aa_Script.get(), scene.bannerHolder.get());
    EXPECT_EQ(scene.manager->myGameManagerScript.get(), scene.my.get());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The walk goes through pause, resume, completion and next with the optional objects absent. The
// two events must still be sent, so reporting may not depend on any of those objects.
TEST_F(MissionManager, WithoutAdObjectsEveryBannerMomentIsSkipped) {
    MissionSceneOptions o;
    o.ads = false;
    o.cameraChangeBtn = false;
    o.loadingPanel = false;
    o.carTimer = false;
    StartMission(5, o);
    EXPECT_FALSE(scene.manager->AdCallerScriptComboObj);
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    Press(scene.ResumeBtn);
    Level7Clear::LevelClear = true;
    StepSeconds(3.0f);
    Press(scene.NextBtn);
    // The number in an event is the build index less one: build index 5 reports as Level_4.
    EXPECT_EQ(Events("Clear_Level_4"), 1u);
    EXPECT_EQ(Events("NextClick_Level_4"), 1u);
}

TEST_F(MissionManager, FirstFrameResetsWhatThePreviousMissionLeft) {
    // These values are static or stored and so outlive a scene. Each is set to the opposite of
    // what a new mission needs, so a reset that is left out shows up in the checks below.
    GameManagerzz::isPause = true;
    GameManagerzz::LevelClear = true;
    GameManagerzz::MobileControlCounter = 0;
    for (bool* f : AllObjectiveFlags())
        *f = true;
    PlayerPrefs::SetInt("RewardWacthed", 2);
    PlayerPrefs::SetString("Sound Status", "False");
    AudioListener::SetPause(true);
    Platform::Get().startActivityIndicator();

    StartMission(6, {.timeAllowance = 90.0f});

    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(platform.isActivityIndicatorShown());
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);
    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    for (bool* f : AllObjectiveFlags())
        EXPECT_FALSE(*f);
    EXPECT_FALSE(Shown(scene.BustedText));
    EXPECT_TRUE(Shown(scene.PauseBtn));
    EXPECT_TRUE(Shown(scene.CameraChangeBtn));
    EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), "True");
    EXPECT_FALSE(Shown(scene.CarTimer));
    EXPECT_FALSE(Shown(scene.LoadingPanel));
    EXPECT_FALSE(Shown(scene.PauseDialogue));
    // The allowance given to the scene must reach this field unchanged; the countdown itself runs
    // in CarBustedtimer.
    EXPECT_EQ(FieldOf<float>(*scene.manager, "timeCalculated"), 90.0f);
    EXPECT_TRUE(scene.manager->IsInvoking("MobileControlsTrue"));
    EXPECT_EQ(Events("start_Level_5"), 1u);
    // The total is checked as well as the start event, so that a completion or failure reported by
    // mistake in the first frame would be noticed.
    EXPECT_EQ(CustomAnalytics::Events().size(), 1u);

    // The stale flags never complete this mission.
    StepSeconds(3.0f);
    EXPECT_EQ(Events("Clear_Level_5"), 0u);
    EXPECT_FALSE(Shown(scene.BustedText));
}

TEST_F(MissionManager, MobileControlsTrueShowsThePauseButtonsAfterTwoSeconds) {
    StartMission(5);
    // The buttons are hidden and the counter is cleared after the start, because the start itself
    // shows the buttons and sets the counter to 1. Only the pending MobileControlsTrue is left to
    // restore them: not yet at 1.9 seconds, but by 2.1.
    scene.PauseBtn->SetActive(false);
    scene.CameraChangeBtn->SetActive(false);
    GameManagerzz::MobileControlCounter = 0;
    StepSeconds(1.9f);
    EXPECT_FALSE(Shown(scene.PauseBtn));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(scene.PauseBtn));
    EXPECT_TRUE(Shown(scene.CameraChangeBtn));
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
}

// The strings are compared with the names of the scene's objects, so they must match those
// exactly. An empty list means that all seven controls stay hidden.
struct SchemeControls {
    int code;
    std::vector<std::string> shown;  // of the seven controls
    bool gyroLog;
};

class DrivingControls : public MissionFixture,
                        public ::testing::WithParamInterface<SchemeControls> {};

TEST_P(DrivingControls, EachSchemeShowsItsSet) {
    const SchemeControls& p = GetParam();
    PlayerPrefs::SetInt("ControlSelect", p.code);
    StartMission(5);
    // Lines logged during the start are dropped, so ten frames give exactly ten "Gyro Controls"
    // lines, one for each frame.
    Debug::ClearCaptured();
    Step(10);
    for (const Ref<GameObject>& c : scene.Controls()) {
        const bool expected = std::find(p.shown.begin(), p.shown.end(), c->name) != p.shown.end();
        EXPECT_EQ(Shown(c), expected) << c->name;
    }
    EXPECT_EQ(Debug::CountExact("Gyro Controls"), p.gyroLog ? 10u : 0u);
}

// The unknown code 9 gets the same result as 2, log line included: the per-frame pass falls back
// to pedals and handbrake. This differs from the choosers, where 9 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, DrivingControls,
    ::testing::Values(SchemeControls{0, {"Gas", "Brake", "Handbrake", "SteeringWheel"}, false},
                      SchemeControls{1, {"Gas", "Brake", "Handbrake", "Left", "Right"}, false},
                      SchemeControls{2, {"Gas", "Brake", "Handbrake"}, true},
                      SchemeControls{3, {"Gas", "Brake", "Handbrake", "Joystick"}, false},
                      SchemeControls{4, {}, false},
                      SchemeControls{9, {"Gas", "Brake", "Handbrake"}, true}));

TEST_F(MissionManager, WorkModeHidesAllControlsAndDrivingShowsOnlyTheCurrentSet) {
    PlayerPrefs::SetInt("ControlSelect", 1);
    StartMission(5);
    EXPECT_TRUE(Shown(scene.Left));
    // A counter of 0 hides all seven controls. The stored code is changed while they are hidden,
    // so when the counter is back at 1 the wheel appears and the arrows do not return.
    GameManagerzz::MobileControlCounter = 0;
    Step();
    for (const Ref<GameObject>& c : scene.Controls())
        EXPECT_FALSE(Shown(c)) << c->name;
    PlayerPrefs::SetInt("ControlSelect", 0);
    GameManagerzz::MobileControlCounter = 1;
    Step();
    EXPECT_TRUE(Shown(scene.Gas));
    EXPECT_TRUE(Shown(scene.steering));
    EXPECT_FALSE(Shown(scene.Left));
    EXPECT_FALSE(Shown(scene.Right));
    EXPECT_FALSE(Shown(scene.joyStick));
}

TEST_F(MissionManager, SchemeSetsAreOnlyEverShownNeverHiddenByAnotherScheme) {
    PlayerPrefs::SetInt("ControlSelect", 1);
    StartMission(5);
    // The code changes while the counter stays at 1, so nothing hides the old set. Replacing a set
    // cleanly takes a frame with the counter at 0, as in the test above.
    PlayerPrefs::SetInt("ControlSelect", 3);
    Step();
    // The arrows stay: the pass only shows the current set.
    EXPECT_TRUE(Shown(scene.Left));
    EXPECT_TRUE(Shown(scene.joyStick));
}

TEST_F(MissionManager, TwoObjectiveFlagsOnOneFrameCompleteOnce) {
    StartMission(11);
    Level10Clear::LevelClear = true;
    Level3Clear::LevelClear = true;
    Step();
    // One frame takes in both flags and clears them together with the manager's own. Had one been
    // left up, it could have counted as a second completion on a later frame.
    EXPECT_FALSE(Level10Clear::LevelClear);
    EXPECT_FALSE(Level3Clear::LevelClear);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    EXPECT_TRUE(Shown(scene.BustedText));
    StepSeconds(3.0f);
    EXPECT_EQ(Events("Clear_Level_10"), 1u);
    EXPECT_EQ(PlayerPrefManager::GetCash(), 120);
}

TEST_F(MissionManager, EveryObjectiveFlagCompletesTheMission) {
    for (std::size_t i = 0; i < AllObjectiveFlags().size(); ++i) {
        SCOPED_TRACE(i);
        // The events of the previous pass must go, or the second pass would already count two
        // completions. Each pass also starts a new mission, since a completed one does not
        // complete again.
        CustomAnalytics::Clear();
        StartMission(9);
        *AllObjectiveFlags()[i] = true;
        Step();
        EXPECT_FALSE(*AllObjectiveFlags()[i]);
        EXPECT_EQ(Events("Clear_Level_8"), 1u);
    }
}

TEST_F(MissionManager, ALaterFlagAfterCompletionDoesNothingAndStopsTheCountdown) {
    StartMission(5);
    Level7Clear::LevelClear = true;
    Step();
    StepSeconds(1.0f);
    const float before = scene.manager->CarBustedtimer;
    // One second plus the completion frame has passed from an allowance of 120, so the value lies
    // just under 119.
    EXPECT_LT(before, 119.0f);  // still counting after completion
    // Nothing processes the flag once the mission is complete, so it stays up, and while it is up
    // the countdown stands still. The single event at the end shows that it triggers no second
    // completion.
    GameManagerzz::LevelClear = true;
    StepSeconds(1.0f);
    EXPECT_EQ(scene.manager->CarBustedtimer, before);
    EXPECT_TRUE(GameManagerzz::LevelClear);
    StepSeconds(6.0f);
    EXPECT_EQ(Events("Clear_Level_4"), 1u);
}

TEST_F(MissionManager, AFailureOnTheCompletionFrameWins) {
    StartMission(5);
    Level7Clear::LevelClear = true;
    scene.manager->MissionFailed = true;
    // Both conditions meet in one frame. The goal is folded into GameManagerzz::LevelClear but not
    // processed, so the flag stays up, the countdown freezes, and no level is unlocked.
    Step();
    const float remaining = scene.manager->CarBustedtimer;
    StepSeconds(3.0f);
    EXPECT_EQ(Events("Clear_Level_4"), 0u);
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_EQ(scene.manager->CarBustedtimer, remaining);
    EXPECT_TRUE(Shown(scene.FailDialogue));
    EXPECT_FALSE(Shown(scene.CompleteDialogue));
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel5"), 0);
}

TEST_F(MissionManager, AGoalConfirmedDuringThePauseCompletesOnlyAfterResume) {
    StartMission(5);
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    // The flag is raised with the dialogue already up. The pass moves it to the manager's flag,
    // which keeps the goal until the game resumes, so it is neither lost nor rewarded early.
    Level7Clear::LevelClear = true;
    Step();
    // Folded in, but not processed while the pause dialogue is up.
    EXPECT_FALSE(Level7Clear::LevelClear);
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_FALSE(Shown(scene.BustedText));
    EXPECT_EQ(Events("Clear_Level_4"), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel5"), 0);

    Press(scene.ResumeBtn);
    Step();
    EXPECT_TRUE(Shown(scene.BustedText));
    EXPECT_FALSE(GameManagerzz::LevelClear);
    EXPECT_EQ(Events("Clear_Level_4"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel5"), 1);
}

TEST_F(MissionManager, TheCountdownRunsPastZeroAndTruncatesTowardZero) {
    StartMission(5, {.timeAllowance = 1.0f});
    StepSeconds(0.5f);
    EXPECT_NEAR(scene.manager->CarBustedtimer, 0.5f, 0.03f);
    EXPECT_EQ(FieldOf<int>(*scene.manager, "convertTimeToIn"), 0);
    StepSeconds(1.0f);  // -0.5 left
    // The conversion to int drops the fraction: -0.5 gives 0 and, further down, -1.5 gives -1.
    // Rounding down would give -1 and -2.
    EXPECT_EQ(FieldOf<int>(*scene.manager, "convertTimeToIn"), 0);
    StepSeconds(1.0f);  // -1.5 left
    EXPECT_NEAR(scene.manager->CarBustedtimer, -1.5f, 0.03f);
    EXPECT_EQ(FieldOf<int>(*scene.manager, "convertTimeToIn"), -1);
    // Running out of time ends nothing by itself: the mission is not failed, the world keeps
    // running and no event follows the start event.
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(CustomAnalytics::Events().size(), 1u);  // start only
}

class AfterPreviousMission : public MissionFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(AfterPreviousMission, ANewMissionStartsClean) {
    const std::string how = GetParam();
    RegisterMission(3);
    RegisterMarker(1, "Menu");
    StartMission(2);
    if (how == "paused") {
        Press(scene.PauseBtn);
        StepSeconds(1.0f);
        Press(scene.PauseMenuBtn);
    } else if (how == "failed") {
        Press(scene.PauseBtn);  // a pause under the failure too
        StepSeconds(1.0f);
        Press(scene.ResumeBtn);
        scene.manager->MissionFailed = true;
        StepSeconds(7.0f);
        Press(scene.FailMenuBtn);
    } else {
        Level3Clear::LevelClear = true;
        StepSeconds(6.0f);
        Level5Clear::LevelClear = true;  // a stale flag raised after completion
        Press(scene.CompleteMenuBtn);
    }
    // The menu button loads after half a second of game time, so this lets the menu replace the
    // old mission before mission 3 is loaded.
    StepSeconds(0.6f);
    SceneManager::LoadScene(3);
    Step();

    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Eight seconds is longer than the waits the other tests use for the completion and failure
    // dialogues, so a delayed step left over from the old mission would have shown itself by now.
    StepSeconds(8.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(scene.PauseDialogue));
    EXPECT_FALSE(Shown(scene.FailDialogue));
    EXPECT_FALSE(Shown(scene.CompleteDialogue));
    // Build index 3 reports as Level_2 while the mission before it reported as Level_1, so these
    // counts look at the new mission alone.
    EXPECT_EQ(Events("Clear_Level_2"), 0u);
    EXPECT_EQ(Events("Fail_Level_2"), 0u);
    // A full allowance of 120 less the eight seconds stepped gives 112, so the countdown carried
    // nothing over. The tolerance covers the first frame.
    EXPECT_NEAR(scene.manager->CarBustedtimer, 112.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ends, AfterPreviousMission,
                         ::testing::Values("paused", "failed", "completed"));

TEST_F(MissionManager, GoingToTheBackgroundStopsTheWorldAndReturnRestoresIt) {
    // No ad objects: a full-screen ad would itself send the game to the background.
    MissionSceneOptions noAds;
    noAds.ads = false;
    StartMission(5, noAds);
    world.SetApplicationPaused(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // A settled pause stays stopped.
    Press(scene.PauseBtn);
    // The pause needs this time to bring the clock to 0. Only then does coming back test that a
    // stopped world is left stopped.
    StepSeconds(0.6f);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Press(scene.ResumeBtn);

    // A completion dialogue runs again behind the dialogue.
    Level7Clear::LevelClear = true;
    StepSeconds(6.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionManager, DisablingTheManagerCancelsItsPendingCalls) {
    StartMission(5);
    Level7Clear::LevelClear = true;
    Step();
    // The manager goes off one frame after the completion, while the dialogue is still pending.
    // Seven seconds is beyond the six after which other tests find it open.
    scene.manager->gameObject()->SetActive(false);
    StepSeconds(7.0f);
    EXPECT_FALSE(Shown(scene.CompleteDialogue));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The cash is paid in a delayed step and not on the completion frame, so cancelling that step
    // also withholds the payout.
    EXPECT_EQ(PlayerPrefManager::GetCash(), 0);
}

// The manager's own delayed steps are withdrawn with it; the pause step is not one of them.
TEST_F(MissionManager, DisablingTheManagerCancelsExactlyItsOwnDelayedSteps) {
    StartMission(5);
    GameManagerzz& gm = *scene.manager;
    const struct {
        const char* call;
        bool cancelled;
    } calls[] = {
        {"MobileControlsTrue", true}, {"DelayMissionComplete", true}, {"DelayPaused", true},
        {"DelayMenu", true},          {"StopRewinding", true},        {"UnFreezingAll", true},
        {"DelayPauseCall", false},
    };
    // All seven calls are scheduled for one second ahead and no frame is stepped before the check.
    // A call that is no longer pending was therefore cancelled and did not simply run.
    for (const auto& c : calls)
        gm.Invoke(c.call, 1.0f);
    gm.gameObject()->SetActive(false);
    for (const auto& c : calls)
        EXPECT_EQ(gm.IsInvoking(c.call), !c.cancelled) << c.call;
}

// Delayed calls and lookups find these methods through strings, so renaming one compiles without
// complaint and then fails only at run time. A rename in the manager has to be matched here and
// wherever the string is used.
TEST_F(MissionManager, ButtonHandlersAreReachableByName) {
    StartMission(5);
    for (const char* m :
         {"Next", "DelayMissionComplete", "PauseClick", "Resume", "RestartLevel", "MainMenu",
          "DelayPauseCall", "DelayPaused", "DelayMenu", "RewindBtnClick", "Yes_Click", "No_Click",
          "StopRewinding", "UnFreezingAll", "MobileControlsTrue", "SteeringControlSelect",
          "TiltControlSelect", "TouchControlSelect"})
        EXPECT_TRUE(HasMethod(*scene.manager, m)) << m;
    // Static fields are registered under the class name, a dot and the field name, and that full
    // string is the key for finding them.
    for (const char* s : {"GameManagerzz.isPause", "GameManagerzz.LevelClear",
                          "GameManagerzz.MobileControlCounter"})
        EXPECT_NE(StaticFields::Find(s), nullptr) << s;
}

}  // namespace
}  // namespace kestrel::testing
