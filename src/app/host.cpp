#include "app/host.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <utility>

#include "app/install_paths.h"
#include "app/test_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_state.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/text_file.h"
#include "engine/platform/url_allow_list.h"
#include "engine/render/model_cache.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/event_system.h"
#include "frontend/ad_overlay.h"
#include "game/config/OutboundLinks.h"
#include "scenes/scenes.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"
#include "services/analytics/custom_analytics.h"
#include "services/rewind/time_rewind.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::app {

/// Writes the keys changed during a frame at the frame's very end, and flushes the store when
/// the app goes to the background.
class GameHost::StoreCommit final : public EngineSystem {
public:
    explicit StoreCommit(World& world) : world_(world) { world_.AddSystem(this); }
    ~StoreCommit() override { world_.RemoveSystem(this); }
    StoreCommit(const StoreCommit&) = delete;
    StoreCommit& operator=(const StoreCommit&) = delete;

    void EndFrame() override { PlayerPrefs::CommitFrame(); }
    void ApplicationPaused(bool paused) override {
        if (paused)
            PlayerPrefs::Save();
    }

private:
    World& world_;
};

namespace {

/// The desktop platform with the wall clock read once per frame: every read within a frame
/// gives the same time, so a recorded session replays exactly.
class FrameClockDesktop final : public DesktopPlatform {
public:
    FrameClockDesktop() { Latch(); }
    LocalDateTime now() const override { return now_; }
    void Latch() { now_ = DesktopPlatform::now(); }

private:
    LocalDateTime now_;
};

// The game's own address configuration, in its data directory (app/install_paths.h).
constexpr const char* kGameLinksFile = "links.json";
// The address configuration of this data directory (set per player or per deployment).
constexpr const char* kDataDirLinksFile = "links.json";
// A handful of addresses; anything much larger is not an address file.
constexpr std::size_t kMaxLinksFileBytes = 1 << 20;

/// Loads an address configuration when the file is there (a missing one is no error: the
/// addresses before it stay). One that is not a readable file (a directory, say) is logged and
/// changes nothing.
void LoadLinksIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, error, kMaxLinksFileBytes);
    if (!text) {
        Debug::LogWarning("[links] cannot read " + EscapeForLog(file.string()) + ": " + error +
                          "; the addresses before it stay");
        return;
    }
    OutboundLinks::LoadText(*text, file.string());
}

frontend::AdScreen AdScreenOf(const StandInAdService& ads) {
    frontend::AdScreen screen;
    screen.overlay = ads.overlay();
    for (BannerId id : ads.banners()) {
        const StandInBanner* banner = ads.banner(id);
        if (!banner || !banner->shown())
            continue;
        const AdSize size = ads.bannerPixelSize(id);
        screen.banners.push_back({banner->position, size.width, size.height});
    }
    return screen;
}

void ResetProcessState() {
    InputState::Get().Reset();
    UiInput::Reset();
    AudioListener::ResetGlobals();
    AudioLog::Clear();
    CustomAnalytics::Clear();
    VehicleSettings::Reset();
}

}  // namespace

std::optional<RuntimePlatform> PlatformFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(RuntimePlatform::WindowsEditor); ++i) {
        const auto p = static_cast<RuntimePlatform>(i);
        if (PlatformOptionName(p) == name)
            return p;
    }
    return std::nullopt;
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto l = static_cast<SystemLanguage>(i);
        if (LanguageName(l) == name)
            return l;
    }
    return std::nullopt;
}

void ApplyDevice(const Device& d, FakePlatform& p) {
    p.setPlatform(d.platform);
    p.setScreenSize(d.screenWidth, d.screenHeight);
    p.setSystemMemorySize(d.memoryMb);
    p.setSystemLanguage(d.language);
    p.setInternetReachability(d.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                       : NetworkReachability::NotReachable);
    p.setInstalledApps(d.installedApps);
    if (d.clock.isValid())
        p.setNow(d.clock);
    InputState::Get().SetTouchSupported(IsMobilePlatform(d.platform));
}

