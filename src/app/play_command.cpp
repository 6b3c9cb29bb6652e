/*
 * Runs the game in a desktop window, either as a live session or as a scenario shown while it
 * runs. The subcommand's callback sets up logging and calls Play, which checks the arguments and
 * hands a scenario to RunScenarioFile with a view attached. A live session merges the settings
 * file under the command line, opens host and window, then loops over events, one host frame and
 * one render. Script events and frame inputs also go to the recorder when one is open. After the
 * loop the record is finished and the settings saved before window and host close.
 */
#include "app/play_command.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "app/host.h"
#include "app/install_paths.h"
#include "app/run_command.h"
#include "app/scenario_syntax.h"
#include "app/scenario_view.h"
#include "app/session_record.h"
#include "app/state_dump.h"
#include "app/window_settings.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/platform/data_dir.h"
#include "frontend/frontend.h"

namespace kestrel::app {

namespace {

// The command-line parser writes straight into these fields, so the values here are the defaults
// when an option is absent. For the window's size, full screen and vsync, a live session takes the
// settings file's value instead, unless the matching Given flag is set.
struct PlayArgs {
    std::string dataDir;
    std::string platform;
    std::string recordFile;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool noVsync = false;
    bool noAudio = false;
    bool testScenes = false;
    std::vector<std::string> screenshotAfter;
    int exitAfter = 0;
    // A scenario in the window.
    std::string scenario;
    std::string dumpFile;
    bool stay = false;
    bool fast = false;
    // Which window options the command line gave (they win over the settings file).
    bool widthGiven = false, heightGiven = false, fullscreenGiven = false, vsyncGiven = false;
    // The game's log: to this file (default: under the XDG state directory); the terminal
    // shows warnings and errors, every line with --verbose.
    std::string logFile;
    bool verbose = false;
};

/// Frame times longer than this (a debugger stop, a dragged window) count as this long.
constexpr float kLongestFrame = 0.25f;

/// The front-end's window, for a scenario to be shown in.
class FrontendWindow final : public ScenarioWindow {
public:
    // The options are only stored here; the window opens when Open is called, and the adapter owns
    // the front-end it forwards to.
    explicit FrontendWindow(frontend::FrontendOptions options) : options_(std::move(options)) {}
    bool Open() override { return fe_.Open(options_); }
    frontend::FrameEvents PumpEvents(InputState& input) override { return fe_.PumpEvents(input); }
    void Render(World& world) override { fe_.Render(world); }
    bool Screenshot(const std::string& path) override { return fe_.Screenshot(path); }
    void Close() override { fe_.Close(); }

private:
    frontend::FrontendOptions options_;
    frontend::Frontend fe_;
};

// Builds the window's options from the command line alone. A scenario uses them as they are, while
// a live session lays the settings file's values over whatever the command line did not give.
frontend::FrontendOptions WindowOptions(const PlayArgs& args) {
    frontend::FrontendOptions fo;
    fo.width = args.width;
    fo.height = args.height;
    fo.fullscreen = args.fullscreen;
    fo.vsync = !args.noVsync;
    fo.audio = !args.noAudio;
    // Controller layouts shipped with the game, then the player's own.
    if (const std::filesystem::path data = GameDataDir(); !data.empty())
        fo.controllerMappingFiles.push_back((data / "gamecontrollerdb.txt").string());
    // The player's file is added after the shipped one, so the list keeps that order. Either
    // folder may be missing, and then its entry is left out.
    if (const std::filesystem::path config = DataDir::ConfigDir(); !config.empty())
        fo.controllerMappingFiles.push_back((config / "gamecontrollerdb.txt").string());
    return fo;
}

/// The scenario runs as `kestrel run --progress` runs it; the window shows its frames.
int PlayScenario(const PlayArgs& args, int screenshotFrame, const std::string& screenshotFile) {
    // The scenario carries its own device settings, so only the paths, the scene choice and the
    // command's name for messages are passed on.
    RunArgs run;
    run.command = "kestrel play";
    run.scenario = args.scenario;
    run.dataDir = args.dataDir;
    run.dumpFile = args.dumpFile;
    run.recordFile = args.recordFile;
    run.progress = true;
    run.testScenes = args.testScenes;

    ScenarioViewOptions vo;
    vo.screenshotFrame = screenshotFrame;
    vo.screenshotFile = screenshotFile;
    vo.exitAfter = args.exitAfter;
    // Without --fast the view is paced; --fast clears this.
    vo.paced = !args.fast;
    vo.stay = args.stay;
    // The window is declared before the view that uses it, so it is destroyed after it.
    FrontendWindow window(WindowOptions(args));
    ScenarioView view(window, vo, std::cerr);
    return RunScenarioFile(run, std::cout, std::cerr, &view);
}

// Returns 0 when the session ran, 1 when the window would not open and 2 for unusable arguments or
// a record file that can't be opened. The arguments are checked before the host or any window
// exists, so a bad command line has nothing to undo.
int Play(const PlayArgs& args) {
    HostOptions options;
    options.mode = HostMode::Desktop;
    options.dataDir = args.dataDir;
    options.testScenes = args.testScenes;
    if (!args.platform.empty()) {
        const auto p = PlatformFromName(args.platform);
        if (!p) {
            std::cerr << "kestrel play: unknown platform " << args.platform
                      << " (android, ios, windows, macos, linux, editor)\n";
            return 2;
        }
        options.desktopPlatform = *p;
    }
    // The value -1 stands for no screenshot, as the frame counter never goes below 0.
    int screenshotFrame = -1;
    std::string screenshotFile;
    if (!args.screenshotAfter.empty()) {
        // A count that is no number becomes -1 and so meets the same refusal as a negative one.
        screenshotFrame = ParseInt(args.screenshotAfter[0]).value_or(-1);
        if (screenshotFrame < 0 || args.screenshotAfter.size() != 2) {
            std::cerr << "kestrel play: --screenshot-after takes a frame count and a file\n";
            return 2;
        }
        screenshotFile = args.screenshotAfter[1];
    }
    if (!args.scenario.empty()) {
        if (!args.platform.empty()) {
            std::cerr << "kestrel play: --platform does not go with --scenario (the scenario's "
                         "`device platform` sets it)\n";
            return 2;
        }
        return PlayScenario(args, screenshotFrame, screenshotFile);
    }
    // These three options reach only PlayScenario, so a live session refuses them instead of
    // ignoring them.
    if (!args.dumpFile.empty() || args.stay || args.fast) {
        std::cerr << "kestrel play: --dump, --stay and --fast go with --scenario\n";
        return 2;
    }
    // A new sequence of random numbers each game; a recording keeps the seed.
    options.seed = std::random_device{}();

    // The window's own settings file, under what the command line gave.
    const std::filesystem::path settingsFile = WindowSettingsFile();
    WindowSettings settings;
    std::string warnings;
    // The result is kept until the end of the session, where it decides whether the settings file
    // may be written. The warnings are gathered as text and logged once the host exists.
    const SettingsRead settingsRead = ReadWindowSettings(settingsFile, settings, warnings);
    frontend::FrontendOptions windowOptions = WindowOptions(args);
    // Each value is chosen by itself: with --width 1600 and a file that says 1024 by 768, the
    // window opens at 1600 by 768.
    if (!args.widthGiven)
        windowOptions.width = settings.width;
    if (!args.heightGiven)
        windowOptions.height = settings.height;
    if (!args.fullscreenGiven)
        windowOptions.fullscreen = settings.fullscreen;
    if (!args.vsyncGiven)
        windowOptions.vsync = settings.vsync;
    // No command-line option sets the volume or the audio device, so the settings file's values
    // are taken without a test.
    windowOptions.volume = settings.volume;
    windowOptions.audioDevice = settings.audioDevice;

    GameHost host(options);
    // Logs one warning per line of text. Each line has to end in a newline: "a\nb\n" gives two
    // warnings, and an empty string gives none.
    for (std::size_t at = 0, end; (end = warnings.find('\n', at)) != std::string::npos;
         at = end + 1)
        Debug::LogWarning("[settings] " + settingsFile.string() + ": " +
                          warnings.substr(at, end - at));
    frontend::Frontend fe;
    if (!fe.Open(windowOptions)) {
        std::cerr << "kestrel play: cannot open the game window (see the log above)\n";
        return 1;
    }
    // What the game logs from here on is what a replay of this session logs.
    Debug::ClearCaptured();

    // The recorder stays closed unless --record was given, and isOpen() guards its later uses. Its
    // opening data holds the seed and the device as the host has them before the first event.
    SessionRecorder recorder;
    if (!args.recordFile.empty()) {
        std::string error;
        if (!recorder.Open(args.recordFile, "play", options.testScenes, options.seed, host.device(),
                           error)) {
            std::cerr << "kestrel play: " << error << "\n";
            return 2;
        }
        // The callback holds references to the local recorder and host, so it must not be called
        // once this function has returned.
        host.onFrameInput = [&](float dt) {
            recorder.OnFrame(dt, host.device(), InputState::Get());
        };
    }
    // The starting state is read from the open window rather than from the options, so the
    // comparison at the end is between two real window states.
    WindowSession session;
    session.startFullscreen = fe.fullscreen();
    fe.WindowSize(session.startWidth, session.startHeight);
    // Applies a script event to the host, then records it. Applying comes first because recording
    // moves the event away. A failed event is logged and still recorded, so the record holds what
    // was asked in the order it was asked.
    auto event = [&](nlohmann::json ev) {
        std::string error;
        if (!ApplyScriptEvent(ev, host, error))
            Debug::LogError("[app] " + error);
        if (recorder.isOpen())
            recorder.AddEvent(std::move(ev));
    };

    event({"load", 0});
    // The clock starts after the first load, so the time spent loading is not counted into the
    // first frame.
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    while (true) {
        const frontend::FrameEvents ev = fe.PumpEvents(InputState::Get());
        // A closed window ends the session before another frame is run.
        if (ev.quitRequested)
            break;
        if (ev.wentToBackground)
            event({"background", true});
        if (ev.cameToForeground)
            event({"background", false});
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // After a stop of 3 seconds the game advances by 0.25 seconds, not 3; the rest of the time
        // is dropped, since last has already moved on.
        if (dt > kLongestFrame)
            dt = kLongestFrame;
        host.Frame(dt);
        fe.Render(host.world());
        ++frame;
        if (frame == screenshotFrame)
            fe.Screenshot(screenshotFile);
        // The test comes after the render, so with --exit-after 10 the tenth frame is still drawn
        // and can still be the screenshot.
        if (host.quitRequested() || (args.exitAfter > 0 && frame >= args.exitAfter))
            break;
    }

    // The hash is taken from the world before the host quits, as it must describe the state the
    // last frame left.
    if (recorder.isOpen())
        recorder.Finish(StateHash(DumpState(host.world())));
    // What the player changed in the window lasts; an unusable file is left for them to mend.
    session.endFullscreen = fe.fullscreen();
    // A session that ends in full screen reports its starting size as its end size, so the
    // full-screen extent is not taken for a size the player chose.
    if (!session.endFullscreen) {
        fe.WindowSize(session.endWidth, session.endHeight);
    } else {
        session.endWidth = session.startWidth;
        session.endHeight = session.startHeight;
    }
    const WindowSettings after = SettingsAfterSession(settings, session);
    // The file is written when there was none, or when it was read and something changed. With any
    // other read result it stays untouched.
    if (settingsRead == SettingsRead::Missing ||
        (settingsRead == SettingsRead::Read && after != settings)) {
        std::string error;
        if (!WriteWindowSettings(settingsFile, after, error))
            Debug::LogWarning("[settings] " + error);
    }
    fe.Close();
    host.Quit();
    return 0;
}

}  // namespace

void AddPlayCommand(CLI::App& app) {
    // The options are bound to fields of this object, and parsing happens after this function has
    // returned. The callback's shared pointer keeps the object alive until then.
    auto args = std::make_shared<PlayArgs>();
    CLI::App* play = app.add_subcommand("play", "Play the game in a window");
    play->add_option("--data-dir", args->dataDir,
                     "Data directory (default: $XDG_DATA_HOME/kestrel, else "
                     "~/.local/share/kestrel)");
    play->add_option("--platform", args->platform,
                     "The platform the game is told it runs on: android, ios, windows, macos, "
                     "linux (default) or editor");
    play->add_option("--record", args->recordFile,
                     "Record the session for `kestrel replay` (JSON lines)");
    CLI::Option* width = play->add_option("--width", args->width,
                                          "Window width (default: from the settings file, "
                                          "$XDG_CONFIG_HOME/kestrel/window.json, else 1280)")
                             ->check(CLI::PositiveNumber);
    CLI::Option* height =
        play->add_option("--height", args->height, "Window height (default: as --width, 720)")
            ->check(CLI::PositiveNumber);
    CLI::Option* fullscreen =
        play->add_flag("--fullscreen", args->fullscreen, "Start in full screen (F11 toggles)");
    CLI::Option* noVsync =
        play->add_flag("--no-vsync", args->noVsync, "Do not wait for the display between frames");
    play->add_flag("--no-audio", args->noAudio, "No sound output");
    play->add_flag("--test-scenes", args->testScenes,
                   "Use the runner's own test scenes instead of the game's");
    play->add_option("--screenshot-after", args->screenshotAfter,
                     "Save a PNG screenshot after N frames: N FILE")
        ->expected(2);
    play->add_option("--exit-after", args->exitAfter, "Quit after N frames");
    play->add_option("--scenario", args->scenario,
                     "Play a scenario file in the window as `kestrel run` plays it headless "
                     "(see docs/scenarios.md); the window's own input is ignored");
    play->add_option("--dump", args->dumpFile,
                     "With --scenario: write the final state as JSON to this file");
    play->add_flag("--stay", args->stay,
                   "With --scenario: keep the window open on the last frame until it is closed");
    play->add_flag("--fast", args->fast,
                   "With --scenario: show the frames as fast as they are made, not at the "
                   "game's speed");
    play->add_option(
        "--log-file", args->logFile,
        "Write the game's log to this file (default without --scenario: "
        "$XDG_STATE_HOME/kestrel/kestrel.log, else ~/.local/state/kestrel/kestrel.log)");
    play->add_flag("--verbose", args->verbose,
                   "Print every line of the game's log here, not only warnings and errors");
    play->callback([args, width, height, fullscreen, noVsync] {
        // The count tells an option that was typed from one left at its default: --width 1280
        // gives the same number as no option, but must win over the settings file.
        args->widthGiven = width->count() > 0;
        args->heightGiven = height->count() > 0;
        args->fullscreenGiven = fullscreen->count() > 0;
        args->vsyncGiven = noVsync->count() > 0;
        // A scenario in the window keeps its log in the dump, as `kestrel run` does.
        const std::filesystem::path logFile = !args->logFile.empty()
                                                  ? std::filesystem::path(args->logFile)
                                              : args->scenario.empty() ? Debug::DefaultLogFile()
                                                                       : std::filesystem::path();
        // An explicit --log-file wins in both modes. Without it a live session logs to the default
        // file, and a scenario sets no log file.
        if (!logFile.empty())
            Debug::SetLogFile(logFile);
        Debug::SetEchoLevel(args->verbose ? LogLevel::Info : LogLevel::Warning);
        const int code = Play(*args);
        Debug::SetLogFile({});
        std::cout.flush();
        // The exit code leaves through this exception: main catches it as a parse error,
        // recognises the type and returns the code unchanged, so a 1 is not turned into the usage
        // error 2.
        if (code != 0)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace kestrel::app
