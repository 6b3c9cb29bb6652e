/*
 * Serves ad requests that arrive as PlayerPrefs flags and keeps a banner at the bottom of the
 * screen. Start creates the banner and preloads both kinds of full-screen ad. Update polls the
 * flags and passes those equal to 1 to Serve, which shows an ad, leaves the flag waiting or drops
 * the call. When a shown ad closes, its callback requests the next one, so the cycle depends on
 * those callbacks.
 */
#include "game/ads/AdsCallerManager.h"

#include <string_view>

#include "engine/store/player_prefs.h"
#include "services/ads/ads.h"

using namespace kestrel;

namespace {

constexpr std::string_view kRewardKey = "RewardAdCallDB";

}  // namespace

// Only the ad ids are copied. The banner handle and the loading state stay with the original, so
// two objects never destroy the same banner.
AdsCallerManager::AdsCallerManager(const AdsCallerManager& other)
    : Behaviour(other),
      AppId(other.AppId),
      BannerAdId(other.BannerAdId),
      InterstitialAdId(other.InterstitialAdId),
      RewardedVideoAdId(other.RewardedVideoAdId) {}

void AdsCallerManager::Start() {
    AdService& ads = Ads::Get();
    ads.Initialize(AppId);

    bannerView = ads.CreateBanner(BannerAdId, AdSize::FullWidth(), AdPosition::Bottom);
    BannerEvents events;
    events.loaded = WhileAlive(Ref<AdsCallerManager>(this), &AdsCallerManager::OnBannerLoaded);
    events.failedToLoad = [](const std::string& message) {
        Debug::LogWarning("[ads] ad caller's banner failed to load: " + message);
    };
    // Subscribing comes before loading so that an early result still finds its handlers.
    ads.SubscribeBanner(bannerView, std::move(events));
    ads.LoadBanner(bannerView, AdRequest{});

    RequestInterstitial();
    RequestRewardedVideo();
}

void AdsCallerManager::Update() {
    for (const char* key : kAdCallKeys) {
        if (PlayerPrefs::GetInt(key) != 1)
            continue;
        // False ends this frame's pass because an ad is on screen or was just started. True moves
        // on, so a flag waiting for a load does not hold up the other keys.
        if (!Serve(key))
            break;
    }
}

void AdsCallerManager::OnDestroy() {
    if (bannerView) {
        Ads::Get().DestroyBanner(bannerView);
        bannerView = {};
    }
}

bool AdsCallerManager::Serve(const char* key) {
    AdService& ads = Ads::Get();
    // One full-screen ad at a time: the flag waits until the one on screen has closed.
    if (ads.IsShowingFullScreenAd())
        return false;

    // kRewardKey is a string_view, so this compares the text and not the pointers.
    const bool rewarded = key == kRewardKey;
    const bool loaded = rewarded ? ads.IsRewardedVideoLoaded() : ads.IsInterstitialLoaded();
    // The ad of a fresh scene may still be on its way: the flag waits for it.
    if (!loaded && LoadingFlag(rewarded))
        return true;

    // The flag is cleared before the ad is shown, so one request leads to one ad at most.
    PlayerPrefs::SetInt(key, 0);
    if (!loaded) {
        Debug::LogWarning(std::string("[ads] no ad ready for ") + key + "; the call is dropped");
        if (rewarded) {
            RequestRewardedVideo();
        } else {
            RequestInterstitial();
        }
        return true;
    }

    const Ref<AdsCallerManager> self(this);
    if (rewarded) {
        RewardedEvents events;
        events.completed = WhileAlive(self, &AdsCallerManager::OnRewardedCompleted);
        events.closedEarly = WhileAlive(self, &AdsCallerManager::OnRewardedClosedEarly);
        ads.ShowRewardedVideo(std::move(events));
    } else {
        InterstitialEvents events;
        events.closed = WhileAlive(self, &AdsCallerManager::RequestInterstitial);
        ads.ShowInterstitial(std::move(events));
    }
    return false;
}

void AdsCallerManager::RequestInterstitial() {
    RequestFullScreenAd(false);
}

void AdsCallerManager::RequestRewardedVideo() {
    RequestFullScreenAd(true);
}

void AdsCallerManager::RequestFullScreenAd(bool rewarded) {
    AdService& ads = Ads::Get();
    const bool loaded = rewarded ? ads.IsRewardedVideoLoaded() : ads.IsInterstitialLoaded();
    if (LoadingFlag(rewarded) || loaded)
        return;
    // Set before the load call, so a callback that runs inside that call clears the flag for good.
    // While it is set, further requests for this kind return early; both outcomes clear it.
    LoadingFlag(rewarded) = true;
    const Ref<AdsCallerManager> self(this);
    LoadEvents events;
    events.loaded = [self, rewarded] {
        if (self)
            self->LoadingFlag(rewarded) = false;
    };
    events.failedToLoad = [self, rewarded](const std::string& message) {
        Debug::LogWarning(std::string("[ads] ") + (rewarded ? "rewarded video" : "interstitial") +
                          " failed to load: " + message);
        if (self)
            self->LoadingFlag(rewarded) = false;
    };
    if (rewarded)
        ads.LoadRewardedVideo(RewardedVideoAdId, AdRequest{}, std::move(events));
    else
        ads.LoadInterstitial(InterstitialAdId, AdRequest{}, std::move(events));
}

void AdsCallerManager::OnRewardedCompleted() {
    // The result is left in PlayerPrefs: 1 for a video watched to the end, 2 for one closed early.
    PlayerPrefs::SetInt("RewardWacthed", 1);
    RequestRewardedVideo();
}

void AdsCallerManager::OnRewardedClosedEarly() {
    PlayerPrefs::SetInt("RewardWacthed", 2);
    RequestRewardedVideo();
}

void AdsCallerManager::ShowBanner() {
    bannerWanted_ = true;
    ApplyBannerWish();
}

void AdsCallerManager::HideBanner() {
    bannerWanted_ = false;
    ApplyBannerWish();
}

void AdsCallerManager::OnBannerLoaded() {
    bannerLoaded_ = true;
    ApplyBannerWish();
}

// The wish and the load may come in either order: ShowBanner before the load only records the
// wish, and OnBannerLoaded applies it later. A nonzero PServicesDB keeps the banner hidden even
// when it is wanted, and is read only when this runs.
void AdsCallerManager::ApplyBannerWish() {
    if (!bannerView || !bannerLoaded_)
        return;
    if (bannerWanted_ && PlayerPrefs::GetInt("PServicesDB") == 0) {
        Ads::Get().ShowBanner(bannerView);
    } else {
        Ads::Get().HideBanner(bannerView);
    }
}

void AdsCallerManager::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(AppId);
    KESTREL_FIELD(BannerAdId);
    KESTREL_FIELD(InterstitialAdId);
    KESTREL_FIELD(RewardedVideoAdId);
    KESTREL_METHOD(ShowBanner);
    KESTREL_METHOD(HideBanner);
}
