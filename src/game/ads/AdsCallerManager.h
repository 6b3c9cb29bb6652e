#pragma once
/// The game-side ad caller: wraps the ad service for its own banner, interstitials and
/// rewarded videos.
///
/// The game calls ShowBanner() / HideBanner() directly and otherwise talks to it through the
/// progress store. Every frame it looks at the ad-call flags "PauseAdCallDB",
/// "LvlCompleteAdCallDB", "LvlFailedAdCallDB" and "RewardAdCallDB": a flag found at 1 is
/// served — set back to 0 and answered with an interstitial, or a rewarded video for
/// "RewardAdCallDB" — one full-screen ad at a time, so a flag raised while an ad is up waits
/// until it has closed. A flag whose ad is still loading waits for it; one whose last load
/// failed (no network, no fill) is set back to 0 without an ad, and a new load is asked for.
/// Ads are loaded on the first frame and again after each one is shown. A rewarded video writes
/// "RewardWacthed" = 1 when it ran to its end and 2 when it was closed early.
///
/// Its banner is requested on the first frame and follows the last ShowBanner() /
/// HideBanner() once it has loaded (shown only after ShowBanner()). It is never shown on a
/// device without the platform's app store ("PServicesDB" not 0).

#include <string>

#include "engine/engine.h"
#include "services/ads/ad_service.h"

class AdsCallerManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(AdsCallerManager)
public:
    AdsCallerManager() = default;
    /// A copy gets no banner or pending loads of its own until its first frame.
    AdsCallerManager(const AdsCallerManager& other);

    // Scene settings: the ad service's app id and unit ids for the running platform.
    std::string AppId;
    std::string BannerAdId;
    std::string InterstitialAdId;
    std::string RewardedVideoAdId;

    /// The ad-call flags, in the order they are served.
    static constexpr const char* kAdCallKeys[] = {"PauseAdCallDB", "LvlCompleteAdCallDB",
                                                  "LvlFailedAdCallDB", "RewardAdCallDB"};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();

    void Reflect(kestrel::Reflector& r) override;

    kestrel::BannerId banner() const { return bannerView; }
    /// Whether the game last asked for the banner to be shown.
    bool bannerWanted() const { return bannerWanted_; }

private:
    void RequestInterstitial();
    void RequestRewardedVideo();
    /// Loads an interstitial or a rewarded video unless one is loaded or on its way.
    void RequestFullScreenAd(bool rewarded);
    bool& LoadingFlag(bool rewarded) { return rewarded ? rewardedLoading_ : interstitialLoading_; }
    /// Serves one flag found at 1. False when no further flag can be served this frame (a
    /// full-screen ad is up now).
    bool Serve(const char* key);
    void ApplyBannerWish();

    void OnBannerLoaded();
    void OnRewardedCompleted();
    void OnRewardedClosedEarly();

    kestrel::BannerId bannerView;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
    bool interstitialLoading_ = false;
    bool rewardedLoading_ = false;
};
