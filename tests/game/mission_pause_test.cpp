// Pause and resume, restart and menu, the fall with its free rewind, the revive offer against a
// rewarded video, and failure.

#include <string>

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
    PlayerPrefs::SetInt("ControlSelect", 3);
    StartMission(5, NoAds());
    Press(scene.PauseBtn);  // shown by the first frame
    EXPECT_EQ(scene.my->control, 3);
    EXPECT_EQ(scene.my->joyStick->sprite, kChosen);
    EXPECT_EQ(Events("PauseClick_Level_4"), 1u);
    EXPECT_FALSE(Shown(scene.PauseBtn));
    EXPECT_FALSE(Shown(scene.CameraChangeBtn));
    EXPECT_EQ(PlayerPrefs::GetInt("PauseAdCallDB"), 1);
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_TRUE(GameManagerzz::isPause);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    Step();
    EXPECT_TRUE(Shown(scene.PauseDialogue));
    for (const Ref<GameObject>& c : scene.Controls())
        EXPECT_FALSE(Shown(c)) << c->name;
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
    EXPECT_NEAR(scene.manager->CarBustedtimer, left, 0.021f);
}

TEST_F(MissionPause, ResumeRunsTheWorldAgain) {
    StartMission(5);
    StepSeconds(2.1f);
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    AudioLog::Clear();
    Press(scene.ResumeBtn);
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
    StepSeconds(2.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.Gas));
}

TEST_F(MissionPause, AResumeWithinHalfASecondDoesNotStopTheWorldLater) {
    StartMission(5);
    Press(scene.PauseBtn);
    StepSeconds(0.2f);
    Press(scene.ResumeBtn);
    EXPECT_FALSE(scene.manager->IsInvoking("DelayPauseCall"));
    StepSeconds(2.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(IsAlreadyPaused());
}

TEST_F(MissionPause, NoClickSoundWhenSoundIsNotExactlyTrue) {
    StartMission(5);
    PlayerPrefs::SetString("Sound Status", "true");
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    AudioLog::Clear();
    Press(scene.ResumeBtn);
    EXPECT_EQ(AudioLog::Count("btn_click"), 0);
}

struct ScreenCase {
    int width, height;
    bool banners;
};

class PauseBanners : public MissionFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PauseBanners, PauseShowsTheBannersOnlyOnScreensOfAtLeast1280By720) {
    const ScreenCase& s = GetParam();
    platform.setScreenSize(s.width, s.height);
    StartMission(5);
    StepSeconds(2.5f);  // both banners have loaded and been hidden
    const StandInBanner* holder = ads.banner(scene.bannerHolder->banner());
    ASSERT_NE(holder, nullptr);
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
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
    Press(scene.ResumeBtn);
    StepSeconds(6.0f);
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(scene.manager->SavemeBool);
}

// The rows of the pause / rewind / revive / failure state table, walked in order.
TEST_F(MissionPause, FirstFallOffersTheRewindAndLaterTheReviveBesideIt) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(scene.manager->SavemeBool);
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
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
    StepSeconds(4.9f);
    EXPECT_TRUE(rewind->rewinding());
    StepSeconds(0.1f);
    EXPECT_FALSE(rewind->rewinding());
    EXPECT_TRUE(rewind->frozen());
    EXPECT_EQ(RewindCounter(), 1);
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);
    StepSeconds(1.0f);
    EXPECT_FALSE(rewind->frozen());
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
}

TEST_F(MissionPause, PressingRewindWhileRewindingStopsIt) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.RewindClickBtn);
    scene.RewindClickBtn->SetActive(true);
    Press(scene.RewindClickBtn);
    EXPECT_FALSE(rewind->rewinding());
}

TEST_F(MissionPause, ASecondFallOffersTheReviveAtOnce) {
    StartMission(5);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.RewindClickBtn);
    StepSeconds(6.5f);
    ASSERT_EQ(RewindCounter(), 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
    EXPECT_FALSE(Shown(scene.RewindClickBtn));
    EXPECT_FALSE(scene.manager->SavemeBool);
}

