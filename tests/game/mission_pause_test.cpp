// Pause and resume, restart and menu, the fall with its free rewind, the revive offer against a
// rewarded video, and failure.

#include <string>
#include <string_view>

#include "services/ads/ads.h"
#include "support/mission_fixture.h"

namespace kestrel::testing {
namespace {

using MissionPause = MissionFixture;

// A scene without the ad objects, so that the ad-call flags stay as the manager wrote them.
MissionSceneOptions NoAds() {
    MissionSceneOptions o;
    o.ads = false;
    return o;
}

TEST_F(MissionPause, PauseShowsTheDialogueAtOnceAndStopsTheWorldHalfASecondLater) {
    // The saved scheme is written before the mission starts. The press is expected to bring it
    // back as `control` 3 with the joystick's button marked as chosen.
    PlayerPrefs::SetInt("ControlSelect", 3);
    StartMission(5, NoAds());
    Press(scene.PauseBtn);  // shown by the first frame
    EXPECT_EQ(scene.my->control, 3);
    EXPECT_EQ(scene.my->joyStick->sprite, kChosen);
    // Event names carry the build index less one, so the mission started as scene 5 reports as
    // Level_4.
    EXPECT_EQ(Events("PauseClick_Level_4"), 1u);
    EXPECT_FALSE(Shown(scene.PauseBtn));
    EXPECT_FALSE(Shown(scene.CameraChangeBtn));
    // With no ad objects in the scene nothing takes the request back to 0, so the 1 written by the
    // pause can still be read here.
    EXPECT_EQ(PlayerPrefs::GetInt("PauseAdCallDB"), 1);
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_TRUE(GameManagerzz::isPause);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    // What is checked above holds straight after the press. The dialogue and the hidden controls
    // are checked after a frame has run.
    Step();
    EXPECT_TRUE(Shown(scene.PauseDialogue));
    for (const Ref<GameObject>& c : scene.Controls())
        EXPECT_FALSE(Shown(c)) << c->name;
    // The step above and these 0.44 s stay short of the half second. The next 0.06 s bring the
    // total to 0.5 s plus one step, so the stop must fall between the two checks.
    StepSeconds(0.44f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.06f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(IsAlreadyPaused());
    // Held at 0: the countdown stands still.
    const float left = scene.manager->CarBustedtimer;
    Time::SetTimeScale(1.0f);  // anything that lets the clock run is overridden by the pass
    Step(20);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The tolerance leaves room for about one 0.02 s frame of countdown before the time scale is
    // put back to 0.
    EXPECT_NEAR(scene.manager->CarBustedtimer, left, 0.021f);
}

TEST_F(MissionPause, ResumeRunsTheWorldAgain) {
    StartMission(5);
    StepSeconds(2.1f);
    Press(scene.PauseBtn);
    // One second is past the half-second delay, so the resume starts from a world that has really
    // stopped.
    StepSeconds(1.0f);
    AudioLog::Clear();
    Press(scene.ResumeBtn);
    // Nothing is stepped between the press and these checks, so the resume has to undo the pause
    // within the click itself.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(IsAlreadyPaused());
    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    EXPECT_TRUE(Shown(scene.PauseBtn));
    EXPECT_TRUE(Shown(scene.CameraChangeBtn));
    EXPECT_FALSE(Shown(scene.PauseDialogue));
    EXPECT_EQ(AudioLog::Count("btn_click"), 1);
    // Two more seconds outlast the half-second delay, so a stop left over from the pause would
    // show up here.
    StepSeconds(2.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.Gas));
}

// In work mode (the arm's buttons up, the driving controls hidden) a pause and resume must
// give the arm back, not the driving controls of a vehicle that is not there.
TEST_F(MissionPause, ResumeGivesBackTheControlsInUseBeforeThePause) {
    StartMission(5);
    StepSeconds(2.1f);
    ASSERT_EQ(GameManagerzz::MobileControlCounter, 1);
    // A pause also sets this counter to 0, so during a pause its value cannot tell work mode from
    // driving. The resume has to rely on what was kept before the pause.
    GameManagerzz::MobileControlCounter = 0;  // a hand-over station switched to work mode
    Step();
    Press(scene.PauseBtn);
    scene.manager->PauseClick();  // a second pause (a key) must not overwrite what was kept
    StepSeconds(1.0f);
    Press(scene.ResumeBtn);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown(scene.Gas));

