#pragma once
/// The game host: the one place that sets up a running game, for the desktop `play` command
/// and for the headless `run` and `replay` commands alike.
///
/// It creates the World and installs, in this order: physics, the time-rewind facility, the
/// platform services (the desktop platform for play; a settable fake device headless), the
/// progress store and the analytics output (both in the data directory when there is one), the
/// stand-in ad service with its pump, the store's end-of-frame commit (last, so it takes what
/// the ad events wrote), the outbound address list and the scenes (the game's own, or the test
/// scenes). Then it drives frames:
///
///     GameHost host(options);
///     host.Launch();                       // build index 0, as the app does
///     while (...) {
///         ... write this frame's input into InputState::Get() ...
///         host.Frame(dt);                  // closes the input, UI pointers, World::Frame
///     }
///     host.Quit();                         // flushes and closes the store
///
/// Outbound addresses: the compiled-in defaults, then (desktop only) links.json in the game's
/// own data directory (installed, or data/ of a checkout: app/install_paths.h), then
/// links.json in the data directory; a
/// later file wins for each address it sets (and a value it gets wrong keeps the address from
/// before). The result is the platform's allow-list.
///
/// Ads in a window (interactive ads, on by default for the desktop): full-screen ads wait for
/// their countdown or their close button, the window draws them (frontend/ad_overlay.h), and
/// while one is up the frame's pointer events go to its close button instead of the game's UI.
///
/// One host at a time per process: the engine's services (platform, ads, store, input) are
/// process-wide.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/date_time.h"
#include "engine/platform/platform.h"

namespace kestrel {
class DesktopPlatform;
class FakePlatform;
class PhysicsWorld;
class TimeRewind;
class AdServicePump;
class StandInAdService;
}  // namespace kestrel

namespace kestrel::frontend {
struct AdScreen;
class AdCloseButton;
}  // namespace kestrel::frontend

namespace kestrel::app {

/// What the game is told about the device it runs on.
struct Device {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int screenWidth = 1280;
    int screenHeight = 720;
    int memoryMb = 4096;
    SystemLanguage language = SystemLanguage::English;
    bool online = true;
    /// Package names that count as installed.
    std::vector<std::string> installedApps;
    LocalDateTime clock{2024, 1, 1, 12, 0, 0};

    bool operator==(const Device&) const = default;
};

enum class HostMode {
    /// The desktop game: the real platform (memory, locale, clock), a data directory always.
    Desktop,
    /// No window: a fake device set by the caller; the store in memory unless a data
    /// directory is given.
    Headless,
};

struct HostOptions {
    HostMode mode = HostMode::Headless;
    /// Desktop: overrides the user data directory. Headless: where progress.db (and
    /// analytics.jsonl) live; empty runs the store in memory and writes no files.
    std::filesystem::path dataDir;
    /// Registers the runner's own test scenes instead of the game's.
    bool testScenes = false;
    /// Desktop: the platform the game is told it runs on (--platform).
    std::optional<RuntimePlatform> desktopPlatform;
    /// Headless: the device at start.
    Device device;
    /// Headless: the fake wall clock moves on with the frames (real time of the frames, the
    /// time scale aside). Replays set it from the recording instead.
    bool clockFollowsFrames = true;
    /// Seed of the game's random numbers.
    std::uint32_t seed = 5489;
    /// Whether the ads are those of a window: full-screen ads end only by their countdown or
    /// their close button, which a click on it presses, and they keep the UI from the pointer
    /// while up. Unset: on for the desktop, off headless (the scripted outcome decides there).
    /// A replay of a desktop session needs it on, so that the recorded clicks do the same.
    std::optional<bool> interactiveAds;
};

class GameHost {
public:
    explicit GameHost(const HostOptions& options);
    /// Quit() if it was not called.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    World& world() { return *world_; }
    const HostOptions& options() const { return options_; }
    /// The stand-in ad service (installed for every mode).
    StandInAdService& ads() { return *ads_; }
    /// What the ad service shows now: the full-screen overlay and the shown banners at their
    /// size on this screen (what a window draws).
    frontend::AdScreen adScreen() const;

    /// Loads build index 0 at the next frame, as the app does at start.
    void Launch();
    /// Asks for a scene load at the next frame boundary (an unknown index is logged by the
    /// scene manager and changes nothing).
    void LoadScene(int buildIndex);

    /// Called once per frame after the frame's input is closed (InputState::NextFrame) and
    /// before anything reads it: the recorder captures the frame here.
    std::function<void(float dt)> onFrameInput;

    /// One frame of `dt` seconds of real time: closes the input written since the last frame,
    /// hands the frame's pointer events to the UI (or, with interactive ads, to the close button
    /// of a full-screen ad that is up), runs World::Frame (the store commits at its end), then
    /// moves the headless clock on.
    void Frame(float dt);
    int framesRun() const { return frames_; }

    /// The app goes to the background (true) or comes back (false): the behaviours hear it
    /// and the store flushes on the way out. Repeats are ignored. While a full-screen ad is up
    /// the game is away already and hears nothing until both have ended (ad_service_pump.h).
    void SetBackground(bool background);
    bool inBackground() const { return background_; }

    /// Something asked the app to quit (Application.Quit).
    bool quitRequested() const;

    /// The device as the game sees it now.
    Device device() const;
    /// Headless: tells the game it now runs on `device`. Ignored on the desktop.
    void SetDevice(const Device& device);
    /// Headless: the fake platform (openings, indicator calls); nullptr on the desktop.
    FakePlatform* fakePlatform() { return fake_; }

    /// Flushes and closes the store, removes the systems. Safe to call twice.
    void Quit();

private:
    class StoreCommit;

    /// With interactive ads and a full-screen ad up: the frame's pointer events press its close
    /// button and reach nothing else; Escape or a controller's B presses it too. False when the
    /// UI should have them.
    bool TakePointersForAd();

    HostOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TimeRewind> rewind_;
    std::unique_ptr<StoreCommit> store_;
    std::unique_ptr<AdServicePump> adPump_;
    StandInAdService* ads_ = nullptr;
    std::unique_ptr<frontend::AdCloseButton> adClose_;
    bool adScreenInstalled_ = false;
    FakePlatform* fake_ = nullptr;
    DesktopPlatform* desktop_ = nullptr;
    /// Installed apps as told to the platform (the platform cannot list them).
    std::vector<std::string> apps_;
    double clockCarry_ = 0.0;
    int frames_ = 0;
    bool background_ = false;
    bool quit_ = false;
};

/// A platform by its command-line name ("android", "ios", "windows", "macos", "linux",
/// "editor"), without logging.
std::optional<RuntimePlatform> PlatformFromName(std::string_view name);
/// A system language by its enumerator name ("English", "ChineseSimplified"), without logging.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);

/// Tells a fake platform (and the input's touch support) about `device`.
void ApplyDevice(const Device& device, FakePlatform& platform);

}  // namespace kestrel::app
