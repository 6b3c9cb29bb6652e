/*
 * Owns a single bottom banner from request to destruction. Awake picks the ids for the running
 * platform, Start initializes the ad service with them and requests the banner, and the service
 * reports back through the Handle methods. BannerAdCounter carries the load result to Update,
 * which hides the fresh banner once, so it stays off screen until ShowBanner is called. Outside
 * calls to show or hide pass through CanShowOrHide first.
 */
#include "game/ads/RectangleBannerAd_aa.h"

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "services/ads/ads.h"

using namespace kestrel;

// Static, so its value outlives a scene and is shared between instances; Start sets it back to 0
// for that reason.
int RectangleBannerAd_aa::BannerAdCounter = 0;
KESTREL_STATIC_FIELD(RectangleBannerAd_aa, BannerAdCounter);

namespace {

/// The request every banner load sends.
AdRequest BannerRequest() {
    AdRequest request;
    request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {"game"};
    request.gender = AdGender::Male;
    request.birthday = AdDate{1985, 1, 1};
    request.tagForChildDirectedTreatment = false;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

}  // namespace

// The banner handle is left out on purpose: OnDestroy destroys whatever handle it holds, so a copy
// sharing it would take the original's banner away.
RectangleBannerAd_aa::RectangleBannerAd_aa(const RectangleBannerAd_aa& other)
    : Behaviour(other),
      Android_AppId(other.Android_AppId),
      Android_BannerAdId(other.Android_BannerAdId),
      ios_AppId(other.ios_AppId),
      ios_BannerAdId(other.ios_BannerAdId),
      AppId(other.AppId),
      BannerAdId(other.BannerAdId) {}

// Must run before Start, which passes AppId to the service and BannerAdId to the banner it
// creates.
void RectangleBannerAd_aa::Awake() {
    switch (Application::platform()) {
        case RuntimePlatform::Android:
            AppId = Android_AppId;
            BannerAdId = Android_BannerAdId;
            break;
        case RuntimePlatform::IPhonePlayer:
            AppId = ios_AppId;
            BannerAdId = ios_BannerAdId;
            break;
        default:
            AppId.clear();
            BannerAdId.clear();
            break;
    }
}

void RectangleBannerAd_aa::Start() {
    BannerAdCounter = 0;
    Ads::Get().Initialize(AppId);
    RequestBanner();
}

void RectangleBannerAd_aa::RequestBanner() {
    // Offline, or with 512 MB of memory or less, nothing is requested. The return comes before the
    // old banner is destroyed, so a banner from an earlier request stays.
    if (Application::internetReachability() == NetworkReachability::NotReachable ||
        SystemInfo::systemMemorySize() <= 512) {
        return;
    }
    AdService& ads = Ads::Get();
    // Release the previous banner first; overwriting the handle would leave it on the service with
    // nobody here able to destroy it.
    if (bannerView) {
        ads.DestroyBanner(bannerView);
        bannerView = {};
    }
    bannerView = ads.CreateBanner(BannerAdId, AdSize::FullWidth(), AdPosition::Bottom);

    const Ref<RectangleBannerAd_aa> self(this);
    BannerEvents events;
    events.loaded = WhileAlive(self, &RectangleBannerAd_aa::HandleAdLoaded);
    events.failedToLoad = WhileAlive(self, &RectangleBannerAd_aa::HandleAdFailedToLoad);
    events.opening = WhileAlive(self, &RectangleBannerAd_aa::HandleAdOpened);
    events.closed = WhileAlive(self, &RectangleBannerAd_aa::HandleAdClosed);
    events.leftApplication = WhileAlive(self, &RectangleBannerAd_aa::HandleAdLeftApplication);
    // Subscribe before loading, so that the result of the load cannot arrive without a listener.
    ads.SubscribeBanner(bannerView, std::move(events));

    ads.LoadBanner(bannerView, BannerRequest());
}

void RectangleBannerAd_aa::Update() {
    // Calls the service directly instead of HideBanner, so the first hide also happens where
    // CanShowOrHide refuses, for example on a 1024 × 600 screen. Moving on to 2 makes it happen
    // once per load.
    if (BannerAdCounter == 1) {
        if (bannerView)
            Ads::Get().HideBanner(bannerView);
        BannerAdCounter = 2;
    }
}

void RectangleBannerAd_aa::OnDestroy() {
    // The banner belongs to this scene: it must not stay on screen in the next one.
    if (bannerView) {
        Ads::Get().DestroyBanner(bannerView);
        bannerView = {};
    }
}

// Width and height are tested separately: 1280 × 720 passes, while 720 × 1280 fails on its width.
// "PServicesDB" is written by PlayservicesChecker on its first frame.
bool RectangleBannerAd_aa::CanShowOrHide() const {
    if (Screen::width() < 1280 || Screen::height() < 720)
        return false;
    if (PlayerPrefs::GetInt("PServicesDB") != 0)
        return false;
    return static_cast<bool>(bannerView);
}

// A refused call is dropped, not remembered, so the caller has to ask again later.
void RectangleBannerAd_aa::ShowBanner() {
    if (CanShowOrHide())
        Ads::Get().ShowBanner(bannerView);
}

void RectangleBannerAd_aa::HideBanner() {
    if (CanShowOrHide())
        Ads::Get().HideBanner(bannerView);
}

void RectangleBannerAd_aa::HandleAdLoaded() {
    Debug::Log("HandleAdLoaded event received");
    BannerAdCounter = 1;
}

// Back to 0 keeps Update from hiding anything; no new load is started here.
void RectangleBannerAd_aa::HandleAdFailedToLoad(const std::string& message) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
    BannerAdCounter = 0;
}

void RectangleBannerAd_aa::HandleAdOpened() {
    Debug::Log("HandleAdOpened event received");
}

void RectangleBannerAd_aa::HandleAdClosed() {
    Debug::Log("HandleAdClosed event received");
}

void RectangleBannerAd_aa::HandleAdLeftApplication() {
    Debug::Log("HandleAdLeftApplication event received");
}

void RectangleBannerAd_aa::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Android_AppId);
    KESTREL_FIELD(Android_BannerAdId);
    KESTREL_FIELD(ios_AppId);
    KESTREL_FIELD(ios_BannerAdId);
    KESTREL_FIELD(AppId);
    KESTREL_FIELD(BannerAdId);
    KESTREL_METHOD(RequestBanner);
    KESTREL_METHOD(ShowBanner);
    KESTREL_METHOD(HideBanner);
    KESTREL_METHOD(HandleAdLoaded);
    KESTREL_METHOD(HandleAdOpened);
    KESTREL_METHOD(HandleAdClosed);
    KESTREL_METHOD(HandleAdLeftApplication);
}
