#pragma once
/// `kestrel run SCENARIO` and `kestrel replay RECORD`: the game headless, driven by a scenario
/// file or by a recorded session.

#include <filesystem>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "app/scenario_runner.h"

namespace kestrel::app {

class GameHost;

struct RunArgs {
    /// How messages name the command ("kestrel run").
    std::string command = "kestrel run";
    std::string scenario;
    std::string dataDir;
    std::string dumpFile;
    std::string recordFile;
    bool verbose = false;
    bool progress = false;
    bool testScenes = false;
};

/// Looks on at a run from outside, the way `play --scenario` shows it in a window.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    /// The host is set up, the game's log not yet cleared, no step has run. False ends the run
    /// at once with exit 1 (the observer says why).
    virtual bool Begin(GameHost& host) = 0;
    /// After every frame of the run, with its frame time.
    virtual FrameVerdict AfterFrame(float dt) = 0;
    /// The run is over with this exit code (the summary, dump and record are written); the
    /// host still holds the final state.
    virtual void End(int code) = 0;
};

/// Runs a scenario file. Exit code: 0 every expectation held, 1 something failed (each
/// failure printed as file:line, expected and found), 2 a malformed scenario (file:line, why),
/// kInterruptedExit when the observer interrupted it.
int RunScenarioFile(const RunArgs& args, std::ostream& out, std::ostream& err,
                    RunObserver* observer = nullptr);

/// Registers `run` on the program's command line.
void AddRunCommand(CLI::App& app);
/// Registers `replay` on the program's command line.
void AddReplayCommand(CLI::App& app);

}  // namespace kestrel::app
