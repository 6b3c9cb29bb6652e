#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "game/ads/PlayservicesChecker.h"
#include "game/ads/RectangleBannerAd_aa.h"

namespace {

using namespace kestrel;

class BannerHolderTest : public AdsFixture {
protected:
    /// A holder built like a scene builds it: fields first, then Awake.
    RectangleBannerAd_aa* AddHolder() {
        world.BeginBuild();
        GameObject* go = Create("BannerHolder");
        auto* holder = go->AddComponent<RectangleBannerAd_aa>();
        holder->Android_AppId = "android-app";
        holder->Android_BannerAdId = "android-banner";
        holder->ios_AppId = "ios-app";
        holder->ios_BannerAdId = "ios-banner";
        world.EndBuild();
        return holder;
    }
    // Asks the service anew on each call, so the result follows the banner's present state. It is
    // null once the banner is gone.
    const StandInBanner* BannerOf(const RectangleBannerAd_aa* holder) const {
        return ads.banner(holder->banner());
    }
    /// Steps until the holder's banner has loaded; the frame that delivers the load is the
    /// last one stepped.
    bool StepUntilLoaded(const RectangleBannerAd_aa* holder) {
        // StepUntil tests the condition before each step of 0.1 s, so it stops with the load
        // delivered and no further frame run. The tests of the hiding depend on that. A missing
        // banner counts as not loaded and uses up the full 10 s.
        return StepUntil([&] {
            const StandInBanner* b = BannerOf(holder);
            return b && b->loaded;
        });
    }
};

TEST_F(BannerHolderTest, ChoosesTheIdsOfTheRunningPlatform) {
    struct Case {
        RuntimePlatform platform;
        const char* appId;
        const char* bannerId;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "android-app", "android-banner"},
        {RuntimePlatform::IPhonePlayer, "ios-app", "ios-banner"},
        {RuntimePlatform::LinuxPlayer, "", ""},
        {RuntimePlatform::WindowsEditor, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlatformName(c.platform)));
        // Set before the holder is built, so that its choice of ids sees this case's platform.
        platform.setPlatform(c.platform);
        RectangleBannerAd_aa* holder = AddHolder();
        Step();
        EXPECT_EQ(holder->appId(), c.appId);
        EXPECT_EQ(holder->bannerAdId(), c.bannerId);
        // The holder must also hand the chosen app id on to the ad service, not just keep it.
        EXPECT_EQ(ads.appId(), c.appId);
        ASSERT_NE(BannerOf(holder), nullptr);
        EXPECT_EQ(BannerOf(holder)->unitId, c.bannerId);
        // The platform and the ad service last for the whole test; clearing the world removes the
        // holder, so the next case starts with a new one.
        world.Clear();
    }
}

TEST_F(BannerHolderTest, RequestsAFullWidthBottomBannerWithTheFixedRequest) {
    platform.setPlatform(RuntimePlatform::Android);
    RectangleBannerAd_aa* holder = AddHolder();
    Step();
    const StandInBanner* banner = BannerOf(holder);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->size, AdSize::FullWidth());
    EXPECT_EQ(banner->position, AdPosition::Bottom);
    // A full-width size becomes pixels only against a screen. This test sets no screen size, so
    // 1280 comes from the one the fake platform starts with.
    EXPECT_EQ(ads.bannerPixelSize(holder->banner()).width, 1280);

    // Compared as a whole with the request that was sent, so a change to any value the holder
    // sends has to be made here too.
    AdRequest expected;
    expected.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    expected.keywords = {"game"};
    expected.gender = AdGender::Male;
    expected.birthday = AdDate{1985, 1, 1};
    expected.tagForChildDirectedTreatment = false;
    expected.extras = {{"color_bg", "9B30FF"}};
    ASSERT_TRUE(banner->lastRequest.has_value());
    EXPECT_EQ(*banner->lastRequest, expected);
}

