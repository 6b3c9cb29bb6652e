#pragma once
/// Drives the installed ad service from the frame loop: at the end of every frame it polls
/// `Ads::Get()` with the unscaled clock, so ad events (a banner loaded, a video finished)
/// reach the game between frames, whatever the time scale.
///
/// The app, the headless runner and tests install one per World and keep it for the World's
/// life (it unregisters itself when destroyed):
///
///     World world;
///     auto adPump = AdServicePump::Install(world);

#include <memory>

#include "engine/core/world.h"

namespace kestrel {

class AdServicePump final : public EngineSystem {
public:
    static std::unique_ptr<AdServicePump> Install(World& world);
    explicit AdServicePump(World& world);
    ~AdServicePump() override;
    AdServicePump(const AdServicePump&) = delete;
    AdServicePump& operator=(const AdServicePump&) = delete;

    void EndFrame() override;

private:
    World& world_;
};

}  // namespace kestrel
