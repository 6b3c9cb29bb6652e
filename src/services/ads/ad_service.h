#pragma once
/// The advertising service as the game sees it: the interface a phone's ad SDK sits behind.
///
/// Game code reaches the installed service through `Ads::Get()` (ads.h) on the main thread.
/// Every operation returns at once; outcomes arrive later as events (callbacks), delivered on
/// the main thread between frames by `AdServicePump` (ad_service_pump.h), never during a
/// behaviour's Update. A callback may outlive the behaviour that registered it, so callbacks
/// capture a `Ref` to their behaviour and test it (`WhileAlive` below).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

/// An event handler that calls `method` on the behaviour behind `self` (a handle that knows
/// when its object is gone) while it lives, and does nothing once it is gone:
///
///     events.loaded = WhileAlive(Ref<Holder>(this), &Holder::HandleAdLoaded);
template <class Handle, class T, class... Args>
std::function<void(Args...)> WhileAlive(Handle self, void (T::*method)(Args...)) {
    return [self, method](Args... args) {
        if (T* target = self.get())
            (target->*method)(args...);
    };
}

/// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, Center, TopLeft, TopRight, BottomLeft, BottomRight };

/// A banner size: a fixed size in pixels, or full screen width at the height the service
/// picks for the device.
struct AdSize {
    enum class Kind { Fixed, FullWidthAdaptive };
    Kind kind = Kind::Fixed;
    int width = 320;
    int height = 50;

    static AdSize Fixed(int width, int height) { return {Kind::Fixed, width, height}; }
    /// Full screen width in the service's device-adapted size.
    static AdSize FullWidth() { return {Kind::FullWidthAdaptive, 0, 0}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdGender { Unknown, Male, Female };

struct AdDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const AdDate&, const AdDate&) = default;
};

/// Targeting data sent with one ad load. Empty means "not given".
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::optional<AdDate> birthday;
    /// Whether the request is tagged as directed at children; nullopt = not stated.
    std::optional<bool> tagForChildDirectedTreatment;
    /// Extra network parameters, in the order they were added.
    std::vector<std::pair<std::string, std::string>> extras;
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

/// One banner of the service; 0 is "no banner".
struct BannerId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BannerId, BannerId) = default;
};

/// The five banner events. Any of them may be left empty.
struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

/// How a full-screen ad ended.
struct InterstitialEvents {
    std::function<void()> closed;
};

struct RewardedEvents {
    /// The video ran to its end: the reward is earned.
    std::function<void()> completed;
    /// The video was closed before its end: no reward.
    std::function<void()> closedEarly;
};

/// A load of an interstitial or a rewarded video finished.
struct LoadEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
};

class AdService {
public:
    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    virtual ~AdService() = default;

    /// Starts the service for an app id (empty on platforms without ads; the service then
    /// still answers, as a real SDK does in test mode).
    virtual void Initialize(std::string_view appId) = 0;

    // Banners. Operations on an unknown or destroyed banner do nothing.
    virtual BannerId CreateBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
    /// Replaces the banner's event handlers.
    virtual void SubscribeBanner(BannerId banner, BannerEvents events) = 0;
    /// Starts loading; `loaded` or `failedToLoad` follows. A loaded banner is shown at once,
    /// until hidden.
    virtual void LoadBanner(BannerId banner, const AdRequest& request) = 0;
    virtual void ShowBanner(BannerId banner) = 0;
    virtual void HideBanner(BannerId banner) = 0;
    virtual void DestroyBanner(BannerId banner) = 0;

    // Interstitials: one loaded at a time; shown once, then a new load is needed.
    virtual void LoadInterstitial(std::string_view unitId, const AdRequest& request,
                                  LoadEvents events) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    /// False (and nothing shown) when none is loaded or a full-screen ad is already up.
    virtual bool ShowInterstitial(InterstitialEvents events) = 0;

    // Rewarded videos: the same, with the outcome of the viewing.
    virtual void LoadRewardedVideo(std::string_view unitId, const AdRequest& request,
                                   LoadEvents events) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual bool ShowRewardedVideo(RewardedEvents events) = 0;

    /// Whether a full-screen ad (interstitial or rewarded video) is on screen.
    virtual bool IsShowingFullScreenAd() const = 0;

    /// Brings the service up to `unscaledNow` (seconds of the unscaled clock) and delivers the
    /// events that came due. Calling it twice with the same time does nothing the second time.
    virtual void Poll(double unscaledNow) = 0;
};

}  // namespace kestrel