// Which devices request a banner at all, and on which ShowBanner / HideBanner act.
TEST_F(BannerHolderTest, DeviceRulesForRequestShowAndHide) {
    struct Case {
        const char* name;
        int memoryMb;
        NetworkReachability network;
        int width, height;
        int pservices;
        bool requested;
        bool showAndHideWork;
    };
    const auto lan = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The cases meet two sets of rules at their limits. A request needs more than 512 MB and some
    // network: 513 passes, 512 does not. Showing and hiding also need a screen of at least 1280 by
    // 720 and PServicesDB at 0, so 1280x719 gets a banner that neither call can change.
    const Case cases[] = {
        {"1280x720 with app store", 4096, lan, 1280, 720, 0, true, true},
        {"large screen", 4096, lan, 2400, 1080, 0, true, true},
        {"1280x719", 4096, lan, 1280, 719, 0, true, false},
        {"1279x720", 4096, lan, 1279, 720, 0, true, false},
        {"no app store", 4096, lan, 1280, 720, 1, true, false},
        {"PServicesDB neither 0 nor 1", 4096, lan, 1280, 720, 2, true, false},
        {"exactly 512 MB", 512, lan, 1280, 720, 0, false, false},
        {"513 MB", 513, lan, 1280, 720, 0, true, true},
        {"no network", 4096, NetworkReachability::NotReachable, 1280, 720, 0, false, false},
        {"carrier network", 4096, NetworkReachability::ReachableViaCarrierDataNetwork, 1280, 720, 0,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the inputs are set in each case, because world.Clear() resets neither the platform
        // nor PlayerPrefs.
        platform.setSystemMemorySize(c.memoryMb);
        platform.setInternetReachability(c.network);
        platform.setScreenSize(c.width, c.height);
        PlayerPrefs::SetInt("PServicesDB", c.pservices);

        RectangleBannerAd_aa* holder = AddHolder();
        Step();
        EXPECT_EQ(static_cast<bool>(holder->banner()), c.requested);
        if (!c.requested) {
            // Also shows that the banner of the case before went when its world was cleared.
            EXPECT_TRUE(ads.banners().empty());
            holder->ShowBanner();  // finds no banner: nothing happens
            holder->HideBanner();
            world.Clear();
            continue;
        }
        ASSERT_TRUE(StepUntilLoaded(holder));
        Step();  // the frame after the load hides it, whatever the rules
        EXPECT_FALSE(BannerOf(holder)->shown());
        EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 2);

        holder->ShowBanner();
        EXPECT_EQ(BannerOf(holder)->shown(), c.showAndHideWork);

        // Goes past the holder's rules, so that HideBanner has something to hide even where
        // ShowBanner did nothing.
        ads.ShowBanner(holder->banner());  // on screen, by whatever means
        holder->HideBanner();
        // At 1280x719 ShowBanner left the banner hidden, the service then showed it, and
        // HideBanner leaves it on screen: shown is true, the opposite of showAndHideWork.
        EXPECT_EQ(BannerOf(holder)->shown(), !c.showAndHideWork);
        world.Clear();
    }
}

TEST_F(BannerHolderTest, ALoadedBannerIsHiddenOnTheNextFrameEvenIfShownBeforeItLoaded) {
    RectangleBannerAd_aa* holder = AddHolder();
    Step();
    ASSERT_TRUE(holder->banner());
    EXPECT_FALSE(BannerOf(holder)->loaded);

    holder->ShowBanner();  // before the load: nothing to show yet
    EXPECT_FALSE(BannerOf(holder)->shown());

    ASSERT_TRUE(StepUntilLoaded(holder));
    // The load arrived at the end of the last frame: the service shows a fresh banner.
    EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 1);
    EXPECT_TRUE(BannerOf(holder)->shown());
    EXPECT_EQ(Debug::CountExact("HandleAdLoaded event received"), 1u);

    // One more frame takes the counter from 1 to 2 and hides the banner; the ShowBanner call made
    // before the load does not prevent it.
    Step();
    EXPECT_FALSE(BannerOf(holder)->shown());
    EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 2);

    Step(5);  // hidden once only: the counter stays at 2
    // With the counter at 2 the hiding after a load is over, so a banner shown now must survive
    // the next five frames.
    holder->ShowBanner();
    Step(5);
    EXPECT_TRUE(BannerOf(holder)->shown());
    holder->HideBanner();
    EXPECT_FALSE(BannerOf(holder)->shown());
}

