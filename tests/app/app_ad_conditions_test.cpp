// The runner's view of the stand-in ads: `banner shown|hidden` and `ad-overlay shown|hidden`
// read the stand-in; the host's background goes through the ad pump, so a background during a
// full-screen ad is not heard twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conditions.h"
#include "app/host.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"

namespace kestrel::app {
namespace {

// The step is fixed, so a frame count is a duration: 70 frames are about 1.17 s, 200 about 3.33 s
// and 400 about 6.67 s.
constexpr float kFrame = 1.0f / 60.0f;

class PauseLog final : public Behaviour {
    KESTREL_COMPONENT(PauseLog)
public:
    // Appends one entry per call, so a pause reported twice shows up as {true, true} instead of
    // merging into one.
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

class AdConditionsTest : public ::testing::Test {
protected:
    AdConditionsTest() : host(HostOptions{}) { Debug::SetEcho(false); }
    // This body runs before the host member is destroyed, so the host quits first. The
    // process-wide store, platform and ad service are replaced afterwards, which keeps one test's
    // service out of the next.
    ~AdConditionsTest() override {
        host.Quit();
        PlayerPrefs::OpenInMemory();
        Platform::Set(nullptr);
        Ads::Set(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host.Frame(kFrame);
    }

    /// Parses and evaluates a condition; fails the test when it does not read or evaluate.
    Evaluation Check(const std::string& text) {
        std::vector<Token> tokens;
        std::string error;
        // ASSERT_TRUE needs a void function, and this one returns a value, so a failed step is
        // recorded and the rest still runs.
        EXPECT_TRUE(Tokenize(text, tokens, error)) << error;
        TokenCursor cursor(tokens);
        Condition cond;
        EXPECT_TRUE(ParseCondition(cursor, cond, error)) << text << ": " << error;
        Evaluation ev = Evaluate(cond, host.world());
        // An evaluation error fails the test here, so a condition that is expected to report one
        // can't go through this helper.
        EXPECT_EQ(ev.error, "") << text;
        return ev;
    }

    /// Each of the four conditions against what the stand-in shows now.
    void ExpectScreen(bool bannerShown, bool overlayShown, const std::string& bannerFound,
                      const std::string& overlayFound) {
        // Both the shown and the hidden form are asked: an evaluator that answered false to
        // everything would pass one of them but not the pair. The found text is matched as a
        // substring, so callers pass only the telling part.
        const Evaluation shown = Check("banner shown");
        EXPECT_EQ(shown.holds, bannerShown);
        EXPECT_NE(shown.found.find(bannerFound), std::string::npos) << shown.found;
        EXPECT_EQ(Check("banner hidden").holds, !bannerShown);
        const Evaluation overlay = Check("ad-overlay shown");
        EXPECT_EQ(overlay.holds, overlayShown);
        EXPECT_NE(overlay.found.find(overlayFound), std::string::npos) << overlay.found;
        EXPECT_EQ(Check("ad-overlay hidden").holds, !overlayShown);
    }

    GameHost host;
};

TEST_F(AdConditionsTest, BannerAndOverlayConditionsFollowTheStandIn) {
    StandInAdService& ads = host.ads();
    {
        SCOPED_TRACE("nothing yet");
        ExpectScreen(false, false, "no banner shown", "no ad overlay");
    }
    // Created first but not loaded until later. The creation order matters below, where the report
    // names this banner before "bottom-unit".
    const BannerId loading =
        ads.CreateBanner("still-loading", AdSize::FullWidth(), AdPosition::Top);
    const BannerId banner =
        ads.CreateBanner("bottom-unit", AdSize::FullWidth(), AdPosition::Bottom);
    ads.LoadBanner(banner, {});
    Frames(70);
    // No frame runs between this call and the check, so this banner is still loading and must not
    // count as shown.
    ads.LoadBanner(loading, {});
    {
        SCOPED_TRACE("one loaded, one loading");
        ExpectScreen(true, false, "banner shown: \"bottom-unit\"", "no ad overlay");
    }
    ads.HideBanner(banner);
    {
        SCOPED_TRACE("the loaded one hidden");
        ExpectScreen(false, false, "no banner shown", "no ad overlay");
    }
    // The 70 frames that follow serve two loads: the interstitial's and the one already started
    // for "still-loading". That banner was never hidden, so it appears without a ShowBanner call.
    ads.ShowBanner(banner);
    ads.LoadInterstitial("full", {}, {});
    Frames(70);
    ASSERT_TRUE(ads.ShowInterstitial({}));
    Frames(1);
    {
        SCOPED_TRACE("both loaded, an interstitial up");
        ExpectScreen(true, true, "\"still-loading\", \"bottom-unit\"",
                     StandInAdService::kInterstitialTitle);
    }
    // Nothing closes the interstitial; it runs out by itself within these 200 frames.
    Frames(200);
    ads.DestroyBanner(banner);
    ads.DestroyBanner(loading);
    {
        SCOPED_TRACE("the interstitial over, the banners gone");
        ExpectScreen(false, false, "no banner shown", "no ad overlay");
    }
}

TEST_F(AdConditionsTest, ABackgroundDuringAnAdIsHeardOnceAndEndsWithTheLaterOfTheTwo) {
    auto* log = host.world().CreateGameObject("Game")->AddComponent<PauseLog>();
    StandInAdService& ads = host.ads();
    ads.LoadRewardedVideo("video", {}, {});
    Frames(70);
    ASSERT_TRUE(ads.ShowRewardedVideo({}));
    Frames(1);
    EXPECT_EQ(log->heard, std::vector<bool>{true});
    // The game is already paused by the ad, so this second reason to pause must add no entry.
    host.SetBackground(true);
    Frames(400);  // the video ends while the app is away
    // Makes sure the ad really ended in the background; otherwise the unchanged log below would
    // say nothing about the ad's end.
    ASSERT_FALSE(ads.IsShowingFullScreenAd());
    EXPECT_TRUE(host.inBackground());
    EXPECT_EQ(log->heard, std::vector<bool>{true});
    // The last reason to pause goes away here, and the resume is expected within this call, as no
    // frame runs before the check.
    host.SetBackground(false);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(log->heard, (std::vector<bool>{true, false}));
}

TEST_F(AdConditionsTest, AnotherAdServiceIsReportedNotGuessed) {
    // A service of the game's own kind, not the stand-in (a real SDK's, say).
    class Silent final : public AdService {
    public:
        void Initialize(std::string_view) override {}
        BannerId CreateBanner(std::string_view, AdSize, AdPosition) override { return {}; }
        void SubscribeBanner(BannerId, BannerEvents) override {}
        void LoadBanner(BannerId, const AdRequest&) override {}
        void ShowBanner(BannerId) override {}
        void HideBanner(BannerId) override {}
        void DestroyBanner(BannerId) override {}
        void LoadInterstitial(std::string_view, const AdRequest&, LoadEvents) override {}
        bool IsInterstitialLoaded() const override { return false; }
        bool ShowInterstitial(InterstitialEvents) override { return false; }
        void LoadRewardedVideo(std::string_view, const AdRequest&, LoadEvents) override {}
        bool IsRewardedVideoLoaded() const override { return false; }
        bool ShowRewardedVideo(RewardedEvents) override { return false; }
        // With this answer, "ad-overlay hidden" would look true to an evaluator that asked only
        // the interface; the test wants an error instead.
        bool IsShowingFullScreenAd() const override { return false; }
        void Poll(double) override {}
    };
    // Set after the fixture has built the host, so this service is the current one when the
    // conditions are evaluated.
    Ads::Set(std::make_unique<Silent>());
    for (const char* text : {"banner shown", "ad-overlay hidden"}) {
        std::vector<Token> tokens;
        std::string error;
        ASSERT_TRUE(Tokenize(text, tokens, error));
        TokenCursor cursor(tokens);
        Condition cond;
        ASSERT_TRUE(ParseCondition(cursor, cond, error)) << error;
        // Evaluated directly, as an error is the expected result. Neither the shown nor the hidden
        // form may hold, so an unknown state is not passed off as "hidden".
        const Evaluation ev = Evaluate(cond, host.world());
        EXPECT_FALSE(ev.holds) << text;
        EXPECT_NE(ev.error.find("not the stand-in"), std::string::npos) << ev.error;
    }
}

}  // namespace
}  // namespace kestrel::app
