// Scene loads of the vertical slice, headless, as the game host sets the world up: start-up to
// the menu (world and systems, the splash's load, then the menu's load; the splash's own 1 s
// of waiting is not counted) and the load of level 1 from the menu. Goal: each load ≤ 20 ms.
//
// The "first" variants run once in a fresh process, building every mesh, texture and terrain
// the scene needs; the others show a load of a scene that was loaded before.
//
// --mission-table prints the table of every mission scene (scripts/bench_table.sh);
// --load-table [REPEATS [BUILD_INDEX]] only its load columns, quick enough to run many times
// side by side with another build (and to count one load alone under callgrind, see TimedLoad).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/render/model_cache.h"
#include "engine/store/player_prefs.h"
#include "game/levels/AICarScript.h"
#include "scenes/scenes.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/rewind/time_rewind.h"
#include "vehicle/car_controller.h"

namespace {

using namespace kestrel;
using Clock = std::chrono::steady_clock;

/// A world with the systems the host installs.
struct Game {
    Game() {
        Debug::SetEcho(false);
        InstallFakePlatform();
        Ads::InstallStandIn();
        PlayerPrefs::OpenInMemory();
        // A returning player: the menu opens without its first-run notices.
        PlayerPrefs::SetInt("PolicyCheckDB", 1);
        PlayerPrefs::SetInt("FTime", 1);
        PlayerPrefs::SetString("PlayDate", "01/01/2024 11:00:00");
        world = std::make_unique<World>();
        pump = AdServicePump::Install(*world);
        physics = PhysicsWorld::Install(*world);
        rewind = TimeRewind::Install(*world);
        RegisterAllScenes();
        // The models are read ahead while the splash shows, as the game host does.
        ModelCache::Preload();
    }
    ~Game() {
        world->Clear();
        rewind.reset();
        physics.reset();
        pump.reset();
        world.reset();
        Debug::ClearCaptured();
    }
    /// Asks for the load and runs the frame that builds the scene and starts it.
    void Load(int buildIndex) {
        SceneManager::LoadScene(buildIndex);
        world->Frame(1.0f / 60.0f);
    }
    /// The splash's own second.
    void WaitForMenu() {
        for (int i = 0; i < 90 && SceneManager::activeBuildIndex() != 1; ++i)
            world->Frame(1.0f / 60.0f);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<AdServicePump> pump;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TimeRewind> rewind;
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Start-up to the menu: systems, the splash, and the frame that loads the menu (the splash's
/// 1 s of waiting taken out).
void StartupToMenu(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto game = std::make_unique<Game>();
        game->Load(0);
        const auto t1 = Clock::now();
        // The splash waits its second; the frame that loads the menu is the last one here.
        for (int i = 0; i < 59; ++i)
            game->world->Frame(1.0f / 60.0f);
        const auto t2 = Clock::now();
        game->WaitForMenu();
        const auto t3 = Clock::now();
        state.SetIterationTime(Seconds(t1 - t0) + Seconds(t3 - t2));
        if (SceneManager::activeBuildIndex() != 1)
            state.SkipWithError("the splash did not reach the menu");
        game.reset();
    }
}
BENCHMARK(StartupToMenu)
    ->Name("StartupToMenu/first")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartupToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The menu's final control choice loads level 1: the frame that builds and starts it.
void LoadLevel1(benchmark::State& state) {
    Game game;
    game.Load(1);
    for (auto _ : state) {
        state.PauseTiming();
        game.Load(1);
        state.ResumeTiming();
        game.Load(2);
        if (SceneManager::activeBuildIndex() != 2)
            state.SkipWithError("level 1 did not load");
    }
}
BENCHMARK(LoadLevel1)->Name("LoadLevel1/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLevel1)->Unit(benchmark::kMillisecond);

/// A frame of level 1 while the truck drives (what the load is worth against).
void Level1Frame(benchmark::State& state) {
    Game game;
    PlayerPrefs::SetInt("ControlSelect", 4);
    game.Load(2);
    for (int i = 0; i < 150; ++i)
        game.world->Frame(1.0f / 60.0f);
    for (auto _ : state)
        game.world->Frame(1.0f / 60.0f);
}
BENCHMARK(Level1Frame)->Unit(benchmark::kMicrosecond);

/// Every built mission but level 1 (which has its own figures above), by build index.
void BuiltMissions(benchmark::internal::Benchmark* b) {
    for (int buildIndex : {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                           18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32})
        b->Arg(buildIndex);
}

/// The load of a mission from the menu (the frame that builds and starts it).
void LoadMission(benchmark::State& state) {
    const int buildIndex = static_cast<int>(state.range(0));
    Game game;
    PlayerPrefs::SetInt("cc", 1);
    game.Load(1);
    for (auto _ : state) {
        state.PauseTiming();
        game.Load(1);
        state.ResumeTiming();
        game.Load(buildIndex);
        if (SceneManager::activeBuildIndex() != buildIndex)
            state.SkipWithError("the mission did not load");
    }
}
// Each "first" run is the first load of that scene in the process (its terrain and meshes built).
BENCHMARK(LoadMission)
    ->Name("LoadMission/first")
    ->Apply(BuiltMissions)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMission)->Apply(BuiltMissions)->Unit(benchmark::kMillisecond);

/// A headless frame of a running mission: the machine at rest, its mission manager and the
/// scene's behaviours at work.
void MissionFrame(benchmark::State& state) {
    Game game;
    PlayerPrefs::SetInt("cc", 1);
    game.Load(static_cast<int>(state.range(0)));
    for (int i = 0; i < 150; ++i)
        game.world->Frame(1.0f / 60.0f);
    for (auto _ : state)
        game.world->Frame(1.0f / 60.0f);
}
BENCHMARK(MissionFrame)->Apply(BuiltMissions)->Unit(benchmark::kMicrosecond);

/// The stone-gathering mission's 75 loose stones with the bulldozer turning circles on its
/// tracks beside them.
void Level5TurningFrame(benchmark::State& state) {
    Game game;
    PlayerPrefs::SetInt("ControlSelect", 4);
    game.Load(6);
    for (int i = 0; i < 150; ++i)
        game.world->Frame(1.0f / 60.0f);
    for (kestrel::CarController* car : kestrel::FindObjectsOfType<kestrel::CarController>())
        car->externalInput = kestrel::DriveInput{0.6f, 0.0f, 1.0f, 0.0f};
    for (auto _ : state)
        game.world->Frame(1.0f / 60.0f);
}
BENCHMARK(Level5TurningFrame)->Unit(benchmark::kMicrosecond);

// ---- The table of every mission scene (--mission-table) ------------------------------------

/// The heap in use and its peak, counted by the replaced global operator new and delete below.
std::atomic<long long> g_heapLive{0};
std::atomic<long long> g_heapPeak{0};

void CountAllocation(void* p) {
    if (!p)
        return;
    const long long live = g_heapLive.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = g_heapPeak.load();
    while (live > peak && !g_heapPeak.compare_exchange_weak(peak, live)) {
    }
}

/// The process's peak resident set size (VmHWM), kB.
long ResidentPeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// One row per registered mission scene: the first load in the process (its own terrain and
/// meshes built; the truck and machine models the earlier scenes share are built once), the
/// best of three later loads, the headless frame (mean over 600 frames after 150 to settle,
/// the machine at rest), the traffic cars, the heap the load peaks at above what was in use
/// before and the heap the running scene keeps; then the process's resident peak.
int PrintMissionTable() {
    std::printf(
        "| level | build index | first load ms | load ms | frame µs | traffic cars | "
        "heap peak over load MB | scene heap MB |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    Game game;
    PlayerPrefs::SetInt("cc", 1);
    game.Load(1);
    for (int buildIndex = 2; buildIndex <= 32; ++buildIndex) {
        if (!SceneManager::IsRegistered(buildIndex))
            continue;
        game.Load(1);
        const long long before = g_heapLive.load();
        g_heapPeak.store(before);
        auto t0 = Clock::now();
        game.Load(buildIndex);
        const double first = Millis(Clock::now() - t0);
        const double heapPeak = static_cast<double>(g_heapPeak.load() - before) / 1048576.0;
        const double sceneHeap = static_cast<double>(g_heapLive.load() - before) / 1048576.0;
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            game.Load(1);
            t0 = Clock::now();
            game.Load(buildIndex);
            best = std::min(best, Millis(Clock::now() - t0));
        }
        for (int i = 0; i < 150; ++i)
            game.world->Frame(1.0f / 60.0f);
        constexpr int kFrames = 600;
        t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i)
            game.world->Frame(1.0f / 60.0f);
        const double frame = Millis(Clock::now() - t0) * 1000.0 / kFrames;
        const std::size_t traffic = FindObjectsOfType<AICarScript>().size();
        std::printf("| %d | %d | %.1f | %.1f | %.0f | %zu | %.1f | %.1f |\n", buildIndex - 1,
                    buildIndex, first, best, frame, traffic, heapPeak, sceneHeap);
        std::fflush(stdout);
    }
    std::printf("\nResident peak of the whole run (every scene loaded in turn): %.1f MB.\n",
                static_cast<double>(ResidentPeakKb()) / 1024.0);
    return 0;
}

/// The load columns alone, quick to take side by side with another build: for every mission
/// scene in turn, its first load in the process and the best and the worst of `repeats` later
/// loads from the menu (no frames run between). `only` > 0 keeps the rows of that build index
/// (the scenes before it are still loaded first, so it is built as in the full table).
/// One timed load, out of line so that a profiler can count it alone
/// (valgrind --tool=callgrind --toggle-collect='*TimedLoad*').
[[gnu::noinline]] double TimedLoad(Game& game, int buildIndex) {
    const auto t0 = Clock::now();
    game.Load(buildIndex);
    return Millis(Clock::now() - t0);
}

int PrintLoadTable(int repeats, int only) {
    std::printf("| level | build index | first load ms | load ms (best) | load ms (worst) |\n");
    std::printf("|---|---|---|---|---|\n");
    Game game;
    PlayerPrefs::SetInt("cc", 1);
    game.Load(1);
    double firstSum = 0.0, bestSum = 0.0;
    for (int buildIndex = 2; buildIndex <= 32; ++buildIndex) {
        // With a build index given only that scene loads, so callgrind counts its loads alone.
        if (!SceneManager::IsRegistered(buildIndex) || (only > 0 && buildIndex != only))
            continue;
        game.Load(1);
        const double first = TimedLoad(game, buildIndex);
        double best = 1e9, worst = 0.0;
        for (int i = 0; i < repeats; ++i) {
            game.Load(1);
            const double ms = TimedLoad(game, buildIndex);
            best = std::min(best, ms);
            worst = std::max(worst, ms);
        }
        firstSum += first;
        bestSum += best;
        std::printf("| %d | %d | %.1f | %.1f | %.1f |\n", buildIndex - 1, buildIndex, first, best,
                    worst);
        std::fflush(stdout);
    }
    std::printf("\nSums: first loads %.1f ms, later loads (best) %.1f ms.\n", firstSum, bestSum);
    return 0;
}

}  // namespace

// Kept out of line: inlined into its callers, GCC takes the free() of a pointer that came
// from the replaced operator new for a mismatch.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    CountAllocation(p);
    return p;
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    CountAllocation(p);
    return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (!p)
        return;
    g_heapLive.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mission-table") == 0)
            return PrintMissionTable();
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load-table") == 0) {
            // --load-table [REPEATS [BUILD_INDEX]]
            const int repeats = i + 1 < argc ? std::max(std::atoi(argv[i + 1]), 0) : 3;
            const int only = i + 2 < argc ? std::atoi(argv[i + 2]) : 0;
            return PrintLoadTable(repeats, only);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