TEST_F(BannerHolderTest, TheBannerLoadsWhileTheWorldIsStopped) {
    RectangleBannerAd_aa* holder = AddHolder();
    Step();
    // Scaled time now stands still while frames go on, so the load can only finish on unscaled
    // time. The fixture sets the scale back to 1.
    Time::SetTimeScale(0.0f);
    EXPECT_TRUE(StepUntilLoaded(holder));
}

TEST_F(BannerHolderTest, AFailedLoadIsLoggedAndLeavesNoBanner) {
    RectangleBannerAd_aa::BannerAdCounter = 2;  // left over from an earlier scene
    ads.ForceLoadFailure("No fill");
    RectangleBannerAd_aa* holder = AddHolder();
    Step();
    EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 0);  // reset on the first frame
    ASSERT_TRUE(StepUntil([] { return Debug::CountContaining("HandleFailedToReceiveAd") > 0; }));
    EXPECT_EQ(Debug::CountExact("HandleFailedToReceiveAd event received with message: No fill"),
              1u);
    // A failed load does not count as a loaded banner, so the counter stays at 0.
    EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 0);

    // Lifts the forced failure, so that a second request could succeed. After 30 frames of 0.1 s,
    // 3 s in all, loadCount is still 0, which shows that none was made.
    ads.ForceLoadFailure(std::nullopt);
    Step(30, 0.1f);  // no new request is made
    EXPECT_FALSE(BannerOf(holder)->loaded);
    EXPECT_EQ(BannerOf(holder)->loadCount, 0);
    holder->ShowBanner();
    EXPECT_FALSE(BannerOf(holder)->shown());
}

TEST_F(BannerHolderTest, TheBannerGoesWithItsScene) {
    RectangleBannerAd_aa* holder = AddHolder();
    Step();
    // Kept apart from the holder, which must not be touched after its object is destroyed.
    const BannerId id = holder->banner();
    ASSERT_TRUE(StepUntilLoaded(holder));
    Destroy(holder->gameObject());
    Step();
    EXPECT_EQ(ads.banner(id), nullptr);
}

TEST(PlayservicesCheckerTest, WritesWhetherTheAppStoreIsInstalled) {
    struct Case {
        const char* name;
        std::vector<std::string> installed;
        int expected;
    };
    // The stored value runs against the usual sense of a flag: 0 means the store is there, 1 that
    // it is not. Other apps do not count.
    const Case cases[] = {
        {"store installed", {"com.android.vending", "com.example.other"}, 0},
        {"nothing installed (or the query failed)", {}, 1},
        {"another app only", {"com.example.other"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        FakePlatform& platform = InstallFakePlatform();
        platform.setInstalledApps(c.installed);
        PlayerPrefs::OpenInMemory();
        // 7 is neither of the two results, so a value not yet written can be told from a written
        // one.
        PlayerPrefs::SetInt("PServicesDB", 7);

        GameObject* go = world.CreateGameObject("Checker");
        go->AddComponent<PlayservicesChecker>();
        EXPECT_EQ(PlayerPrefs::GetInt("PServicesDB"), 7);  // written on the first frame
        world.Frame(0.02f);
        EXPECT_EQ(PlayerPrefs::GetInt("PServicesDB"), c.expected);
        world.Clear();
    }
    // This test has no fixture to clean up after it, so it removes the platform and empties the
    // store itself.
    Platform::Set(nullptr);
    PlayerPrefs::OpenInMemory();
}

}  // namespace
