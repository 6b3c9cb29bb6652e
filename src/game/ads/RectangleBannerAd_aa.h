#pragma once
/// The banner holder of a mission scene: owns one banner of the ad service, anchored at the
/// bottom of the screen, requested on the first frame, hidden on the frame after it loads and
/// then shown and hidden only on request (the mission manager's ShowBanner / HideBanner).
///
/// Show and hide do nothing on screens below 1280 × 720 pixels, on devices without the
/// platform's app store ("PServicesDB" not 0) and while there is no banner.

#include <string>

#include "engine/engine.h"
#include "services/ads/ad_service.h"

class RectangleBannerAd_aa : public kestrel::Behaviour {
    KESTREL_COMPONENT(RectangleBannerAd_aa)
public:
    RectangleBannerAd_aa() = default;
    /// A copy gets no banner of its own until it requests one.
    RectangleBannerAd_aa(const RectangleBannerAd_aa& other);

    std::string Android_AppId;
    std::string Android_BannerAdId;
    std::string ios_AppId;
    std::string ios_BannerAdId;

    /// 0 = no banner loaded, 1 = a banner has just loaded, 2 = the loaded banner has been
    /// hidden once.
    static int BannerAdCounter;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    void Reflect(kestrel::Reflector& r) override;

    /// The current banner (none before a request); for tests and the dump.
    kestrel::BannerId banner() const { return bannerView; }
    const std::string& appId() const { return AppId; }
    const std::string& bannerAdId() const { return BannerAdId; }

private:
    /// Show and hide are allowed: screen big enough, app store present, a banner exists.
    bool CanShowOrHide() const;

    std::string AppId;
    std::string BannerAdId;
    kestrel::BannerId bannerView;
};