    // Driving again: a pause and resume brings the driving controls back as before.
    GameManagerzz::MobileControlCounter = 1;
    // The kept value must be taken afresh at each pause. If the 0 from the first round were still
    // in use, the counter would come back as 0 here.
    Step();
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    Press(scene.ResumeBtn);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(scene.Gas));
}

TEST_F(MissionPause, AResumeWithinHalfASecondDoesNotStopTheWorldLater) {
    StartMission(5, NoAds());
    Press(scene.PauseBtn);
    StepSeconds(0.2f);
    Press(scene.ResumeBtn);
    // The stop is a delayed call still pending 0.2 s after the press. If the resume did not cancel
    // it, the world would stop 0.3 s into the resumed game.
    EXPECT_FALSE(scene.manager->IsInvoking("DelayPauseCall"));
    StepSeconds(2.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(IsAlreadyPaused());
}

TEST_F(MissionPause, NoClickSoundWhenSoundIsNotExactlyTrue) {
    StartMission(5);
    // The match is case-sensitive, so "true" counts as off. It is written after the mission has
    // started and must still silence the click, so the status has to be read at the press.
    PlayerPrefs::SetString("Sound Status", "true");
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    AudioLog::Clear();
    Press(scene.ResumeBtn);
    EXPECT_EQ(AudioLog::Count("btn_click"), 0);
}

// A screen size in pixels and whether a pause is expected to show the banners on it.
struct ScreenCase {
    int width, height;
    bool banners;
};

class PauseBanners : public MissionFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PauseBanners, PauseShowsTheBannersOnlyOnScreensOfAtLeast1280By720) {
    const ScreenCase& s = GetParam();
    // The size is set before the mission starts, so the same screen is in force from the first
    // frame to the last check.
    platform.setScreenSize(s.width, s.height);
    StartMission(5);
    StepSeconds(2.5f);  // both banners have loaded and been hidden
    const StandInBanner* holder = ads.banner(scene.bannerHolder->banner());
    ASSERT_NE(holder, nullptr);
    // Without a loaded banner the small-screen cases would pass for the wrong reason, since there
    // would be nothing to show.
    ASSERT_TRUE(holder->loaded);
    Press(scene.PauseBtn);
    Step();
    EXPECT_EQ(scene.adCaller->bannerWanted(), s.banners);
    EXPECT_EQ(holder->shown(), s.banners);
    Press(scene.ResumeBtn);
    Step();
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_FALSE(holder->shown());
}

// 1280 by 720 is the smallest size that passes. The last two cases each miss one side by a single
// pixel, which shows that width and height are both required.
INSTANTIATE_TEST_SUITE_P(Sizes, PauseBanners,
                         ::testing::Values(ScreenCase{1280, 720, true},
                                           ScreenCase{1920, 1080, true},
                                           ScreenCase{1279, 720, false},
                                           ScreenCase{1280, 719, false}));

TEST_F(MissionPause, AFallDuringThePauseWindowIsDropped) {
    StartMission(5);
    Press(scene.PauseBtn);
    Step();
    VehicleDrop::VehicleDropBool = true;
    Step();
    // The flag is cleared during the pause instead of being kept for later, so the resume has no
    // fall left to react to.
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
    Press(scene.ResumeBtn);
    // The revive offer follows an unanswered fall by about 4.5 s. Six seconds is enough to see
    // that no such countdown was started.
    StepSeconds(6.0f);
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(scene.manager->SavemeBool);
}

// The rows of the pause / rewind / revive / failure state table, walked in order.
TEST_F(MissionPause, FirstFallOffersTheRewindAndLaterTheReviveBesideIt) {
    StartMission(5);
    // A fall is reported through this static flag. The manager picks it up in the next frame and
    // clears it, so one fall is handled once.
    VehicleDrop::VehicleDropBool = true;
    Step();
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(scene.manager->SavemeBool);
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
    // Together with the next wait this brackets the offer's delay: the dialogue is still hidden
    // after 4.4 s and a step, and up 0.2 s later.
    StepSeconds(4.4f);
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
}

