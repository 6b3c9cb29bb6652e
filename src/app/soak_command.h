#pragma once
/// `kestrel soak --seed S --frames N`: a monkey test. The game runs headless and random input
/// hits it for N frames: touches (on the controls that are up, and anywhere), mouse clicks,
/// keys, controller sticks and triggers, tilt, going to the background and back, and scene
/// changes to every registered scene. The same seed gives the same run. What it looks for is
/// a crash, a sanitizer report (run it on the debug build) or a frame that never ends; the
/// summary counts what it did and what the game logged.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace kestrel::app {

struct SoakOptions {
    std::uint32_t seed = 1;
    std::int64_t frames = 10'000;
    /// The progress store's directory; empty keeps it in memory.
    std::filesystem::path dataDir;
    /// The runner's test scenes instead of the game's.
    bool testScenes = false;
    /// A line every this many frames (0: none).
    std::int64_t reportEvery = 0;
};

struct SoakTotals {
    std::int64_t frames = 0;
    std::int64_t sceneLoads = 0;
    int scenesVisited = 0;
    std::int64_t touches = 0;
    std::int64_t clicks = 0;
    std::int64_t keys = 0;
    std::int64_t controller = 0;
    std::int64_t backgrounds = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
};

/// Runs the soak; the summary goes to `out`. Exit code 0 (a run that ends at all has passed).
int RunSoak(const SoakOptions& options, std::ostream& out, SoakTotals* totals = nullptr);

/// Registers `soak` on the program's command line.
void AddSoakCommand(CLI::App& app);

}  // namespace kestrel::app
