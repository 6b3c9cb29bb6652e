/*
 * Tests a component that watches request flags in PlayerPrefs and answers them with full-screen
 * ads. A test sets a flag to 1 and steps a frame; the caller sets it back to 0 and shows an
 * interstitial or a rewarded video, but leaves it at 1 while the ad is still loading or another is
 * on screen. A rewarded video reports back through RewardWacthed: 1 for watched, 2 for closed
 * early, 0 for no outcome yet. The caller also has a banner, which follows the last show or hide
 * call.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/ads/AdsCallerManager.h"

namespace {

using namespace kestrel;

class AdsCallerTest : public AdsFixture {
protected:
    // The ids are set before EndBuild, so the caller has them when it wakes. No frame is stepped
    // here; that is left to the test.
    AdsCallerManager* AddCaller() {
        world.BeginBuild();
        GameObject* go = Create("AdCaller");
        auto* caller = go->AddComponent<AdsCallerManager>();
        caller->BannerAdId = "caller-banner";
        caller->InterstitialAdId = "caller-interstitial";
        caller->RewardedVideoAdId = "caller-rewarded";
        world.EndBuild();
        return caller;
    }
    /// A caller whose interstitial and rewarded video have loaded.
    AdsCallerManager* AddReadyCaller() {
        AdsCallerManager* caller = AddCaller();
        Step();
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // If the loads take more than 10 s the failure is recorded and the test goes on.
        EXPECT_TRUE(
            StepUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardedVideoLoaded(); }));
        return caller;
    }
    // Both kinds of ad use the same overlay, so tests that care which one is up check its kind as
    // well.
    bool OverlayUp() const { return ads.overlay().visible; }
};

// Ads run on the unscaled clock: the pause and failure ads come while the world is stopped.
TEST_F(AdsCallerTest, EachInterstitialFlagIsServedOnceAndReset) {
    for (const char* key : {"PauseAdCallDB", "LvlCompleteAdCallDB", "LvlFailedAdCallDB"}) {
        SCOPED_TRACE(key);
        AddReadyCaller();
        Time::SetTimeScale(0.0f);
        // The service outlives the cases and its count goes on: 0 to 1 for the first flag, 1 to 2
        // for the second. Only the difference is meaningful.
        const int before = ads.interstitialsShown();

        PlayerPrefs::SetInt(key, 1);
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt(key), 0);
        EXPECT_TRUE(OverlayUp());
        EXPECT_EQ(ads.overlay().kind, AdOverlay::Kind::Interstitial);
        EXPECT_EQ(ads.overlay().title, StandInAdService::kInterstitialTitle);
        EXPECT_EQ(ads.interstitialsShown(), before + 1);

        EXPECT_TRUE(StepUntil([&] { return !OverlayUp(); }));
        // The fixture sets the interval between interstitials to 0, so the frequency cap cannot be
        // what keeps a second one away.
        Step(30, 0.1f);  // a next one loads, but the flag was served: nothing more is shown
        EXPECT_EQ(ads.interstitialsShown(), before + 1);
        EXPECT_EQ(ads.rewardedVideosShown(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);

        Time::SetTimeScale(1.0f);
        world.Clear();
    }
}

TEST_F(AdsCallerTest, ARewardedVideoWritesItsOutcome) {
    struct Case {
        const char* name;
        bool interactive;
        RewardedOutcome outcome;
        float closeAfter;  // interactive only: press close after this long; < 0 never
        int expected;
        float endsAfter;  // seconds of unscaled time from showing to the outcome
    };
    // Headless, the preset outcome decides: 5 s for watched, 1 s for closed early. In a window the
    // viewer decides, so those two cases preset the opposite of what they expect, to show that the
    // preset is ignored.
    const Case cases[] = {
        {"headless, watched (the default)", false, RewardedOutcome::Watched, -1.0f, 1, 5.0f},
        {"headless, closed early", false, RewardedOutcome::ClosedEarly, -1.0f, 2, 1.0f},
        {"window, left to run", true, RewardedOutcome::ClosedEarly, -1.0f, 1, 5.0f},
        {"window, closed after 2 s", true, RewardedOutcome::Watched, 2.0f, 2, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddReadyCaller();
        ads.SetInteractive(c.interactive);
        // Only the last case skips this call; it relies on Watched, which the end of the case
        // before has put back.
        if (!c.interactive || c.outcome != RewardedOutcome::Watched) {
            ads.SetRewardedOutcome(c.outcome);
        }

        PlayerPrefs::SetInt("RewardAdCallDB", 1);
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 0);
        ASSERT_TRUE(OverlayUp());
        EXPECT_EQ(ads.overlay().kind, AdOverlay::Kind::RewardedVideo);
        EXPECT_EQ(ads.overlay().secondsLeft, 5);
        const float shownAt = Time::unscaledTime();

        bool closed = false;
        ASSERT_TRUE(StepUntil([&] {
            // closed keeps the overlay from being closed again on later checks, since the
            // condition runs before each frame until an outcome is written.
            if (c.closeAfter >= 0.0f && !closed && Time::unscaledTime() - shownAt >= c.closeAfter) {
                ads.CloseOverlay();
                closed = true;
            }
            return PlayerPrefs::GetInt("RewardWacthed") != 0;
        }));
        EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), c.expected);
        // Time moves in steps of 0.1 s, so the outcome may be seen a frame or two late; 0.25 s
        // leaves room for that.
        EXPECT_NEAR(Time::unscaledTime() - shownAt, c.endsAfter, 0.25f);
        EXPECT_FALSE(OverlayUp());
        EXPECT_EQ(ads.interstitialsShown(), 0);

        // PlayerPrefs outlives world.Clear(). An outcome left here would end the next case's wait
        // at once.
        PlayerPrefs::SetInt("RewardWacthed", 0);
        ads.SetRewardedOutcome(RewardedOutcome::Watched);
        ads.SetInteractive(false);
        world.Clear();
    }
}

TEST_F(AdsCallerTest, TheOverlayCountsDown) {
    AddReadyCaller();
    PlayerPrefs::SetInt("PauseAdCallDB", 1);
    Step();
    EXPECT_EQ(ads.overlay().secondsLeft, 3);
    // After 1.2 s about 1.8 s are left, shown as 2; after 2.2 s about 0.8 s, shown as 1. Both
    // checks fall well inside a second, so small rounding errors in the time do not matter.
    Step(12, 0.1f);
    EXPECT_EQ(ads.overlay().secondsLeft, 2);
    Step(10, 0.1f);
    EXPECT_EQ(ads.overlay().secondsLeft, 1);
}

TEST_F(AdsCallerTest, FlagsRaisedTogetherAreServedOneAfterTheOther) {
    AddReadyCaller();
    PlayerPrefs::SetInt("LvlFailedAdCallDB", 1);
    PlayerPrefs::SetInt("RewardAdCallDB", 1);
    Step();
    ASSERT_TRUE(OverlayUp());
    EXPECT_EQ(ads.overlay().kind, AdOverlay::Kind::Interstitial);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlFailedAdCallDB"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 1);  // waits for the interstitial

    ASSERT_TRUE(StepUntil([&] { return ads.rewardedVideosShown() == 1; }));
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 0);
    ASSERT_TRUE(StepUntil([] { return PlayerPrefs::GetInt("RewardWacthed") != 0; }));
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 1);
    // Three more seconds with both counts still at 1: neither flag is served twice.
    Step(30, 0.1f);
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_EQ(ads.rewardedVideosShown(), 1);
}

TEST_F(AdsCallerTest, AFlagFoundOnTheFirstFrameWaitsForTheAdToLoad) {
    // Next writes the flag in the last scene; the caller of the next scene serves it.
    PlayerPrefs::SetInt("LvlCompleteAdCallDB", 1);
    AddCaller();
    // Half a second is too short for the load. The flag has to stay at 1 meanwhile, unlike after a
    // failed load, when it is dropped.
    Step(5, 0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlCompleteAdCallDB"), 1);
    EXPECT_FALSE(OverlayUp());
    ASSERT_TRUE(StepUntil([&] { return OverlayUp(); }));
    EXPECT_EQ(PlayerPrefs::GetInt("LvlCompleteAdCallDB"), 0);
    EXPECT_EQ(ads.interstitialsShown(), 1);
}

TEST_F(AdsCallerTest, WithoutAnAdTheFlagIsDroppedAndNoOutcomeWritten) {
    platform.setInternetReachability(NetworkReachability::NotReachable);
    AddCaller();
    Step(20, 0.1f);  // both loads have failed
    EXPECT_GE(Debug::CountContaining("[ads] rewarded video failed to load"), 1u);

    // Raised only after the loads have failed, so the caller has nothing to wait for and clears
    // both flags on the next frame.
    PlayerPrefs::SetInt("RewardAdCallDB", 1);
    PlayerPrefs::SetInt("PauseAdCallDB", 1);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("RewardAdCallDB"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PauseAdCallDB"), 0);
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(Debug::CountContaining("no ad ready for RewardAdCallDB"), 1u);
    Step(30, 0.1f);
    // Still 0, not 2: an ad that never came is not reported as one closed early.
    EXPECT_EQ(PlayerPrefs::GetInt("RewardWacthed"), 0);
    EXPECT_EQ(ads.rewardedVideosShown(), 0);
}

TEST_F(AdsCallerTest, ItsBannerFollowsTheLastShowOrHide) {
    AdsCallerManager* caller = AddCaller();
    Step();
    ASSERT_TRUE(caller->banner());
    caller->ShowBanner();  // before the load: shown once it has loaded
    ASSERT_TRUE(StepUntil([&] { return ads.banner(caller->banner())->loaded; }));
    EXPECT_TRUE(ads.banner(caller->banner())->shown());
    caller->HideBanner();
    EXPECT_FALSE(ads.banner(caller->banner())->shown());
    caller->ShowBanner();
    EXPECT_TRUE(ads.banner(caller->banner())->shown());

    world.Clear();
    // Clearing the world destroyed the first caller, so the pointer must be replaced before it is
    // used again. The new caller knows nothing of the earlier ShowBanner.
    caller = AddCaller();
    Step();
    ASSERT_TRUE(StepUntil([&] { return ads.banner(caller->banner())->loaded; }));
    EXPECT_FALSE(ads.banner(caller->banner())->shown());  // loaded without a show: hidden

    // Changed while the caller is already running, so ShowBanner has to look at the value when it
    // is called.
    PlayerPrefs::SetInt("PServicesDB", 1);
    caller->ShowBanner();
    EXPECT_FALSE(ads.banner(caller->banner())->shown());
}

}  // namespace
