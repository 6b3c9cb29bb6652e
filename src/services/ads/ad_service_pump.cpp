/*
 * Joins two reasons for being away, the player's background and a full-screen ad, into one pause
 * state, polling the ad service before it reads the second.
 */
#include "services/ads/ad_service_pump.h"

#include "engine/core/time.h"
#include "services/ads/ads.h"

namespace kestrel {

std::unique_ptr<AdServicePump> AdServicePump::Install(World& world) {
    return std::make_unique<AdServicePump>(world);
}

AdServicePump::AdServicePump(World& world) : world_(world) {
    world_.AddSystem(this);
}

AdServicePump::~AdServicePump() {
    world_.RemoveSystem(this);
}

void AdServicePump::EndFrame() {
    AdService& ads = Ads::Get();
    ads.Poll(static_cast<double>(Time::unscaledTime()));
    // An ad shown during this frame is up now; one that ended has delivered its outcome.
    Update(background_, ads.IsShowingFullScreenAd());
}

void AdServicePump::SetBackground(bool background) {
    Update(background, adCovering_);
}

void AdServicePump::Update(bool background, bool adCovering) {
    // Read before the fields change, so that just a flip of the combined state is reported: an ad
    // ending while the background flag is set leaves gameAway() true.
    const bool wasAway = gameAway();
    background_ = background;
    adCovering_ = adCovering;
    if (gameAway() != wasAway)
        world_.SetApplicationPaused(gameAway());
}

}  // namespace kestrel
