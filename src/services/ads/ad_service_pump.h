#pragma once
/// Drives the installed ad service from the frame loop: at the end of every frame it polls
/// `Ads::Get()` with the unscaled clock, so ad events (a banner loaded, a video finished)
/// reach the game between frames, whatever the time scale.
///
/// A full-screen ad takes the screen as a phone's ad does (its own activity there): the game is
/// in the background while it is up. The pump tells the World at the end of the frame the ad
/// came up in (`World::SetApplicationPaused(true)`, which also has the store flushed), and at
/// the end of the frame it closed in, after its outcome was delivered
/// (`SetApplicationPaused(false)`).
///
/// The player can send the app to the background too, and may do so while an ad is up. The
/// game is away while either holds, and hears each change of that once: the first of the two
/// to begin pauses, the last to end resumes; what happens in between is not heard. So the app's
/// own background goes through `SetBackground` here, never straight to the World.
///
/// The app, the headless runner and tests install one per World and keep it for the World's
/// life (it unregisters itself when destroyed):
///
///     World world;
///     auto adPump = AdServicePump::Install(world);
///     ...
///     adPump->SetBackground(true);   // the player switched to another app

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

    /// The player sent the app to the background (true) or brought it back (false). Repeats
    /// change nothing.
    void SetBackground(bool background);
    /// Whether the player has the app in the background.
    bool inBackground() const { return background_; }
    /// Whether a full-screen ad covered the game at the end of the last frame.
    bool adCovering() const { return adCovering_; }
    /// Whether the game was last told it is in the background (either of the two above).
    bool gameAway() const { return background_ || adCovering_; }

private:
    /// Tells the World when being away changed with this update.
    void Update(bool background, bool adCovering);

    World& world_;
    bool background_ = false;
    bool adCovering_ = false;
};

}  // namespace kestrel
