/*
 * Keeps the process's one ad service in a function-local static that is filled on first use and is
 * never left null by Set.
 */
#include "services/ads/ads.h"

#include "services/ads/stand_in_ad_service.h"

namespace kestrel {

namespace {

std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}

}  // namespace

AdService& Ads::Get() {
    auto& service = Installed();
    if (!service)
        service = std::make_unique<StandInAdService>();
    return *service;
}

void Ads::Set(std::unique_ptr<AdService> service) {
    Installed() = service ? std::move(service) : std::make_unique<StandInAdService>();
}

StandInAdService& Ads::InstallStandIn() {
    auto standIn = std::make_unique<StandInAdService>();
    // Moving the unique_ptr leaves the object where it is, so this reference stays good.
    StandInAdService& ref = *standIn;
    Installed() = std::move(standIn);
    return ref;
}

}  // namespace kestrel
