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
    Ads::Get().Poll(static_cast<double>(Time::unscaledTime()));
}

}  // namespace kestrel
