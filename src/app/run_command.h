#pragma once
/// `kestrel run SCENARIO` and `kestrel replay RECORD`: the game headless, driven by a scenario
/// file or by a recorded session.

#include <filesystem>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace kestrel::app {

struct RunArgs {
    std::string scenario;
    std::string dataDir;
    std::string dumpFile;
    std::string recordFile;
    bool verbose = false;
    bool progress = false;
    bool testScenes = false;
};

/// Runs a scenario file. Exit code: 0 every expectation held, 1 something failed (each
/// failure printed as file:line, expected and found), 2 a malformed scenario (file:line, why).
int RunScenarioFile(const RunArgs& args, std::ostream& out, std::ostream& err);

/// Registers `run` on the program's command line.
void AddRunCommand(CLI::App& app);
/// Registers `replay` on the program's command line.
void AddReplayCommand(CLI::App& app);

}  // namespace kestrel::app