TEST_F(MissionPause, ARewindPlaysFiveSecondsThenHoldsStillForOne) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.RewindClickBtn);
    EXPECT_TRUE(rewind->rewinding());
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(scene.manager->SavemeBool);
    // A fall while rewinding is not reacted to.
    VehicleDrop::VehicleDropBool = true;
    Step();
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    // One step has already run since the press, so 4.9 s more is still inside the five seconds and
    // the following 0.1 s goes past them.
    StepSeconds(4.9f);
    EXPECT_TRUE(rewind->rewinding());
    StepSeconds(0.1f);
    EXPECT_FALSE(rewind->rewinding());
    EXPECT_TRUE(rewind->frozen());
    EXPECT_EQ(RewindCounter(), 1);
    // The fall raised during the rewind must be gone by its end. Otherwise the next frames would
    // treat it as a new fall.
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
    StepSeconds(1.0f);
    EXPECT_FALSE(rewind->frozen());
    // More than six seconds have passed since the fall, beyond the 4.5 s after which an unanswered
    // fall offers the revive. Pressing rewind must therefore have ended that countdown.
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
}

TEST_F(MissionPause, PressingRewindWhileRewindingStopsIt) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.RewindClickBtn);
    // The press hides the button, so it is switched back on by hand to make a second press
    // possible.
    scene.RewindClickBtn->SetActive(true);
    Press(scene.RewindClickBtn);
    EXPECT_FALSE(rewind->rewinding());
}

TEST_F(MissionPause, TheEndOfARewindLeavesOneRewindUsedAndHoldsStillUnlessAlreadyFrozen) {
    // The end of a rewind sets the counter to 1 and does not add to it: 2 becomes 1 just as 0
    // does.
    const struct {
        int counterBefore;
        bool frozenBefore;
        int counterAfter;
        bool unfreezePending;
    } cases[] = {
        {0, false, 1, true},
        {1, false, 1, true},
        {2, false, 1, true},
        {0, true, 1, false},  // frozen already: nothing more is scheduled
    };
    StartMission(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "counter " << c.counterBefore << ", frozen " << c.frozenBefore);
        // Each case leaves everything frozen, so the state is released before the wanted one is
        // set up.
        rewind->UnfreezeAll();
        if (c.frozenBefore)
            rewind->FreezeAll();
        SetFieldOf<int>(*scene.manager, "RewindCounter", c.counterBefore);
        // The flag is raised by hand so that the check below proves that the end of a rewind
        // clears it.
        VehicleDrop::VehicleDropBool = true;
        ASSERT_TRUE(CallMethod(*scene.manager, "StopRewinding"));
        EXPECT_FALSE(VehicleDrop::VehicleDropBool);
        EXPECT_EQ(RewindCounter(), c.counterAfter);
        EXPECT_TRUE(rewind->frozen());
        EXPECT_EQ(scene.manager->IsInvoking("UnFreezingAll"), c.unfreezePending);
        // A call left pending by one case would be mistaken for the next one's, and the last case
        // expects none at all.
        scene.manager->CancelInvoke("UnFreezingAll");
    }
}

TEST_F(MissionPause, ASecondFallOffersTheReviveAtOnce) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.RewindClickBtn);
    // This covers the five seconds of rewind and the one second of stillness, so the second fall
    // meets a world that runs normally.
    StepSeconds(6.5f);
    // A counter of 1 means the free rewind has been used. It is what sends the next fall straight
    // to the revive, without the rewind button or the countdown.
    ASSERT_EQ(RewindCounter(), 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(scene.manager->SavemeBool);
}

