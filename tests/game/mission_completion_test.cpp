// Mission completion: unlocking, the completion dialogue, stars, cash, the rate prompt, Next.

#include <string>

#include "support/mission_fixture.h"

namespace kestrel::testing {
namespace {

using MissionCompletion = MissionFixture;

// Completion with `remaining` whole seconds left when the dialogue opens 2.5 s later.
void CompleteWithSecondsLeft(GameManagerzz& gm, int remaining) {
    // Half a second inside the whole second, away from zero (truncation is toward zero).
    const float inside = remaining >= 0 ? 0.5f : -0.5f;
    // For 72 seconds left the timer is set to 75; after 2.5 s it reads 72.5, which truncates to
    // 72. For -5 it is set to -3 and reads -5.5, which truncates to -5. The half second keeps
    // frame rounding from tipping the result into the next whole second.
    gm.CarBustedtimer = static_cast<float>(remaining) + inside + 2.5f;
    Level7Clear::LevelClear = true;
}

TEST_F(MissionCompletion, TheCompletionFrameFreezesThePlayerOut) {
    // The argument is a build index, one more than the level number. Index 5 is level 4, hence the
    // event Clear_Level_4 and the unlock key UnlockedLevel5.
    StartMission(5);
    Step(5);
    Level7Clear::LevelClear = true;
    // Two objectives reached in the same frame still make one completion: a single event is sent
    // and all the flags are cleared.
    Level9Clear::LevelClear = true;
    Step();
    EXPECT_TRUE(Shown(scene.BustedText));
    EXPECT_FALSE(Shown(scene.PauseBtn));
    EXPECT_FALSE(Shown(scene.CameraChangeBtn));
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    for (bool* f : AllObjectiveFlags())
        EXPECT_FALSE(*f);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel5"), 1);
    EXPECT_EQ(Events("Clear_Level_4"), 1u);
    EXPECT_TRUE(Shown(scene.Gas));  // hidden by the next pass
    Step();
    EXPECT_FALSE(Shown(scene.Gas));

    // The busted text gives way to the dialogue 2.5 s after completion, while time still runs at
    // normal speed.
    StepSeconds(2.5f);
    EXPECT_TRUE(Shown(scene.CompleteDialogue));
    EXPECT_FALSE(Shown(scene.BustedText));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(3.0f);  // 5.5 s after completion the world stops
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Counted again after several seconds, to show that later frames do not send the event a
    // second time.
    EXPECT_EQ(Events("Clear_Level_4"), 1u);
    EXPECT_FALSE(FieldOf<bool>(*scene.manager, "LevelClearAD"));
}

TEST_F(MissionCompletion, TheWorldStopsFiveAndAHalfSecondsAfterCompletion) {
    StartMission(5);
    Level7Clear::LevelClear = true;
    Step();
    // Stops just short of the limit; the further 0.1 s reaches it and sets the time scale to 0.
    StepSeconds(5.4f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

struct Unlock {
    int level;
    const char* key;  // nullptr: none
};

class UnlockKeys : public MissionFixture, public ::testing::WithParamInterface<Unlock> {};

TEST_P(UnlockKeys, ClearingALevelUnlocksTheNext) {
    const Unlock& u = GetParam();
    const int b = u.level + 1;
    StartMission(b);
    Level7Clear::LevelClear = true;
    Step();
    // Looks at each key from 1 to 33, so a wrongly written key fails as well as a missing one.
    for (int k = 1; k <= 33; ++k) {
        const std::string key = "UnlockedLevel" + std::to_string(k);
        // The null test comes first because comparing a string with a null pointer is undefined.
        // For level 31 the expected result is then false for each key.
        EXPECT_EQ(PlayerPrefs::HasKey(key), u.key && key == u.key) << key;
    }
    if (u.key) {
        EXPECT_EQ(PlayerPrefs::GetInt(u.key), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockKeys,
                         ::testing::Values(Unlock{1, "UnlockedLevel2"}, Unlock{2, "UnlockedLevel3"},
                                           Unlock{30, "UnlockedLevel31"}, Unlock{31, nullptr}));

class NextLoads : public MissionFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NextLoads, NextLoadsTheFollowingLevelOrTheMenuAfterTheLast) {
    const int b = GetParam();
    // Build index 32 holds the last level, and Next leads from there to index 1 instead of 33.
    const int expected = b == 32 ? 1 : b + 1;
    // Registered before the press, so that the loaded scene can be recognised by its marker
    // object.
    RegisterMarker(expected, "Loaded" + std::to_string(expected));
    StartMission(b);
    Level7Clear::LevelClear = true;
    // Just past the 2.5 s after which the dialogue and its Next button appear.
    StepSeconds(2.7f);
    ASSERT_TRUE(Shown(scene.NextBtn));
    AudioLog::Clear();
    Press(scene.NextBtn);

    const std::string n = std::to_string(b - 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    EXPECT_EQ(Events("NextClick_Level_" + n), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlCompleteAdCallDB"), 1);
    EXPECT_FALSE(scene.adCaller->bannerWanted());
    EXPECT_EQ(AudioLog::Count("btn_click"), 1);
    EXPECT_TRUE(platform.isActivityIndicatorShown());
    EXPECT_EQ(platform.activityIndicatorStyle(), ActivityIndicatorStyle::Small);
    // Next does not test the next level's unlock key.
    PlayerPrefs::DeleteKey("UnlockedLevel" + std::to_string(b));
    // The press only requests the load; the new scene is active after this frame.
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), expected);
    EXPECT_NE(GameObject::Find("Loaded" + std::to_string(expected)), nullptr);
    // The spinner keeps turning until the next scene's first frame stops it.
    EXPECT_TRUE(platform.isActivityIndicatorShown());
}

// The end of the range is left out, so this runs build indices 2 to 32, which are levels 1 to 31.
INSTANTIATE_TEST_SUITE_P(BuildIndices, NextLoads, ::testing::Range(2, 33));

// One row of the rating table: the time allowance and the seconds left go in, and the number of
// stars, the three reward texts and the cash added come out.
struct Stars {
    float allowance;
    int secondsLeft;
    int stars;
    const char* real;
    const char* bonus;
    const char* total;
    int cash;
};

class StarRating : public MissionFixture, public ::testing::WithParamInterface<Stars> {};

TEST_P(StarRating, StarsComeFromTheSinglePrecisionThresholdsAndCashFromTheAllowance) {
    const Stars& s = GetParam();
    // A starting balance shows that the reward is added to the cash and does not replace it.
    PlayerPrefs::SetInt("Cash", 1000);
    StartMission(5, {.timeAllowance = s.allowance});
    CompleteWithSecondsLeft(*scene.manager, s.secondsLeft);
    Step();
    StepSeconds(2.6f);
    ASSERT_TRUE(Shown(scene.CompleteDialogue));
    EXPECT_EQ(FieldOf<int>(*scene.manager, "convertTimeToIn"), s.secondsLeft);
    EXPECT_TRUE(scene.Star1->enabled());
    EXPECT_EQ(scene.Star2->enabled(), s.stars >= 2);
    EXPECT_EQ(scene.Star3->enabled(), s.stars >= 3);
    EXPECT_EQ(scene.RealReward->text, s.real);
    EXPECT_EQ(scene.BonusReward->text, s.bonus);
    EXPECT_EQ(scene.TotalReward->text, s.total);
    EXPECT_EQ(PlayerPrefManager::GetCash(), 1000 + s.cash);
}

// With an allowance of 120, 72 seconds give three stars, 71 and 48 give two, and 47 gives one. The
// rewards are the same in all five rows with 120, even at -5, so they do not depend on the time
// left. For 45.5 the shares 27.3 and 18.2 and the total are cut to 27, 18 and 45, and 27 seconds
// fall short of 27.3.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, StarRating,
    ::testing::Values(
        Stars{120, 72, 3, ":72", ":48", ":120", 120}, Stars{120, 71, 2, ":72", ":48", ":120", 120},
        Stars{120, 48, 2, ":72", ":48", ":120", 120}, Stars{120, 47, 1, ":72", ":48", ":120", 120},
        Stars{120, -5, 1, ":72", ":48", ":120", 120},
        // 0.6f * 100 is 60.0000038: 60 whole seconds are not enough.
        Stars{100, 60, 2, ":60", ":40", ":100", 100}, Stars{100, 61, 3, ":60", ":40", ":100", 100},
        Stars{45.5f, 27, 2, ":27", ":18", ":45", 45}));

TEST_F(MissionCompletion, ClearingAgainRewritesTheKeyAndPaysAgain) {
    StartMission(2);
    Level7Clear::LevelClear = true;
    StepSeconds(3.0f);
    // Restarting loads the level again in the following frame, and the second completion is set
    // off only after that.
    Press(scene.CompleteRestartBtn);
    Step();
    Level7Clear::LevelClear = true;
    StepSeconds(3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel2"), 1);
    // The default allowance of 120 is paid once for each completion.
    EXPECT_EQ(PlayerPrefManager::GetCash(), 240);
}

TEST_F(MissionCompletion, LevelThreeOpensItsDialogueOnTheNextFrame) {
    StartMission(4);
    // This objective skips the 2.5 s wait: the dialogue is still closed after the completion frame
    // and open one frame later, with no busted text.
    Level3Clear::LevelClear = true;
    Step();
    EXPECT_FALSE(Shown(scene.CompleteDialogue));
    Step();
    EXPECT_TRUE(Shown(scene.CompleteDialogue));
    EXPECT_FALSE(Shown(scene.BustedText));
}

// One row of the prompt table: platform, build index and stored RateUsDB before completion, then
// the expected panel, number of review requests, RateUsDB afterwards and whether the banner is
// shown.
struct RatePrompt {
    const char* name;
    RuntimePlatform platform;
    int buildIndex;
    int rateUsBefore;
    bool panel;
    int reviews;
    int rateUsAfter;
    bool banner;
};

class RatePromptTable : public MissionFixture, public ::testing::WithParamInterface<RatePrompt> {};

TEST_P(RatePromptTable, TheRatePromptFollowsPlatformLevelAndRateUsDB) {
    const RatePrompt& p = GetParam();
    platform.setPlatform(p.platform);
    PlayerPrefs::SetInt("RateUsDB", p.rateUsBefore);
    StartMission(p.buildIndex);
    StepSeconds(1.5f);  // the banner holder's banner has loaded
    const BannerId banner = scene.bannerHolder->banner();
    ASSERT_NE(ads.banner(banner), nullptr);
    ASSERT_TRUE(ads.banner(banner)->loaded);
    // The banner must be loaded but hidden at this point, so that a visible one later is the
    // result of the completion.
    ASSERT_FALSE(ads.banner(banner)->shown());

    Level7Clear::LevelClear = true;
    StepSeconds(2.7f);
    ASSERT_TRUE(Shown(scene.CompleteDialogue));
    EXPECT_EQ(Shown(scene.Rate_Us_Panel), p.panel);
    EXPECT_EQ(platform.reviewRequests(), p.reviews);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUsDB"), p.rateUsAfter);
    EXPECT_EQ(ads.banner(banner)->shown(), p.banner);
    // The reward is the same whether or not a prompt appears.
    EXPECT_EQ(PlayerPrefManager::GetCash(), 120);
}

// Android asks with the panel and iOS with a review request, after levels 3 and 6 only, and either
// one keeps the banner hidden. Level 6 also stores 1 in RateUsDB, while level 3 leaves it at 0.
// The Linux and Windows rows never ask, so the banner appears.
INSTANTIATE_TEST_SUITE_P(
    Rows, RatePromptTable,
    ::testing::Values(
        RatePrompt{"AndroidLevel3", RuntimePlatform::Android, 4, 0, true, 0, 0, false},
        RatePrompt{"AndroidLevel6", RuntimePlatform::Android, 7, 0, true, 0, 1, false},
        RatePrompt{"AndroidLevel3Rated", RuntimePlatform::Android, 4, 1, false, 0, 1, true},
        RatePrompt{"AndroidLevel6Rated", RuntimePlatform::Android, 7, 1, false, 0, 1, true},
        // Only exactly 0 asks: any other stored value is taken as rated.
        RatePrompt{"AndroidLevel6RateUsTwo", RuntimePlatform::Android, 7, 2, false, 0, 2, true},
        RatePrompt{"AndroidLevel4", RuntimePlatform::Android, 5, 0, false, 0, 0, true},
        RatePrompt{"IosLevel3", RuntimePlatform::IPhonePlayer, 4, 0, false, 1, 0, false},
        RatePrompt{"IosLevel6", RuntimePlatform::IPhonePlayer, 7, 0, false, 1, 1, false},
        RatePrompt{"LinuxLevel3", RuntimePlatform::LinuxPlayer, 4, 0, false, 0, 0, true},
        RatePrompt{"LinuxLevel6", RuntimePlatform::LinuxPlayer, 7, 0, false, 0, 0, true},
        RatePrompt{"WindowsLevel6", RuntimePlatform::WindowsPlayer, 7, 0, false, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionCompletion, AndroidShowsTheRatePanelAfterEveryLevelThreeUntilLevelSix) {
    platform.setPlatform(RuntimePlatform::Android);
    // Build indices 4 and 7 are levels 3 and 6. The panel shows in the first three rounds; the
    // third stores 1, and the last two stay without it.
    for (int b : {4, 4, 7, 4, 7}) {
        SCOPED_TRACE(b);
        // Read before the mission runs, because completing level 6 changes the value: in the third
        // round it is 0 here and 1 once the panel is showing.
        const bool expectPanel = PlayerPrefs::GetInt("RateUsDB") == 0;
        StartMission(b);
        Level7Clear::LevelClear = true;
        StepSeconds(2.7f);
        EXPECT_EQ(Shown(scene.Rate_Us_Panel), expectPanel);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("RateUsDB"), 1);
}

}  // namespace
}  // namespace kestrel::testing