GameHost::GameHost(const HostOptions& options) : options_(options) {
    ResetProcessState();
    Random::InitState(options_.seed);

    world_ = std::make_unique<World>();
    world_->MakeCurrent();
    physics_ = PhysicsWorld::Install(*world_);
    rewind_ = TimeRewind::Install(*world_);

    // Platform first: the store, ads and analytics read the device and its clock.
    if (options_.mode == HostMode::Desktop) {
        auto desktop = std::make_unique<FrameClockDesktop>();
        desktop_ = desktop.get();
        if (options_.desktopPlatform)
            desktop->setPlatform(*options_.desktopPlatform);
        InputState::Get().SetTouchSupported(IsMobilePlatform(desktop->platform()));
        Platform::Set(std::move(desktop));
    } else {
        auto fake = std::make_unique<FakePlatform>();
        fake_ = fake.get();
        ApplyDevice(options_.device, *fake_);
        apps_ = options_.device.installedApps;
        Platform::Set(std::move(fake));
    }

    // Progress store and analytics output.
    std::filesystem::path dataDir;
    if (options_.mode == HostMode::Desktop) {
        DataDir::SetOverride(options_.dataDir);
        dataDir = DataDir::Ensure();
    } else if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        if (ec)
            Debug::LogError("[host] cannot create the data directory " + options_.dataDir.string() +
                            ": " + ec.message());
        DataDir::SetOverride(options_.dataDir);
        dataDir = options_.dataDir;
    }
    if (dataDir.empty()) {
        PlayerPrefs::OpenInMemory();
    } else {
        PlayerPrefs::Open(dataDir / "progress.db");
    }
    CustomAnalytics::SetOutputDir(dataDir);

    // Ads: the stand-in, pumped at the end of every frame; in a window they wait for the
    // player, who sees them drawn.
    ads_ = &Ads::InstallStandIn();
    if (!dataDir.empty()) {
        // The data directory's ad settings (the interstitial frequency cap).
        StandInAdTimings timings = ads_->timings();
        LoadStandInAdSettings((dataDir / "ads.json").string(), timings);
        ads_->SetTimings(timings);
    }
    adPump_ = AdServicePump::Install(*world_);
    adClose_ = std::make_unique<frontend::AdCloseButton>();
    const bool interactiveAds =
        options_.interactiveAds.value_or(options_.mode == HostMode::Desktop);
    ads_->SetInteractive(interactiveAds);
    if (interactiveAds) {
        frontend::SetAdScreenSource([this] { return adScreen(); });
        adScreenInstalled_ = true;
    }
    // The store commits last, so that what the ad events wrote goes into the same frame.
    store_ = std::make_unique<StoreCommit>(*world_);

    // Outbound addresses: the defaults, the game's file, the data directory's file (the last
    // wins for what it sets), given to the platform as its allow-list.
    OutboundLinks::ResetToDefaults();
    if (options_.mode == HostMode::Desktop) {
        if (const std::filesystem::path gameData = GameDataDir(); !gameData.empty())
            LoadLinksIfPresent(gameData / kGameLinksFile);
    }
    if (!dataDir.empty())
        LoadLinksIfPresent(dataDir / kDataDirLinksFile);
    OutboundLinks::Install();

    // The game's models, read from the data as the scenes are built.
    std::string searched;
    const std::filesystem::path models = GameModelsDir(&searched);
    ModelCache::SetDirectory(models);
    ModelCache::Preload();
    if (models.empty()) {
        Debug::LogError("The game's data was not found (looked in " + searched +
                        "): the machines and scenery are drawn from their built-in shapes; "
                        "reinstall the game to bring its models back");
    }

    // Scenes.
    SceneManager::UnregisterAll();
    if (options_.testScenes) {
        RegisterTestScenes();
    } else {
        RegisterAllScenes();
    }
}

GameHost::~GameHost() {
    Quit();
}