// The revive earned while running, and while the pause dialogue is up (the rewind button then
// waits: it is shown only when not paused).
class ReviveEarned : public MissionFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ReviveEarned, GivesAFreeRewindAgain) {
    const bool paused = GetParam();
    StartMission(5, NoAds());
    // Starting with the free rewind already used makes the first fall offer the revive at once.
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
    // The request for a video is a stored 1. No ad caller is in the scene to answer it, so the
    // test writes the outcome itself further down.
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 1);
    Step(3);
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));  // waiting for the video
    if (paused) {
        Press(scene.PauseBtn);
        Step();
    }
    // The outcome comes back through this key: 1 is a video watched to its reward, 2 is one not
    // earned, and 0 means that nothing is waiting.
    PlayerPrefs::SetInt("RewardWacthed", 1);
    Step();
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_EQ(Shown(scene.RewindClickBtn), !paused);
    // Earning the revive puts the counter back to 0, so the next fall is treated like a first one.
    EXPECT_EQ(RewindCounter(), 0);
    // The outcome is set back to 0 once used, so the next frame does not act on the same video
    // again.
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);
    EXPECT_FALSE(scene.manager->MissionFailed);
}

INSTANTIATE_TEST_SUITE_P(PausedOrNot, ReviveEarned, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Paused" : "Running"; });

TEST_F(MissionPause, ReviveEarnedThroughTheAdCallerEndToEnd) {
    StartMission(5);
    StepSeconds(1.5f);  // the ad caller's rewarded video has loaded
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
    StepSeconds(7.0f);
    EXPECT_EQ(ads.rewardedVideosShown(), 1);
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
    EXPECT_EQ(RewindCounter(), 0);
}

TEST_F(MissionPause, ReviveOfferedByTheCountdownComesBackAfterTheVideo) {
    StartMission(5, NoAds());
    VehicleDrop::VehicleDropBool = true;
    Step();
    // Here the counter is still 0, so the offer comes from the countdown, beside the rewind
    // button. The tests above reach it at once and have no countdown running.
    StepSeconds(4.6f);
    ASSERT_TRUE(Shown(scene.RewardAdDialogue));
    PlayerPrefs::SetInt("RewardWacthed", 1);
    Step();
    // The countdown still runs: the offer is shown again on the next frame.
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
}

TEST_F(MissionPause, YesWithoutInternetLeavesTheOfferUp) {
    StartMission(5, NoAds());
    platform.setInternetReachability(NetworkReachability::NotReachable);
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
    Step();
    // Without a connection no request may be stored. The offer stays up, so the player can still
    // choose.
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 0);
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
}

TEST_F(MissionPause, VideoNotEarnedFailsTheMissionOnceAndStopsTheWorldLater) {
    StartMission(5, NoAds());
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
    // The value 2 stands for a video that ended without a reward, and it must lead to the same
    // failure as a refusal.
    PlayerPrefs::SetInt("RewardWacthed", 2);
    Step();
    EXPECT_TRUE(scene.manager->MissionFailed);
    EXPECT_TRUE(Shown(scene.FailDialogue));
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(Shown(scene.PauseBtn));
    EXPECT_FALSE(Shown(scene.CameraChangeBtn));
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlFailedAdCallDB"), 1);
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);

    PlayerPrefs::SetInt("LvlFailedAdCallDB", 0);  // as the ad caller would after serving it
    // The world stops about 6.5 s after the failure. At 6.3 s and a step it still runs, and 0.2 s
    // later it is held.
    StepSeconds(6.3f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The request was set to 0 by hand above. Had the failure been handled again in a later frame,
    // it would be 1 here and the event count would be 2.
    EXPECT_EQ(PlayerPrefs::GetInt("LvlFailedAdCallDB"), 0);
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
    EXPECT_TRUE(Shown(scene.FailDialogue));
}

TEST_F(MissionPause, OtherVideoOutcomesAreLeftAlone) {
    StartMission(5, NoAds());
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    // Neither value is a known outcome. Such a value must stay stored as it is, and neither grant
    // a rewind nor fail the mission.
    for (int outcome : {3, -1}) {
        SCOPED_TRACE(outcome);
        PlayerPrefs::SetInt("RewardWacthed", outcome);
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), outcome);
        EXPECT_TRUE(Shown(scene.RewardAdDialogue));
        EXPECT_FALSE(Shown(scene.RewindClickBtn));
        EXPECT_EQ(RewindCounter(), 1);
        EXPECT_FALSE(scene.manager->MissionFailed);
    }
}

