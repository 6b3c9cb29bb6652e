#pragma once
/// The installed advertising service, one per process, like the platform services.
///
/// Until something is installed a `StandInAdService` answers, so game code and tests need no
/// set-up. Tests that want to steer the stand-in call `Ads::InstallStandIn()` and keep the
/// reference it gives.

#include <memory>

#include "services/ads/ad_service.h"

namespace kestrel {

class StandInAdService;

class Ads {
public:
    /// The installed service; a default stand-in until something else is installed.
    static AdService& Get();
    /// Installs `service`; null puts back a fresh stand-in. References obtained from Get()
    /// before the call must not be used after it.
    static void Set(std::unique_ptr<AdService> service);
    /// Installs a fresh stand-in and returns it.
    static StandInAdService& InstallStandIn();
};

}  // namespace kestrel
