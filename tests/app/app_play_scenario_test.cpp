// `play --scenario` without a real window: a stand-in window that can press keys and tap the
// game's own buttons, resize, lose focus and be closed. The run must end exactly as headless
// whatever the window does; closing it, --exit-after and a window that does not open give
// their own exit codes; screenshots and --stay; the options that only go with a scenario.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/play_command.h"
#include "app/run_command.h"
#include "app/scenario_view.h"
#include "app/world_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"

namespace kestrel::app {
namespace {

// The last path element differs from the other test files', so equal file names in them do not
// collide.
std::filesystem::path TempDir() {
    const char* env = std::getenv("KESTREL_TEST_TMP");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    dir /= "app_play_scenario";
    std::filesystem::create_directories(dir);
    return dir;
}

// The file name matters to callers: error messages begin with it, as in "malformed.scn:2:", and
// the tests look for that.
std::filesystem::path WriteScenario(const std::string& name, const std::string& text) {
    const std::filesystem::path file = TempDir() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// A file that can't be opened gives an empty string and no error, so a caller must check that it
// got something.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A window nobody sees. With `meddle` it does what a restless watcher would: presses Escape,
/// taps CountBtn with the mouse and a finger, shrinks the window and leaves focus, every pump.
class StandInWindow final : public ScenarioWindow {
public:
    // Set by the test before the run: false makes Open() report failure.
    bool opens = true;
    bool meddle = false;
    /// The pump (counted from 1) at which the window is closed; 0 never.
    int closeAtPump = 0;

    // This and the counters below are written by the run and read by the test once Play() has
    // returned.
    bool opened = false;
    int pumps = 0;
    int renders = 0;
    int closes = 0;
    /// Render count at each screenshot, and its file.
    std::vector<std::pair<int, std::string>> screenshots;
    /// What the game's input said about the touch screen while frames were shown.
    bool gameSawTouch = false;

    // opened is set before the result is known, so it records the attempt: a test that finds it
    // false knows that nobody tried to open a window.
    bool Open() override {
        opened = true;
        if (opens && meddle) {
            // As the real window does: it tells the game's input what this machine has.
            InputState::Get().SetTouchSupported(true);
            Resize();
        }
        return opens;
    }
    // The input calls go straight into the InputState that the caller hands over, which is how a
    // window could disturb the game. Focus loss and closing travel in the returned events instead.
    frontend::FrameEvents PumpEvents(InputState& input) override {
        ++pumps;
        frontend::FrameEvents ev;
        if (meddle) {
            // Never released, so if this reached the game it would also show up as a key held for
            // the rest of the run.
            input.KeyDown(KeyCode::Escape);
            // There is no button to tap until a first Render() has supplied the world and the
            // scene in it contains CountBtn; until then the pump skips the taps.
            if (const auto at = CountButton()) {
                input.MouseMove(*at);
                input.MouseButtonDown(0);
                input.MouseButtonUp(0);
                input.TouchDown(0, *at);
                input.TouchUp(0, *at);
            }
            Resize();
            ev.wentToBackground = true;
            ev.inBackground = true;
        }
        // pumps has already been incremented, so it is at least 1 here and a closeAtPump of 0
        // never matches. The request is made on that one pump and not repeated.
        ev.quitRequested = pumps == closeAtPump;
        return ev;
    }
    // Keeps a pointer to the world, without owning it, so that the next pump can find the button
    // where it is now.
    void Render(World& world) override {
        world_ = &world;
        ++renders;
        // Sticky: one frame on which the game saw a touch screen is enough to fail the test, even
        // if later frames did not.
        gameSawTouch = gameSawTouch || InputState::Get().touchSupported();
    }
    // Writes no file. The render count stored with the path tells after which frame the picture
    // was asked for.
    bool Screenshot(const std::string& path) override {
        screenshots.emplace_back(renders, path);
        return true;
    }
    void Close() override { ++closes; }

private:
    static void Resize() {
        // Does nothing unless the platform in use is the fake one. 640 differs from the width of
        // 1280 that the menu scenario expects, so a resize that got through would fail the run.
        if (auto* fake = dynamic_cast<FakePlatform*>(&Platform::Get()))
            fake->setScreenSize(640, 360);
    }
    // Gives the centre of the button in screen coordinates: a rect at x 100 with width 40 gives x
    // 120. The error text is dropped, because a scene without the button is normal while the
    // splash is shown.
    std::optional<Vector2> CountButton() {
        if (!world_)
            return std::nullopt;
        std::string error;
        GameObject* button = FindObject(*world_, "CountBtn", error);
        if (!button)
            return std::nullopt;
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    World* world_ = nullptr;
};

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

// Runs a scenario the way play does. What sets it apart from a headless run is the view passed to
// RunScenarioFile as the last argument. Unlike in other tests, out and err stay separate, since
// some cases check that a message went to one of them.
Outcome Play(const std::filesystem::path& scenario, StandInWindow& window,
             ScenarioViewOptions options = {}, const std::string& dump = "") {
    // Overrides whatever the caller chose, so that tests do not wait in real time.
    options.paced = false;
    RunArgs args;
    args.command = "kestrel play";
    args.scenario = scenario.string();
    args.testScenes = true;
    // The exit code cases look for step lines such as "[3/3] frames 5 ... ok".
    args.progress = true;
    args.dumpFile = dump;
    std::ostringstream out;
    std::ostringstream err;
    ScenarioView view(window, options, err);
    const int code = RunScenarioFile(args, out, err, &view);
    return {code, out.str(), err.str()};
}

// Clicks and key taps of its own; the watcher's taps on the same button must not count.
constexpr const char* kMenuScenario = R"(launch
wait-until scene == 1 timeout 3
click CountBtn
key tap Escape
frames 30
expect field Menu TestMenu.clicks == 1
expect field Menu TestMenu.escapes == 1
expect field Menu TestMenu.screenWidth == 1280
)";

// Runs the same scenario twice, headless and then in a window that interferes on every pump, and
// compares the two state dumps. The scenario's own expectations already catch a stray click or
// resize; the dumps catch any other difference in the state they list.
TEST(PlayScenario, TheWindowsOwnInputReachesNothingAndTheRunEndsAsHeadless) {
    Debug::SetEcho(false);
    const auto scenario = WriteScenario("menu.scn", kMenuScenario);
    const std::filesystem::path headlessDump = TempDir() / "headless.json";
    const std::filesystem::path windowDump = TempDir() / "window.json";

    RunArgs args;
    args.scenario = scenario.string();
    args.testScenes = true;
    args.dumpFile = headlessDump.string();
    std::ostringstream out;
    // Fatal, because without a good headless run there is nothing to compare with.
    ASSERT_EQ(RunScenarioFile(args, out, out), 0) << out.str();

    StandInWindow window;
    window.meddle = true;
    const Outcome o = Play(scenario, window, {}, windowDump.string());
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    // The scenario runs 30 frames in the menu alone and more to get there, so this shows that the
    // window was pumped during the run and had its chance to interfere.
    EXPECT_GT(window.pumps, 30);
    EXPECT_FALSE(window.gameSawTouch) << "the window's touch screen reached the game's input";
    // Dumps are long: name the first line that differs.
    std::istringstream headless(ReadAll(headlessDump));
    std::istringstream shown(ReadAll(windowDump));
    std::string a;
    std::string b;
    int line = 0;
    // Walks the headless dump. A window dump that ends early counts as a difference at the first
    // missing line, and the loop stops at the first mismatch, as the lines after it would mostly
    // repeat the same trouble.
    while (std::getline(headless, a)) {
        ++line;
        if (!std::getline(shown, b) || a != b) {
            ADD_FAILURE() << "the run in the window did not end in the headless run's state; "
                          << "dump line " << line << ": headless " << a << ", window " << b;
            break;
        }
    }
    // A missing or empty headless dump would skip the loop and look like a match.
    EXPECT_GT(line, 0) << "no headless dump";
}

TEST(PlayScenario, ExitCodesOfARunInAWindow) {
    Debug::SetEcho(false);
    struct Case {
        const char* name;
        const char* scenario;
        bool opens;
        // Closing at pump 10 shows as "10 frames" in the summary: one from launch and nine of the
        // hundred. The step is reported as cut short and the expectation after it is not
        // evaluated, so its failure must not appear. A wait cut off this way must not claim that
        // its condition timed out either.
        int closeAtPump;
        // A limit in frames, 0 for none. Stopping there was asked for, so the exit code is 0 where
        // closing the window gives kInterruptedExit; an expectation that failed before the limit
        // still makes it 1.
        int exitAfter;
        int code;
        // Fragments that must be in the standard output; those in notShown must be absent from it.
        // A window that fails to open leaves no step line at all, which is why "[1/2]" is listed
        // there.
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    // `launch` runs one frame; the splash hands over to the menu after a second (61 frames).
    const Case cases[] = {
        {"passes",
         "launch\nwait-until scene == 1 timeout 3\nframes 5\n",
         true,
         0,
         0,
         0,
         {"passed - 3/3 steps", "[3/3] frames 5 ... ok"},
         {}},
        {"fails",
         "launch\nexpect scene == 1\nframes 5\n",
         true,
         0,
         0,
         1,
         {"fails.scn:2: expected scene == 1", "FAILED - 3/3 steps"},
         {}},
        {"closed",
         "launch\nframes 100\nexpect scene == 7\n",
         true,
         10,
         0,
         kInterruptedExit,
         {"[2/3] frames 100 ... cut short", "INTERRUPTED - 2/3 steps", "10 frames"},
         {"expected scene"}},
        {"closed while waiting",
         "launch\nwait-until scene == 7 timeout 30\n",
         true,
         5,
         0,
         kInterruptedExit,
         {"INTERRUPTED - 2/2 steps", "5 frames"},
         {"still not"}},
        {"exit after",
         "launch\nframes 100\nexpect scene == 7\n",
         true,
         0,
         10,
         0,
         {"stopped - 2/3 steps", "10 frames"},
         {"expected scene"}},
        {"exit after a failure",
         "launch\nexpect scene == 1\nframes 100\n",
         true,
         0,
         10,
         1,
         {"expected scene == 1", "stopped, FAILED - 3/3 steps"},
         {}},
        {"no window", "launch\nframes 5\n", false, 0, 0, 1, {}, {"[1/2]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.name;
        // Makes a file name of the case name: "closed while waiting" becomes
        // closed_while_waiting.scn. The case "fails" relies on this, as it expects "fails.scn:2:"
        // in the output, so renaming it means changing that text too.
        for (char& ch : file)
            ch = ch == ' ' ? '_' : ch;
        const auto scenario = WriteScenario(file + ".scn", c.scenario);
        StandInWindow window;
        window.opens = c.opens;
        window.closeAtPump = c.closeAtPump;
        ScenarioViewOptions options;
        options.exitAfter = c.exitAfter;
        const Outcome o = Play(scenario, window, options);
        EXPECT_EQ(o.code, c.code) << o.out << o.err;
        for (const std::string& s : c.shown)
            EXPECT_NE(o.out.find(s), std::string::npos) << "missing: " << s << "\n" << o.out;
        for (const std::string& s : c.notShown)
            EXPECT_EQ(o.out.find(s), std::string::npos) << "unexpected: " << s << "\n" << o.out;
        if (!c.opens) {
            EXPECT_NE(o.err.find("cannot open the game window"), std::string::npos) << o.err;
        }
        // Close() pairs with a successful Open(): once however the run ended, and not at all when
        // the window never opened.
        EXPECT_EQ(window.closes, c.opens ? 1 : 0);
    }
}

TEST(PlayScenario, AMalformedScenarioIsReportedWithoutOpeningAWindow) {
    Debug::SetEcho(false);
    const auto scenario = WriteScenario("malformed.scn", "launch\nfly away\n");
    StandInWindow window;
    const Outcome o = Play(scenario, window);
    // Exit code 2 and the file with its line on the error stream: the scenario is parsed in full
    // before the window is touched.
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("malformed.scn:2:"), std::string::npos) << o.err;
    EXPECT_FALSE(window.opened);
}

// A record file that cannot be written ends the run before its first step; the game's log
// must not keep writing into the run's output stream after it returned.
TEST(PlayScenario, AnUnwritableRecordEndsTheRunAndLeavesTheLogAsItWas) {
    const auto scenario = WriteScenario("record.scn", "launch\nframes 2\n");
    RunArgs args;
    args.scenario = scenario.string();
    // The directory no-such-dir is not created, so the record file can't be opened for writing.
    args.recordFile = (TempDir() / "no-such-dir" / "run.jsonl").string();
    args.verbose = true;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScenarioFile(args, out, err), 2);
    EXPECT_NE(err.str().find("run.jsonl"), std::string::npos) << err.str();
    // Taken after the run has returned, so any growth of the stream from here on comes from a
    // listener that is still installed.
    const std::string before = out.str();
    // Echo is switched off just before the probe line to keep it off the console.
    Debug::SetEcho(false);
    Debug::Log("a line logged after the run");
    EXPECT_EQ(out.str(), before) << "the run's log listener was left installed";
}

TEST(PlayScenario, ScreenshotsAndStayingOpenAfterTheEnd) {
    Debug::SetEcho(false);
    const auto scenario = WriteScenario("short.scn", "launch\nframes 20\n");
    {
        SCOPED_TRACE("a screenshot after frame 7");
        StandInWindow window;
        ScenarioViewOptions options;
        options.screenshotFrame = 7;
        options.screenshotFile = "shot.png";
        const Outcome o = Play(scenario, window, options);
        EXPECT_EQ(o.code, 0);
        ASSERT_EQ(window.screenshots.size(), 1u);
        // The render count is 7 as well, so the picture is asked for once frame 7 has been shown,
        // not before it.
        EXPECT_EQ(window.screenshots[0], std::make_pair(7, std::string("shot.png")));
        EXPECT_EQ(o.err, "");
    }
    {
        SCOPED_TRACE("a screenshot frame the run never reaches");
        StandInWindow window;
        ScenarioViewOptions options;
        // launch runs one frame and the next step 20, so the run ends at 21. Missing the
        // screenshot frame is a message on the error stream, not a failure.
        options.screenshotFrame = 500;
        options.screenshotFile = "late.png";
        const Outcome o = Play(scenario, window, options);
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(window.screenshots.empty());
        EXPECT_NE(o.err.find("ended after 21 frames, before frame 500"), std::string::npos)
            << o.err;
    }
    {
        SCOPED_TRACE("--stay: the last frame is shown until the window closes");
        StandInWindow window;
        // The run uses 21 pumps. Pumps 22 to 24 show the last frame again, and pump 25 asks to
        // close and draws nothing, which makes 24 renders.
        window.closeAtPump = 25;
        ScenarioViewOptions options;
        options.stay = true;
        const Outcome o = Play(scenario, window, options);
        EXPECT_EQ(o.code, 0) << "closing the window after the end is no interruption";
        EXPECT_NE(o.out.find("passed - 2/2 steps, 0 expectations, 0 failed; 21 frames"),
                  std::string::npos)
            << o.out;
        EXPECT_EQ(window.renders, 24) << "21 frames of the run, then the last one thrice";
        EXPECT_EQ(window.closes, 1);
    }
}

/// `kestrel play ARGS...` through the real command line: the exit code it ends with.
int PlayCommand(std::vector<std::string> words, std::string& err) {
    CLI::App app{"kestrel"};
    app.require_subcommand(1);
    AddPlayCommand(app);
    words.insert(words.begin(), "play");
    // Holds pointers into the strings of words, so words must not change after this; "play" is
    // inserted first for that reason.
    std::vector<const char*> argv{"kestrel"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    // The capture has to start before parsing, because the command runs and prints its error
    // inside parse().
    testing::internal::CaptureStderr();
    int code = 0;
    try {
        app.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    } catch (const CLI::ParseError& e) {
        // The command's failures arrive as exceptions derived from ParseError, which carry the
        // exit code; a parse that returns normally leaves code at 0.
        code = e.get_exit_code();
    }
    err = testing::internal::GetCapturedStderr();
    return code;
}

// None of the cases has a scenario that could run: it is absent, missing on disk or malformed. The
// --platform case names the malformed file and still expects the message about the option, so the
// options are checked before the file's mistakes are reported.
TEST(PlayScenario, OptionsThatGoOnlyWithAScenarioAreRefusedBeforeAnyWindow) {
    Debug::SetEcho(false);
    const auto malformed = WriteScenario("cli_malformed.scn", "launch\nfrobnicate\n");
    const std::string missing = (TempDir() / "no_such.scn").string();
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    const Case cases[] = {
        {{"--dump", "out.json"}, "go with --scenario"},
        {{"--stay"}, "go with --scenario"},
        {{"--fast"}, "go with --scenario"},
        {{"--scenario", malformed.string(), "--platform", "android"}, "--platform does not go"},
        {{"--scenario", missing}, "kestrel play: cannot read"},
        {{"--scenario", malformed.string()}, "cli_malformed.scn:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.message);
        std::string err;
        EXPECT_EQ(PlayCommand(c.words, err), 2) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace kestrel::app