TEST_F(MissionPause, FailureShowsTheBannerHolderOnce) {
    StartMission(5);
    StepSeconds(1.5f);
    const StandInBanner* holder = ads.banner(scene.bannerHolder->banner());
    ASSERT_NE(holder, nullptr);
    // A failure can be raised by setting the field directly; the manager reacts to it in the next
    // frame.
    scene.manager->MissionFailed = true;
    Step();
    EXPECT_TRUE(holder->shown());
}

TEST_F(MissionPause, AfterABackgroundReturnAFailedMissionStopsAgainLater) {
    StartMission(5, NoAds());
    scene.manager->MissionFailed = true;
    // Seven seconds is past the 6.5 s delay, so the world has already stopped once before the app
    // goes to the background.
    StepSeconds(7.0f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // The return itself sets the time running, before any frame. The stop then has to be scheduled
    // again, with its full delay counted from the return: not yet at 6.4 s, done by 6.6 s.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(6.4f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
}

TEST_F(MissionPause, NoWhileTheRewindButtonIsAlsoShownFailsAndHidesBoth) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    // The wait is long enough for the countdown to put the offer beside the rewind button, which
    // is the only state in which both are up for No to hide.
    StepSeconds(4.6f);
    ASSERT_TRUE(Shown(scene.RewardAdDialogue));
    ASSERT_TRUE(Shown(scene.RewindClickBtn));
    Press(scene.NoBtn);
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_TRUE(scene.manager->MissionFailed);
    EXPECT_FALSE(scene.manager->SavemeBool);
    Step();
    EXPECT_TRUE(Shown(scene.FailDialogue));
    StepSeconds(5.0f);
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));  // the countdown was stopped
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
}

