#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/fake_platform.h"
#include "services/ads/stand_in_ad_service.h"

namespace {

using namespace kestrel;

// The platform member is declared before the service, so the fake is installed by the time the
// service is constructed. At the end the destructor body clears the platform first and the service
// is destroyed after it.
class StandInTest : public ::testing::Test {
protected:
    StandInTest() : platform(InstallFakePlatform()) {}
    ~StandInTest() override { Platform::Set(nullptr); }
    FakePlatform& platform;
    StandInAdService ads;
};

TEST_F(StandInTest, LoadsSucceedOnlyOnlineWithMoreThan512Mb) {
    struct Case {
        const char* name;
        NetworkReachability network;
        int memoryMb;
        bool loads;
    };
    // 513 and 512 MB sit on either side of the limit: memory must be strictly above 512, and a
    // carrier connection counts as online.
    const Case cases[] = {
        {"online, 4 GB", NetworkReachability::ReachableViaLocalAreaNetwork, 4096, true},
        {"carrier, 513 MB", NetworkReachability::ReachableViaCarrierDataNetwork, 513, true},
        {"online, 512 MB", NetworkReachability::ReachableViaLocalAreaNetwork, 512, false},
        {"offline", NetworkReachability::NotReachable, 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.setInternetReachability(c.network);
        platform.setSystemMemorySize(c.memoryMb);
        // A fresh service per case, so no clock or loaded ad carries over from the case before.
        StandInAdService service;
        int loaded = 0;
        std::string failure;
        service.LoadInterstitial("unit", {},
                                 {[&] { ++loaded; }, [&](const std::string& m) { failure = m; }});
        // The load was asked for before any Poll, so its delay counts from this first clock value:
        // 10.9 is 0.9 s in, 11.0 is the full second.
        service.Poll(10.0);
        service.Poll(10.9);
        EXPECT_EQ(loaded, 0);  // not before the delay
        EXPECT_TRUE(failure.empty());
        service.Poll(11.0);
        EXPECT_EQ(loaded, c.loads ? 1 : 0);
        EXPECT_EQ(failure.empty(), c.loads);
        EXPECT_EQ(service.IsInterstitialLoaded(), c.loads);
        service.Poll(11.0);
        service.Poll(20.0);
        EXPECT_EQ(loaded, c.loads ? 1 : 0);  // one load, one event
    }
}

TEST_F(StandInTest, AClockThatGoesBackDoesNotStallLoads) {
    BannerId id = ads.CreateBanner("unit", AdSize::FullWidth(), AdPosition::Bottom);
    ads.Poll(50.0);
    // Asked for at clock 50. Had the due time stayed at 51, the banner would not load until the
    // new clock got there; instead the wait runs from 0.0 and ends at 1.0.
    ads.LoadBanner(id, {});
    ads.Poll(0.0);  // a fresh world's clock
    ads.Poll(0.5);
    EXPECT_FALSE(ads.banner(id)->loaded);
    ads.Poll(1.0);
    EXPECT_TRUE(ads.banner(id)->loaded);
}

TEST_F(StandInTest, OneFullScreenAdAtATime) {
    ads.LoadInterstitial("i", {}, {});
    ads.LoadRewardedVideo("r", {}, {});
    ads.Poll(0.0);
    ads.Poll(1.0);
    ASSERT_TRUE(ads.ShowInterstitial({}));
    EXPECT_FALSE(ads.ShowRewardedVideo({}));
    EXPECT_TRUE(ads.IsRewardedVideoLoaded());  // kept for later
    EXPECT_FALSE(ads.ShowInterstitial({}));    // used up: a new load is needed
    ads.CloseOverlay();
    // The clock value is the same as before, so the ad ends because of CloseOverlay and not
    // because its time ran out.
    ads.Poll(1.0);
    EXPECT_FALSE(ads.IsShowingFullScreenAd());
    EXPECT_TRUE(ads.ShowRewardedVideo({}));
}

TEST_F(StandInTest, BannerSizeAdaptsToTheScreen) {
    BannerId id = ads.CreateBanner("unit", AdSize::FullWidth(), AdPosition::Bottom);
    // The size is set after the banner was created, so a full-width banner must follow the current
    // screen: 50 pixels high on a 480 screen, 90 on a 1080 one.
    platform.setScreenSize(800, 480);
    EXPECT_EQ(ads.bannerPixelSize(id), AdSize::Fixed(800, 50));
    platform.setScreenSize(1920, 1080);
    EXPECT_EQ(ads.bannerPixelSize(id), AdSize::Fixed(1920, 90));
    BannerId fixed = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    EXPECT_EQ(ads.bannerPixelSize(fixed), AdSize::Fixed(320, 50));
}

}  // namespace

namespace {

TEST(RewardedOutcomeNameTest, ScenarioNamesReadBackAndUnknownOnesAreRefused) {
    using kestrel::RewardedOutcome;
    for (RewardedOutcome o : {RewardedOutcome::Watched, RewardedOutcome::ClosedEarly}) {
        EXPECT_EQ(kestrel::ParseRewardedOutcome(kestrel::RewardedOutcomeName(o)), o);
    }
    kestrel::Debug::SetEcho(false);
    // Starting from an empty log makes the count of 4 below mean one message per bad name.
    kestrel::Debug::ClearCaptured();
    for (const char* bad : {"", "Watched", "closed_early", "skipped"}) {
        EXPECT_EQ(kestrel::ParseRewardedOutcome(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(kestrel::Debug::CountContaining("[ads] unknown rewarded-video outcome"), 4u);
}

// As ad networks do, the stand-in shows at most one interstitial in interstitialIntervalSeconds
// (90 by default) of play: one asked for sooner is not shown and the loaded ad waits; rewarded
// videos are never held back.
TEST_F(StandInTest, InterstitialsAreCappedToOneEveryNinetySeconds) {
    EXPECT_EQ(ads.timings().interstitialIntervalSeconds, 90.0f);
    double t = 0.0;
    // Moves the clock on by the one-second load delay. A failed ASSERT inside the lambda leaves
    // the lambda only, not the test.
    auto load = [&] {
        ads.LoadInterstitial("i", {}, {});
        ads.Poll(t += 1.0);
        ASSERT_TRUE(ads.IsInterstitialLoaded());
    };
    ads.Poll(t);
    load();
    ASSERT_TRUE(ads.ShowInterstitial({}));
    ads.CloseOverlay();
    load();
    ads.Poll(t += 30.0);
    EXPECT_FALSE(ads.ShowInterstitial({})) << "a second one 32 s after the first";
    EXPECT_FALSE(ads.overlay().visible);
    EXPECT_TRUE(ads.IsInterstitialLoaded()) << "kept for later";
    EXPECT_EQ(ads.interstitialsCapped(), 1);
    ads.LoadRewardedVideo("r", {}, {});
    ads.Poll(t += 1.0);
    EXPECT_TRUE(ads.ShowRewardedVideo({}));
    ads.CloseOverlay();
    ads.Poll(t);
    // A clock going back (a new world) does not shorten or lengthen the wait.
    ads.Poll(0.0);
    // The first interstitial was shown at 1 and the clock reached 33, which is 32 s of play; 60
    // more on the new clock makes 92, past the 90 needed.
    ads.Poll(60.0);
    EXPECT_TRUE(ads.ShowInterstitial({})) << "90 s of play after the first";
    EXPECT_EQ(ads.interstitialsShown(), 2);
}

TEST_F(StandInTest, TheCapIsReadFromTheSettingsFile) {
    const std::string dir =
        std::getenv("KESTREL_TEST_TMP") ? std::getenv("KESTREL_TEST_TMP") : std::string("/tmp");
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/ads_settings_test.json";
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        float expected;
    };
    const Case cases[] = {
        {"no file", nullptr, 90.0f},
        {"a cap of 30 s", R"({"interstitialIntervalSeconds": 30})", 30.0f},
        {"no cap", R"({"interstitialIntervalSeconds": 0})", 0.0f},
        {"a negative cap is refused", R"({"interstitialIntervalSeconds": -5})", 90.0f},
        {"a word is refused", R"({"interstitialIntervalSeconds": "often"})", 90.0f},
        {"not JSON", "interstitialIntervalSeconds = 30", 90.0f},
        {"other settings only", R"({"something": 1})", 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the "no file" case really has none and no case reads the text of the
        // one before. The temporary stream below closes at the end of its statement, so the text
        // is written before the load.
        std::filesystem::remove(file);
        if (c.text)
            std::ofstream(file) << c.text;
        // Fresh timings hold the default of 90, which a refused or absent setting must leave
        // untouched.
        StandInAdTimings timings;
        LoadStandInAdSettings(file, timings);
        EXPECT_EQ(timings.interstitialIntervalSeconds, c.expected);
    }
    std::filesystem::remove(file);
}

}  // namespace