TEST_F(MissionPause, ReviveEarnedGivesAFreeRewindAgain) {
    StartMission(5, NoAds());
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 1);
    Step(3);
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));  // waiting for the video
    PlayerPrefs::SetInt("RewardWacthed", 1);
    Step();
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
    EXPECT_EQ(RewindCounter(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);
    EXPECT_FALSE(scene.manager->MissionFailed);
}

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
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 0);
    EXPECT_TRUE(Shown(scene.RewardAdDialogue));
}

TEST_F(MissionPause, VideoNotEarnedFailsTheMissionOnceAndStopsTheWorldLater) {
    StartMission(5, NoAds());
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    Press(scene.YesBtn);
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
    StepSeconds(6.3f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlFailedAdCallDB"), 0);
    EXPECT_EQ(Events("Fail_Level_4"), 1u);
    EXPECT_TRUE(Shown(scene.FailDialogue));
}

TEST_F(MissionPause, FailureShowsTheBannerHolderOnce) {
    StartMission(5);
    StepSeconds(1.5f);
    const StandInBanner* holder = ads.banner(scene.bannerHolder->banner());
    ASSERT_NE(holder, nullptr);
    scene.manager->MissionFailed = true;
    Step();
    EXPECT_TRUE(holder->shown());
}

TEST_F(MissionPause, AfterABackgroundReturnAFailedMissionStopsAgainLater) {
    StartMission(5, NoAds());
    scene.manager->MissionFailed = true;
    StepSeconds(7.0f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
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
    const Ref<GameManagerzz> old = scene.manager;
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
    EXPECT_FALSE(scene.manager->MissionFailed);
    EXPECT_FALSE(GameManagerzz::isPause);
    EXPECT_EQ(RewindCounter(), 0);
    EXPECT_FALSE(Shown(scene.FailDialogue));
    EXPECT_EQ(Events("start_Level_4"), 2u);
    StepSeconds(8.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionPause, RestartAndMenuDoNotClick) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    Press(scene.PauseBtn);
    Step();
    AudioLog::Clear();
    Press(scene.PauseMenuBtn);
    Press(scene.PauseRestartBtn);
    EXPECT_EQ(AudioLog::Count("btn_click"), 0);
}

TEST_F(MissionPause, MainMenuLoadsTheMenuHalfASecondLater) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    Press(scene.PauseMenuBtn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    EXPECT_EQ(Events("MenuClick_Level_4"), 1u);
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    StepSeconds(0.46f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
    StepSeconds(0.06f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

// A menu press while a world stop is still pending (pause, completion or failure) must still
// reach the menu: the stop would otherwise hold the time scale at 0 before the delayed load.
class MenuWithAPendingStop : public MissionFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuWithAPendingStop, TheMenuStillLoads) {
    const std::string from = GetParam();
    RegisterMarker(1, "Menu");
    StartMission(5);
    Ref<GameObject> menuBtn;
    if (from == "pause") {
        Press(scene.PauseBtn);
        StepSeconds(0.2f);
        menuBtn = scene.PauseMenuBtn;
    } else if (from == "completion") {
        Level7Clear::LevelClear = true;
        StepSeconds(5.2f);
        menuBtn = scene.CompleteMenuBtn;
    } else {
        scene.manager->MissionFailed = true;
        StepSeconds(6.2f);
        menuBtn = scene.FailMenuBtn;
    }
    Press(menuBtn);
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, MenuWithAPendingStop,
                         ::testing::Values("pause", "completion", "failure"));

TEST_F(MissionPause, DisablingTheManagerCancelsAPendingMenuLoad) {
    RegisterMarker(1, "Menu");
    StartMission(5);
    Press(scene.PauseBtn);
    Step();
    Press(scene.PauseMenuBtn);
    scene.manager->gameObject()->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 5);
}

}  // namespace
}  // namespace kestrel::testing