TEST_F(MissionPause, RestartAfterAFailureLoadsTheSameMissionFresh) {
    StartMission(5);
    StepSeconds(1.5f);  // the banner holder's banner has loaded
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    scene.manager->MissionFailed = true;
    // The world is stopped by now, so the restart has to work from a time scale of 0.
    StepSeconds(7.0f);
    const StandInBanner* holder = ads.banner(scene.bannerHolder->banner());
    ASSERT_TRUE(holder && holder->shown());
    Press(scene.FailRestartBtn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    EXPECT_EQ(Events("RestartClick_Level_4"), 1u);
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_TRUE(holder->shown());  // the holder is not touched by a restart
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    // The fixture's `manager` refers to the new scene's manager after the step. This copy keeps
    // hold of the old one and tests false once that object is destroyed.
    const Ref<GameManagerzz> old = scene.manager;
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_EQ(RewindCounter(), 0);
    EXPECT_FALSE(Shown(scene.FailDialogue));
    EXPECT_EQ(Events("start_Level_4"), 2u);
    // Eight seconds is longer than the 6.5 s delay of a failure, so a stop carried over from the
    // left mission would be caught.
    StepSeconds(8.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Which of the manager's button handlers click (once, with "Sound Status" exactly "True").
TEST_F(MissionPause, OnlyNextResumeAndTheSchemeChoicesClick) {
    const struct {
        const char* handler;
        int clicks;
    } handlers[] = {
        {"Next", 1},
        {"Resume", 1},
        {"SteeringControlSelect", 1},
        {"TiltControlSelect", 1},
        {"TouchControlSelect", 1},
        {"PauseClick", 0},
        {"RestartLevel", 0},
        {"MainMenu", 0},
        {"RewindBtnClick", 0},
        {"Yes_Click", 0},
        {"No_Click", 0},
    };
    // Markers stand in for the menu and for the mission after this one, so that `MainMenu` and
    // `Next` have a scene to go to.
    RegisterMarker(1, "Menu");
    RegisterMarker(6, "Level5");
    StartMission(5);
    // No frame is stepped between the calls, so a load asked for by one handler cannot replace the
    // manager before the next one is called.
    for (const auto& h : handlers) {
        AudioLog::Clear();
        ASSERT_TRUE(CallMethod(*scene.manager, h.handler)) << h.handler;
        EXPECT_EQ(AudioLog::Count("btn_click"), h.clicks) << h.handler;
    }
}

TEST_F(MissionPause, MainMenuLoadsTheMenuHalfASecondLater) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    Press(scene.PauseBtn);
    StepSeconds(5.0f);  // the pause's interstitial (1 s to load, 3 s up) has come and gone
    ASSERT_FALSE(Ads::Get().IsShowingFullScreenAd());
    Press(scene.PauseMenuBtn);
    // The menu load is a delayed call that runs on game time. If the press did not set the time
    // scale back to 1, the half second would never pass.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    EXPECT_EQ(Events("MenuClick_Level_4"), 1u);
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    // The two waits bracket the delay: the mission is still active after 0.46 s, and the menu
    // after 0.52 s.
    StepSeconds(0.46f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
    StepSeconds(0.06f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

// A mission with one of its dialogues brought up: "pause", "completion" or "failure".
class FromDialogue : public MissionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Comparing with a `string_view` compares the text. Two plain `const char*` values would be
    // compared by address.
    bool Is(std::string_view dialogue) const { return GetParam() == dialogue; }
    /// When the world stops after the dialogue was brought up.
    float WorldStop() const { return Is("pause") ? 0.5f : Is("completion") ? 5.5f : 6.5f; }
    /// Brings the dialogue up and lets `seconds` of game time pass.
    void Open(float seconds) {
        // A pause is applied by the click itself. Completion and failure are only flagged here and
        // take effect in the first frame stepped below.
        if (Is("pause"))
            Press(scene.PauseBtn);
        else if (Is("completion"))
            Level7Clear::LevelClear = true;
        else
            scene.manager->MissionFailed = true;
        StepSeconds(seconds);
    }
    const Ref<GameObject>& RestartBtn() const {
        return Is("pause")        ? scene.PauseRestartBtn
               : Is("completion") ? scene.CompleteRestartBtn
                                  : scene.FailRestartBtn;
    }
    const Ref<GameObject>& MenuBtn() const {
        return Is("pause")        ? scene.PauseMenuBtn
               : Is("completion") ? scene.CompleteMenuBtn
                                  : scene.FailMenuBtn;
    }
};

// Restart from any of the three: the same mission, fresh.
TEST_P(FromDialogue, RestartStartsTheSameMissionAfresh) {
    StartMission(5, NoAds());
    // Half a second past the stop, every one of the three is held at time scale 0 when restart is
    // pressed.
    Open(WorldStop() + 0.5f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    const Ref<GameManagerzz> old = scene.manager;
    Press(RestartBtn());
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
    EXPECT_EQ(Events("start_Level_4"), 2u);
    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    EXPECT_FALSE(scene.manager->MissionFailed);
    // This is longer than the longest of the three delays, 6.5 s, so a stop still pending from the
    // left mission would show.
    StepSeconds(8.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.PauseBtn));
    EXPECT_FALSE(Shown(scene.PauseDialogue));
    EXPECT_FALSE(Shown(scene.CompleteDialogue));
    EXPECT_FALSE(Shown(scene.FailDialogue));
    // Nothing of the left mission comes back.
    EXPECT_EQ(Events("Clear_Level_4"), Is("completion") ? 1u : 0u);
    EXPECT_EQ(Events("Fail_Level_4"), Is("failure") ? 1u : 0u);
}

// A menu press while the world stop is still pending must still reach the menu: the stop would
// otherwise hold the time scale at 0 before the delayed load.
TEST_P(FromDialogue, MenuJustBeforeTheWorldStopsStillLoadsTheMenu) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    // The press comes 0.3 s before the stop and the load needs 0.5 s. A stop that is not cancelled
    // would therefore strike 0.2 s before the load and freeze it.
    Open(WorldStop() - 0.3f);
    ASSERT_EQ(Time::timeScale(), 1.0f);
    Press(MenuBtn());
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, FromDialogue,
                         ::testing::Values("pause", "completion", "failure"));

TEST_F(MissionPause, DisablingTheManagerCancelsAPendingMenuLoad) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    Press(scene.PauseBtn);
    Step();
    Press(scene.PauseMenuBtn);
    // The load is still pending at this point. Switching off the manager's object must drop it, so
    // after twice the delay the mission is still the active scene.
    scene.manager->gameObject()->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
}

}  // namespace
}  // namespace kestrel::testing