void GameHost::Launch() {
    LoadScene(0);
}

void GameHost::LoadScene(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
}

void GameHost::Frame(float dt) {
    if (desktop_)
        static_cast<FrameClockDesktop*>(desktop_)->Latch();
    InputState::Get().NextFrame(dt);
    if (onFrameInput)
        onFrameInput(dt);
    if (!TakePointersForAd())
        UiInput::ProcessInputState();
    world_->Frame(dt);
    ++frames_;
    if (desktop_)
        desktop_->reapFinishedOpeners();
    if (fake_ && options_.clockFollowsFrames && dt > 0.0f) {
        // The fake clock has whole seconds: carry the fraction to the next frame.
        clockCarry_ += static_cast<double>(dt);
        const double whole = std::floor(clockCarry_);
        if (whole >= 1.0) {
            clockCarry_ -= whole;
            const std::optional<LocalDateTime> moved =
                ClockPlus(fake_->now(), std::chrono::seconds(static_cast<std::int64_t>(whole)));
            // At the last second of the year 9999 the device clock holds still (a replay,
            // whose clock comes from the record, sees the same).
            if (moved)
                fake_->setNow(*moved);
        }
    }
}

bool GameHost::TakePointersForAd() {
    const AdOverlay& overlay = ads_->overlay();
    if (!ads_->interactive() || !overlay.visible) {
        adClose_->Reset();
        return false;
    }
    // Presses that began on the UI end without a click: the ad covers it now.
    for (int pointer : UiInput::ActivePointers())
        UiInput::PointerCancel(pointer);
    const PlatformServices& platform = Platform::Get();
    const frontend::AdOverlayLayout layout =
        frontend::LayoutAdOverlay(overlay, platform.screenWidth(), platform.screenHeight());
    // Escape, or a controller's B, is the close button for a player without a mouse; the game
    // does not see that press.
    InputState& in = InputState::Get();
    frontend::TakeMouseButtonsForAd(in);
    if (frontend::TakeAdCloseKey(in)) {
        ads_->CloseOverlay();
        adClose_->Reset();
        return true;
    }
    for (const InputState::PointerEvent& event : in.framePointerEvents()) {
        if (adClose_->Feed(event, layout.closeButton)) {
            // The rest of this frame's pointer events were meant for the ad too.
            ads_->CloseOverlay();
            adClose_->Reset();
            break;
        }
    }
    return true;
}

frontend::AdScreen GameHost::adScreen() const {
    return AdScreenOf(*ads_);
}

void GameHost::SetBackground(bool background) {
    if (background == background_)
        return;
    background_ = background;
    // The pump decides what the game hears: a full-screen ad may have it away already.
    if (adPump_)
        adPump_->SetBackground(background);
}

bool GameHost::quitRequested() const {
    return Platform::Get().quitRequested();
}

Device GameHost::device() const {
    const PlatformServices& p = Platform::Get();
    Device d;
    d.platform = p.platform();
    d.screenWidth = p.screenWidth();
    d.screenHeight = p.screenHeight();
    d.memoryMb = p.systemMemorySize();
    d.language = p.systemLanguage();
    d.online = p.internetReachability() != NetworkReachability::NotReachable;
    d.installedApps = apps_;
    d.clock = p.now();
    return d;
}

void GameHost::SetDevice(const Device& device) {
    if (!fake_)
        return;
    ApplyDevice(device, *fake_);
    apps_ = device.installedApps;
}

void GameHost::Quit() {
    if (quit_)
        return;
    quit_ = true;
    if (world_)
        world_->Clear();
    store_.reset();
    adPump_.reset();
    rewind_.reset();
    physics_.reset();
    if (adScreenInstalled_) {
        frontend::SetAdScreenSource(nullptr);
        adScreenInstalled_ = false;
    }
    PlayerPrefs::Close();
    CustomAnalytics::SetOutputDir({});
    DataDir::SetOverride({});
}

}  // namespace kestrel::app
