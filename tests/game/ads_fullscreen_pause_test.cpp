// A full-screen ad takes the game to the background for as long as it is up, as on a phone;
// a background of the player's own during the ad is not heard on its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "support/mission_fixture.h"

namespace {

using namespace kestrel;
using Lines = std::vector<std::string>;

/// Counts what the engine systems hear (the store flushes through one of them).
class PauseListener final : public EngineSystem {
public:
    explicit PauseListener(World& world) : world_(world) { world_.AddSystem(this); }
    ~PauseListener() override { world_.RemoveSystem(this); }
    PauseListener(const PauseListener&) = delete;
    PauseListener& operator=(const PauseListener&) = delete;
    void ApplicationPaused(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;

private:
    World& world_;
};

class AdBackgroundTest : public AdsFixture {
protected:
    AdBackgroundTest() { AddRecorder(Create("Game"), "Game", false); }

    void LoadBoth() {
        ads.LoadInterstitial("i", {}, {});
        ads.LoadRewardedVideo("r", {}, {});
        ASSERT_TRUE(
            StepUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardedVideoLoaded(); }));
        TakeLog();
    }
    Lines Heard() {
        Lines out;
        for (const std::string& line : TakeLog()) {
            if (line.find("OnApplicationPause") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
};

const std::string kAway = "Game.OnApplicationPause(true)";
const std::string kBack = "Game.OnApplicationPause(false)";

enum class Act { ShowInterstitial, ShowRewarded, Frame, Background, Foreground, AdRunsOut };

struct Beat {
    Act act;
    /// What the behaviours hear by the end of this beat.
    Lines heard;
};

struct Sequence {
    const char* name;
    std::vector<Beat> beats;
};

TEST_F(AdBackgroundTest, TheGameHearsOnePauseAndOneReturnPerStretchAway) {
    const Sequence sequences[] = {
        {"an interstitial, nothing else",
         {{Act::ShowInterstitial, {}},  // heard at the end of the frame it came up in
          {Act::Frame, {kAway}},
          {Act::AdRunsOut, {kBack}}}},
        {"a rewarded video, nothing else",
         {{Act::ShowRewarded, {}}, {Act::Frame, {kAway}}, {Act::AdRunsOut, {kBack}}}},
        {"the player leaves and comes back during the video",
         {{Act::ShowRewarded, {}},
          {Act::Frame, {kAway}},
          {Act::Background, {}},
          {Act::Frame, {}},
          {Act::Foreground, {}},
          {Act::AdRunsOut, {kBack}}}},
        {"the video ends while the player is away",
         {{Act::ShowRewarded, {}},
          {Act::Frame, {kAway}},
          {Act::Background, {}},
          {Act::AdRunsOut, {}},
          {Act::Frame, {}},
          {Act::Foreground, {kBack}}}},
        {"an ad shown while the player is away",
         {{Act::Background, {kAway}},
          {Act::ShowInterstitial, {}},
          {Act::Frame, {}},
          {Act::AdRunsOut, {}},
          {Act::Foreground, {kBack}}}},
        {"the player's own background, repeats ignored",
         {{Act::Background, {kAway}},
          {Act::Background, {}},
          {Act::Foreground, {kBack}},
          {Act::Foreground, {}}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        LoadBoth();
        for (std::size_t i = 0; i < sequence.beats.size(); ++i) {
            SCOPED_TRACE("beat " + std::to_string(i));
            const Beat& beat = sequence.beats[i];
            switch (beat.act) {
                case Act::ShowInterstitial:
                    ASSERT_TRUE(ads.ShowInterstitial({}));
                    break;
                case Act::ShowRewarded:
                    ASSERT_TRUE(ads.ShowRewardedVideo({}));
                    break;
                case Act::Frame:
                    Step();
                    break;
                case Act::Background:
                    pump->SetBackground(true);
                    break;
                case Act::Foreground:
                    pump->SetBackground(false);
                    break;
                case Act::AdRunsOut:
                    ASSERT_TRUE(StepUntil([&] { return !ads.IsShowingFullScreenAd(); }));
                    break;
            }
            EXPECT_EQ(Heard(), beat.heard);
        }
        EXPECT_FALSE(pump->gameAway());
    }
}

TEST_F(AdBackgroundTest, TheSystemsHearItAfterTheBehavioursAndTheOutcomeComesFirst) {
    PauseListener listener(world);
    LoadBoth();
    ads.SetRewardedOutcome(RewardedOutcome::ClosedEarly);
    bool closedEarly = false;
    bool awayWhenClosed = false;
    RewardedEvents events;
    events.closedEarly = [&] {
        closedEarly = true;
        awayWhenClosed = pump->gameAway();
    };
    ASSERT_TRUE(ads.ShowRewardedVideo(std::move(events)));
    Step();
    EXPECT_EQ(listener.heard, std::vector<bool>{true});
    ASSERT_TRUE(StepUntil([&] { return closedEarly; }));
    // The outcome reaches the game before it comes back, as the ad's activity closes.
    EXPECT_TRUE(awayWhenClosed);
    EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(Heard(), (Lines{kAway, kBack}));
}

// The mission: the world stands still while the revive video plays, so the rewind after it
// still has the moments before the fall.
class MissionAdBackground : public kestrel::testing::MissionFixture {
protected:
    /// Steps frames of 0.02 s until `done` holds; false when it did not within `seconds`.
    template <class Pred>
    bool StepUntilTrue(Pred done, float seconds = 10.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
};

TEST_F(MissionAdBackground, TheWorldStopsForTheReviveVideoAndRunsAgainAfterIt) {
    StartMission(5);
    StepSeconds(1.5f);  // the ad caller's rewarded video has loaded
    SetFieldOf<int>(*scene.manager, "RewindCounter", 1);
    VehicleDrop::VehicleDropBool = true;
    Step();
    ASSERT_TRUE(Shown(scene.RewardAdDialogue));
    Press(scene.YesBtn);
    ASSERT_TRUE(StepUntilTrue([&] { return ads.IsShowingFullScreenAd(); }));
    Step();
    EXPECT_TRUE(pump->adCovering());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float gameTime = Time::time();
    StepSeconds(4.0f);
    ASSERT_TRUE(ads.IsShowingFullScreenAd());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), gameTime);

    ASSERT_TRUE(StepUntilTrue([&] { return !ads.IsShowingFullScreenAd(); }));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step();
    EXPECT_FALSE(Shown(scene.RewardAdDialogue));
    EXPECT_TRUE(Shown(scene.RewindClickBtn));
    EXPECT_EQ(RewindCounter(), 0);
    EXPECT_GT(Time::time(), gameTime);
}

TEST_F(MissionAdBackground, ThePauseSettlesAfterItsInterstitialAndStaysStoppedAfterAnother) {
    StartMission(5);
    StepSeconds(1.5f);  // the ad caller's interstitial has loaded
    Press(scene.PauseBtn);
    Step();
    // The pause's interstitial comes up at once, before the pause has settled.
    ASSERT_TRUE(ads.IsShowingFullScreenAd());
    EXPECT_FALSE(IsAlreadyPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(StepUntilTrue([&] { return !ads.IsShowingFullScreenAd(); }));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.6f);
    ASSERT_TRUE(IsAlreadyPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // Any full-screen ad over the settled pause: back from it, the world stays stopped.
    ads.LoadInterstitial("another", {}, {});
    ASSERT_TRUE(StepUntilTrue([&] { return ads.IsInterstitialLoaded(); }));
    ASSERT_TRUE(ads.ShowInterstitial({}));
    Step();
    EXPECT_TRUE(pump->gameAway());
    ASSERT_TRUE(StepUntilTrue([&] { return !ads.IsShowingFullScreenAd(); }));
    EXPECT_FALSE(pump->gameAway());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(scene.PauseDialogue));
}

}  // namespace
