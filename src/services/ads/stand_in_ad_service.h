#pragma once
/// The in-process stand-in for a phone's ad SDK.
///
/// Loads: a load of any kind succeeds `loadDelaySeconds` of unscaled time after it was asked
/// for when the device has a network connection and more than 512 MB of system memory
/// (platform services, read when the delay runs out); otherwise it fails with a message. A
/// failure can also be forced for tests (`ForceLoadFailure`).
///
/// Full-screen ads are placeholder overlays with a countdown and a close button. The overlay
/// is plain data (`overlay()`) that the front-end draws; the close button (and Escape or a
/// controller's B, for a player without a mouse) calls `CloseOverlay()`.
/// - Interactive (a window draws the overlay, `SetInteractive(true)`): the overlay stays until
///   its countdown ends or the close button is pressed. A rewarded video is earned when the
///   countdown ends, and not earned when it is closed before.
/// - Headless (the default): nobody presses anything; an interstitial closes when its countdown
///   ends, and a rewarded video ends as `SetRewardedOutcome` says: Watched runs the countdown to
///   its end, ClosedEarly closes it after `earlyCloseSeconds`.
/// Countdowns run on the unscaled clock, so they run while the game is paused.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/ad_service.h"

namespace kestrel {

enum class RewardedOutcome { Watched, ClosedEarly };

/// "watched" or "closed-early" (scenario files, the command line).
std::string_view RewardedOutcomeName(RewardedOutcome outcome);
/// Reads a name as above (exact, lower case). An unknown name logs an error naming the accepted
/// ones and gives nothing, so the caller keeps the outcome it had.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view name);

/// Timings of the stand-in, in seconds of unscaled time.
struct StandInAdTimings {
    float loadDelaySeconds = 1.0f;
    float interstitialSeconds = 3.0f;
    float rewardedSeconds = 5.0f;
    float earlyCloseSeconds = 1.0f;
    /// Frequency cap, as ad networks have one: an interstitial is not shown within this long
    /// of the last one's start (ShowInterstitial reports false and the loaded ad stays for a
    /// later call). 0 = no cap. Rewarded videos are never capped.
    float interstitialIntervalSeconds = 90.0f;
};

/// Reads the stand-in's settings from a JSON file, {"interstitialIntervalSeconds": 90}: the
/// numbers it gives (finite, not negative) replace those of `timings`. A missing file changes
/// nothing; an unreadable one or a bad value logs "[ads] ..." and keeps the rest.
void LoadStandInAdSettings(const std::string& file, StandInAdTimings& timings);

/// What the front-end draws for a full-screen ad.
struct AdOverlay {
    enum class Kind { Interstitial, RewardedVideo };
    Kind kind = Kind::Interstitial;
    std::string title;
    /// Whole seconds left on the countdown, rounded up (0 when it has ended).
    int secondsLeft = 0;
    bool visible = false;
    std::string closeLabel = "Close";
};

/// A banner as the stand-in holds it (for the front-end and tests).
struct StandInBanner {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool loading = false;
    bool loaded = false;
    /// Shown once loaded (a loaded banner shows itself until hidden).
    bool visible = false;
    int loadCount = 0;
    std::optional<AdRequest> lastRequest;

    /// On screen now.
    bool shown() const { return loaded && visible; }
};

class StandInAdService final : public AdService {
public:
    static constexpr int kMinimumMemoryMb = 512;
    static constexpr const char* kInterstitialTitle = "Advertisement (placeholder)";
    static constexpr const char* kRewardedTitle = "Rewarded video (placeholder)";

    explicit StandInAdService(StandInAdTimings timings = {});

    // AdService
    void Initialize(std::string_view appId) override;
    BannerId CreateBanner(std::string_view unitId, AdSize size, AdPosition position) override;
    void SubscribeBanner(BannerId banner, BannerEvents events) override;
    void LoadBanner(BannerId banner, const AdRequest& request) override;
    void ShowBanner(BannerId banner) override;
    void HideBanner(BannerId banner) override;
    void DestroyBanner(BannerId banner) override;
    void LoadInterstitial(std::string_view unitId, const AdRequest& request,
                          LoadEvents events) override;
    bool IsInterstitialLoaded() const override;
    bool ShowInterstitial(InterstitialEvents events) override;
    void LoadRewardedVideo(std::string_view unitId, const AdRequest& request,
                           LoadEvents events) override;
    bool IsRewardedVideoLoaded() const override;
    bool ShowRewardedVideo(RewardedEvents events) override;
    bool IsShowingFullScreenAd() const override;
    void Poll(double unscaledNow) override;

