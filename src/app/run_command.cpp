/*
 * Runs the game without a window, from a scenario file or from a recorded session. RunScenarioFile
 * reads and parses the file, sets up a headless host, lets a ScenarioRunner carry out the steps,
 * then dumps and hashes the final world for the dump file, the record and the printed summary. An
 * optional observer is told of the start, each frame and the end, which is how the play command
 * shows a run in its window. The two registration functions bind options to shared argument
 * objects and turn a nonzero result into the process's exit code.
 */
#include "app/run_command.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/host.h"
#include "app/scenario.h"
#include "app/scenario_runner.h"
#include "app/scenario_syntax.h"
#include "app/session_record.h"
#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/platform/text_file.h"
#include "engine/store/player_prefs.h"

namespace kestrel::app {

// The order matters at both ends: the observer begins before the captured log is cleared, and the
// host quits only after the dump, the record and the observer's End have used its final state.
int RunScenarioFile(const RunArgs& args, std::ostream& out, std::ostream& err,
                    RunObserver* observer) {
    std::string readError;
    const std::optional<std::string> text = ReadTextFile(args.scenario, readError);
    if (!text) {
        err << args.command << ": cannot read " << Quote(args.scenario) << ": " << readError
            << "\n";
        return 2;
    }
    const Scenario scenario = ParseScenario(*text, args.scenario);
    // The errors of all bad lines are printed together, and no step runs if there is even one.
    if (!scenario.errors.empty()) {
        for (const std::string& e : scenario.errors)
            err << e << "\n";
        return 2;
    }

    HostOptions options;
    options.mode = HostMode::Headless;
    options.dataDir = args.dataDir;
    options.testScenes = args.testScenes;
    GameHost host(options);
    // A data directory that was asked for must hold the progress: a run that silently kept it
    // in memory would look like one that saved it.
    if (!args.dataDir.empty() && !PlayerPrefs::Store().IsPersistent()) {
        err << args.command << ": cannot keep progress in the data directory "
            << Quote(args.dataDir) << " (see the log above)\n";
        return 1;
    }
    // An observer that refuses to begin gets no call to End.
    if (observer && !observer->Begin(host))
        return 1;
    // From here on the game's own log goes to the dump; with --verbose also between the steps
    // it happens in.
    Debug::ClearCaptured();
    Debug::SetEcho(false);
    // Whatever way the run ends, the log is echoed again and the listener removed.
    struct LogRestore {
        // The destructor runs on every return below and when an exception passes through. Removing
        // the listener matters because it holds a reference to the caller's output stream.
        ~LogRestore() {
            Debug::SetListener(nullptr);
            Debug::SetEcho(true);
        }
    } logRestore;
    if (args.verbose)
        Debug::SetListener([&out](const LogLine& line) {
            out << (line.level == LogLevel::Error     ? "  log error: "
                    : line.level == LogLevel::Warning ? "  log warning: "
                                                      : "  log: ")
                << line.text << "\n";
        });

    SessionRecorder recorder;
    if (!args.recordFile.empty()) {
        std::string error;
        if (!recorder.Open(args.recordFile, "run", options.testScenes, options.seed, host.device(),
                           error)) {
            err << args.command << ": " << error << "\n";
            // Begin has succeeded by now, so this early return must still tell the observer that
            // the run is over.
            if (observer)
                observer->End(2);
            return 2;
        }
        host.onFrameInput = [&](float dt) {
            recorder.OnFrame(dt, host.device(), InputState::Get());
        };
    }

    RunnerOptions ro;
    ro.verbose = args.verbose;
    ro.progress = args.progress;
    ScenarioRunner runner(host, out, ro);
    runner.SetRecorder(recorder.isOpen() ? &recorder : nullptr);
    // Without an observer no watcher is set. The lambda keeps the bare pointer, so the observer
    // has to live until the run ends.
    if (observer)
        runner.SetFrameWatcher([observer](float dt) { return observer->AfterFrame(dt); });
    int code = runner.Run(scenario);

    // The state is dumped whether or not the steps succeeded. File, record and printed line all
    // come from this one dump, so their hashes agree.
    const nlohmann::ordered_json dump = DumpState(host.world());
    const std::string hash = StateHash(dump);
    if (!args.dumpFile.empty()) {
        std::string error;
        if (!WriteDump(args.dumpFile, dump, error)) {
            err << args.command << ": " << error << "\n";
            // A dump that can't be written turns success into 1, but a code the run has already
            // set is kept.
            code = code == 0 ? 1 : code;
        }
    }
    if (recorder.isOpen())
        recorder.Finish(hash);
    if (!args.dumpFile.empty() || !args.recordFile.empty() || args.verbose)
        out << "state hash " << hash << "\n";
    if (observer)
        observer->End(code);
    host.Quit();
    return code;
}

void AddRunCommand(CLI::App& app) {
    // Shared with the callback, because the parser fills the fields after this function has
    // returned.
    auto args = std::make_shared<RunArgs>();
    CLI::App* run = app.add_subcommand(
        "run", "Play the game headless from a scenario file (see docs/scenarios.md)");
    run->add_option("scenario", args->scenario, "The scenario file")->required();
    run->add_option("--data-dir", args->dataDir,
                    "Data directory for progress.db and analytics.jsonl (default: the store "
                    "runs in memory and no file is written)");
    run->add_option("--dump", args->dumpFile, "Write the final state as JSON to this file");
    run->add_option("--record", args->recordFile,
                    "Record the session for `kestrel replay` (JSON lines)");
    run->add_flag("--verbose", args->verbose, "Print each step as it runs, and the game's log");
    run->add_flag("--progress", args->progress, "Print a line per step and a summary");
    run->add_flag("--test-scenes", args->testScenes,
                  "Use the runner's own test scenes instead of the game's");
    run->callback([args] {
        const int code = RunScenarioFile(*args, std::cout, std::cerr);
        std::cout.flush();
        // Zero returns normally; any other code travels to main inside the exception and becomes
        // the exit code.
        if (code != 0)
            throw CLI::RuntimeError(code);
    });
}

void AddReplayCommand(CLI::App& app) {
    struct ReplayArgs {
        std::string record;
        std::string dumpFile;
        bool verbose = false;
    };
    auto args = std::make_shared<ReplayArgs>();
    CLI::App* replay = app.add_subcommand(
        "replay", "Play a recorded session headless and check that it ends in the same state");
    replay->add_option("record", args->record, "The record (from play --record or run --record)")
        ->required();
    replay->add_option("--dump", args->dumpFile, "Write the final state as JSON to this file");
    replay->add_flag("--verbose", args->verbose, "Print the progress and the game's log");
    replay->callback([args] {
        // Without --verbose the game's log is not echoed during the replay. The echo is switched
        // back on below, after the JSON errors are caught, so a malformed record does not leave it
        // off.
        Debug::SetEcho(args->verbose);
        ReplayOptions options;
        options.dumpFile = args->dumpFile;
        options.verbose = args->verbose;
        // A record that can't be understood counts as bad input, which is exit code 2.
        int code = 2;
        try {
            code = ReplaySession(args->record, options, std::cout, std::cerr);
        } catch (const nlohmann::json::exception& e) {
            // A value of the wrong type somewhere in the file.
            std::cerr << args->record << ": not a valid record: " << e.what() << "\n";
            code = 2;
        }
        Debug::SetEcho(true);
        std::cout.flush();
        if (code != 0)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace kestrel::app