    // Steering (tests, scenarios, the front-end).
    void SetRewardedOutcome(RewardedOutcome outcome) { rewardedOutcome_ = outcome; }
    RewardedOutcome rewardedOutcome() const { return rewardedOutcome_; }
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }
    /// Every load that finishes from now on fails with `message`; nullopt ends that.
    void ForceLoadFailure(std::optional<std::string> message) {
        forcedFailure_ = std::move(message);
    }
    /// The close button of the overlay. Does nothing when no overlay is up.
    void CloseOverlay();

    // State, read by the front-end and tests.
    const std::string& appId() const { return appId_; }
    bool initialized() const { return initialized_; }
    /// The banner, or nullptr when unknown or destroyed.
    const StandInBanner* banner(BannerId id) const;
    /// Live banners.
    std::vector<BannerId> banners() const;
    /// The banner's size on the current screen, in pixels (full width: the screen's width and
    /// a height of 50, 90 on screens at least 720 pixels high).
    AdSize bannerPixelSize(BannerId id) const;
    /// The full-screen overlay; `visible` is false when none is up.
    const AdOverlay& overlay() const { return overlay_; }
    /// How many full-screen ads of each kind were shown so far.
    int interstitialsShown() const { return interstitialsShown_; }
    int rewardedVideosShown() const { return rewardedShown_; }
    const StandInAdTimings& timings() const { return timings_; }
    void SetTimings(const StandInAdTimings& timings) { timings_ = timings; }
    /// Interstitials that the frequency cap held back.
    int interstitialsCapped() const { return interstitialsCapped_; }

private:
    struct BannerSlot {
        StandInBanner state;
        BannerEvents events;
        float loadRemaining = 0.0f;
    };
    struct FullScreenLoad {
        bool loading = false;
        bool loaded = false;
        float remaining = 0.0f;
        std::string unitId;
        LoadEvents events;
    };
    struct Showing {
        AdOverlay::Kind kind = AdOverlay::Kind::Interstitial;
        float elapsed = 0.0f;
        float duration = 0.0f;
        /// Headless closing time of a video closed early.
        float closesAt = 0.0f;
        InterstitialEvents interstitial;
        RewardedEvents rewarded;
    };

    /// Whether a load finishing now succeeds; the failure message otherwise.
    std::optional<std::string> LoadFailure() const;
    void StartLoad(FullScreenLoad& load, std::string_view unitId, LoadEvents events);
    /// Queues `loaded`, or `failed` with the message when a load finishing now fails; true for
    /// a load that succeeded.
    bool QueueLoadOutcome(const std::function<void()>& loaded,
                          const std::function<void(const std::string&)>& failed);
    void FinishLoad(FullScreenLoad& load);
    void EndShowing(bool ranToEnd);
    void UpdateOverlayCountdown();
    void Advance(float seconds);
    void Queue(std::function<void()> event);

    StandInAdTimings timings_;
    std::string appId_;
    bool initialized_ = false;
    bool interactive_ = false;
    RewardedOutcome rewardedOutcome_ = RewardedOutcome::Watched;
    std::optional<std::string> forcedFailure_;
    double now_ = 0.0;
    bool polled_ = false;

    std::uint32_t nextBanner_ = 1;
    std::map<std::uint32_t, BannerSlot> banners_;
    FullScreenLoad interstitialLoad_;
    FullScreenLoad rewardedLoad_;
    std::optional<Showing> showing_;
    AdOverlay overlay_;
    /// Events that came due, delivered in order at the end of Poll.
    std::vector<std::function<void()>> pending_;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    int interstitialsCapped_ = 0;
    /// Unscaled seconds polled so far (a clock going back adds nothing), and that time when
    /// the last interstitial was shown.
    double played_ = 0.0;
    std::optional<double> lastInterstitialAt_;
};

}  // namespace kestrel
