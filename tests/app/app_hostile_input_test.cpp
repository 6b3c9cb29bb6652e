// Hostile input to run, replay and the host: files that are not files, numbers at the edges of
// their range, records that lie about the device, stores holding NaN and infinity. Each gives
// a clear error (exit 2 for malformed input) or the right result, never an abort.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "app/host.h"
#include "app/run_command.h"
#include "app/scenario_runner.h"
#include "app/session_record.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "game/config/OutboundLinks.h"

namespace kestrel::app {
namespace {

namespace fs = std::filesystem;

// KESTREL_TEST_TMP takes the place of the system temp directory when it is set. Nothing here
// empties the directory between runs, so a test that needs a clean start removes its own
// subdirectory first.
fs::path TempDir() {
    const char* env = std::getenv("KESTREL_TEST_TMP");
    fs::path dir = env ? env : fs::temp_directory_path();
    dir /= "app_hostile_input";
    fs::create_directories(dir);
    return dir;
}

// Truncating lets cases share one name: a short text written over a longer one leaves no old tail
// to be parsed. Binary mode keeps "\n" as one byte on every platform. The unnamed stream is
// destroyed at the end of its statement, which flushes and closes the file before the path is
// handed back.
fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = TempDir() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

struct Outcome {
    int code = 0;
    std::string out;
};

// Output and errors go into one stream, so a case can look for its message without knowing where
// it was printed. An empty dataDir or record leaves that argument as an empty string.
Outcome RunScenario(const fs::path& scenario, const std::string& dataDir = "",
                    const std::string& record = "") {
    RunArgs args;
    args.scenario = scenario.string();
    args.testScenes = true;
    args.dataDir = dataDir;
    args.recordFile = record;
    std::ostringstream out;
    Debug::SetEcho(false);
    const int code = RunScenarioFile(args, out, out);
    // Set again so that echo is off when the helper returns, whatever the run did to the setting.
    Debug::SetEcho(false);
    return {code, out.str()};
}

Outcome Replay(const fs::path& record) {
    std::ostringstream out;
    Debug::SetEcho(false);
    const int code = ReplaySession(record, ReplayOptions{}, out, out);
    return {code, out.str()};
}

// Echo is process-wide, so the fixture turns it back on afterwards for whatever test follows.
// GoogleTest calls TearDown even when a fatal assertion cut the test body short.
class HostileInput : public testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }
};

TEST_F(HostileInput, FilesThatAreNotFilesAreRefused) {
    const fs::path dir = TempDir() / "adir";
    fs::create_directories(dir);
    struct Case {
        const char* name;
        // The lambdas capture dir by reference and run later, in the loop below, while dir is
        // still in scope.
        std::function<Outcome()> act;
        int code;
        const char* message;
    };
    // /dev/null can be opened and is no directory, so it needs a message of its own. All four
    // cases count as malformed input and give exit code 2.
    const Case cases[] = {
        {"a directory as the scenario", [&] { return RunScenario(dir); }, 2,
         "a directory, not a file"},
        {"a missing scenario", [&] { return RunScenario(TempDir() / "none.scn"); }, 2,
         "cannot read"},
        {"a directory as the record", [&] { return Replay(dir); }, 2, "a directory, not a file"},
        {"/dev/null as the record", [&] { return Replay("/dev/null"); }, 2, "not a regular file"},
    };
    for (const Case& c : cases) {
        const Outcome o = c.act();
        EXPECT_EQ(o.code, c.code) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.name << "\n" << o.out;
    }
}

TEST_F(HostileInput, ADirectoryNamedLinksJsonLeavesTheAddressesAsTheyWere) {
    const fs::path data = TempDir() / "links-dir-data";
    // A plain file called links.json left from an earlier run would make create_directories fail,
    // so the tree is built anew.
    fs::remove_all(data);
    fs::create_directories(data / "links.json");
    // The counts at the end are exact, so messages captured by earlier tests have to go first.
    Debug::ClearCaptured();
    // The lambda returns by value, so this is a copy that later changes to the current addresses
    // can't touch. The reset comes before the copy because an earlier test may have left other
    // addresses in this process-wide state.
    const OutboundLinks before = [] {
        OutboundLinks::ResetToDefaults();
        return OutboundLinks::Current();
    }();
    {
        HostOptions options;
        options.testScenes = true;
        options.dataDir = data;
        GameHost host(options);
        host.Launch();
        host.Frame(0.02f);
        EXPECT_EQ(OutboundLinks::Current().All(), before.All());
    }
    // Read after the host is destroyed, so a repeat of the message during shutdown would be
    // counted too. One problem has to be logged once, not again on the frame that follows the
    // launch.
    EXPECT_EQ(Debug::CountContaining("[links] cannot read"), 1u);
    EXPECT_EQ(Debug::CountContaining("a directory, not a file"), 1u);
}

TEST_F(HostileInput, ADataDirectoryThatIsAFileFailsTheRun) {
    const fs::path notDir = Write("data-is-a-file", "x");
    const fs::path scn = Write("short.scn", "launch\nframes 2\n");
    const Outcome o = RunScenario(scn, notDir.string());
    // Exit code 1 and not 2: the scenario itself is well formed, it is the run that fails.
    EXPECT_EQ(o.code, 1) << o.out;
    EXPECT_NE(o.out.find("cannot keep progress in the data directory"), std::string::npos) << o.out;
}

// Both ends of the calendar are crossed by 10 seconds: 23:59:50 plus 20 lands in year 10000, and
// 00:00:10 minus 20 lands before year 1. The 300000000000 second move is about 9500 years; the
// scenario reader lets it through, since its own limit gives a different message, so the calendar
// check has to catch it.
TEST_F(HostileInput, TheClockAtTheEndOfTheCalendarStopsAndReplays) {
    const fs::path record = TempDir() / "end-of-time.jsonl";
    struct Case {
        const char* name;
        const char* scenario;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"the last second, then frames", "device clock 9999-12-31 23:59:59\nlaunch\nwait 3\n", 0,
         "passed"},
        {"moved past the end", "device clock 9999-12-31 23:59:50\ndevice clock +20\nlaunch\n", 2,
         "leaves the years 1 to 9999"},
        {"moved 300000000000 s on from 2024", "device clock +300000000000\n", 2,
         "leaves the years 1 to 9999"},
        {"moved before the start", "device clock 0001-01-01 00:00:10\ndevice clock -20\n", 2,
         "leaves the years 1 to 9999"},
    };
    for (const Case& c : cases) {
        // The cases share one scenario file and one record path, so a replay has to follow its own
        // run at once, before the next case writes there.
        const Outcome o = RunScenario(Write("clock.scn", c.scenario), "", record.string());
        EXPECT_EQ(o.code, c.code) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.name << "\n" << o.out;
        // A refused scenario has no finished session to replay.
        if (c.code == 0) {
            const Outcome r = Replay(record);
            EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out;
        }
    }
}

TEST_F(HostileInput, StoresHoldingNanAndInfinityRecordAndReplay) {
    const fs::path data = TempDir() / "nan-store";
    // Starting from no progress.db means the run loads just the four values written below.
    fs::remove_all(data);
    fs::create_directories(data);
    {
        // The block ends before the scenario runs, so this store is out of scope when the run
        // opens the same data directory.
        auto store = ProgressStore::OpenFile(data / "progress.db");
        // JSON has no literal for NaN or infinity, so a record must carry them some other way and
        // still give back the same state.
        store->SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("Inf", std::numeric_limits<float>::infinity());
        store->SetFloat("NegInf", -std::numeric_limits<float>::infinity());
        // The smallest positive float, about 1.4e-45: a conversion that loses precision would turn
        // it into 0 and change the final state.
        store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    }
    const fs::path record = TempDir() / "nan.jsonl";
    const Outcome o =
        RunScenario(Write("nan.scn", "launch\nframes 3\nstore set float Half 0.5\nframes 1\n"),
                    data.string(), record.string());
    // Fatal, because replaying the record of a failed run would prove nothing.
    ASSERT_EQ(o.code, 0) << o.out;
    const Outcome r = Replay(record);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("same final state as recorded"), std::string::npos) << r.out;
}

TEST_F(HostileInput, RecordsThatLieAboutTheDeviceAreRefused) {
    // Left open after "device": so that each case supplies the rest. "{...}}" closes the device
    // and then the header; "{}}" gives an empty device, with the bad value on a later frame line;
    // "{}," goes on to a store.
    const std::string head = R"({"kestrel-record":1,"source":"run","testScenes":true,"device":)";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The numbers are picked at the edges of types. 4294967297 is 2^32 + 1 and would become a
    // valid width of 1 if cut to 32 bits. 1e39 is above the largest float, about 3.4e38, though a
    // double holds it easily, and so is the touch at 1e300.
    const Case cases[] = {
        {"a negative screen", head + R"({"screen":[-5,720]}})" + "\n", "bad screen"},
        {"a zero screen", head + R"({"screen":[0,0]}})" + "\n", "bad screen"},
        {"a screen beyond an int", head + R"({"screen":[4294967297,720]}})" + "\n", "bad screen"},
        {"negative memory", head + R"({"memory":-1}})" + "\n", "bad memory"},
        {"a changed screen later", head + "{}}\n" + R"({"dt":0.02,"dev":{"screen":[1,-1]}})" + "\n",
         "bad screen"},
        {"a frame time of 1e300", head + "{}}\n" + R"({"dt":1e300})" + "\n", "frame time"},
        {"a negative frame time", head + "{}}\n" + R"({"dt":-0.02})" + "\n", "frame time"},
        {"a touch far off any float",
         head + "{}}\n" + R"({"dt":0.02,"in":[["pd",0,1e300,2]]})" + "\n", "bad input event"},
        {"a store value out of range",
         head + R"({},"store":{"F":{"kind":"float","value":1e39}}})" + "\n",
         "bad store entry \"F\""},
        {"a store entry with extra members",
         head + R"({},"store":{"F":{"kind":"int","value":1,"x":2}}})" + "\n",
         "bad store entry \"F\""},
        {"a store-set event out of range",
         head + "{}}\n" + R"({"dt":0.02,"ev":[["store-set","K","float",1e39]]})" + "\n",
         "out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        const Outcome o = Replay(Write("lying.jsonl", c.text));
        // Any non-zero code will do here; the message shows which check refused the record.
        EXPECT_NE(o.code, 0) << c.name;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.name << "\n" << o.out;
    }
}

TEST_F(HostileInput, LongWaitsCountTheirFramesIn64Bits) {
    HostOptions options;
    options.testScenes = true;
    GameHost host(options);
    std::ostringstream out;
    ScenarioRunner runner(host, out, RunnerOptions{});
    // 1e-4f is not exactly 0.0001, so the count is compared with a bound a little under ten
    // billion and not with an exact number.
    runner.SetFrameTime(1e-4f);
    // A million seconds at a tenth of a millisecond: ten billion frames, beyond an int.
    EXPECT_GT(runner.FramesFor(1e6), std::int64_t{9'999'000'000});
    runner.SetFrameTime(1.0f / 64.0f);
    // 1/64 is exact in binary, so equality holds: 40000000 * 64 = 2560000000, which is above the
    // largest 32-bit int, 2147483647.
    EXPECT_EQ(runner.FramesFor(40000000.0), std::int64_t{2'560'000'000});
    // 0.001 s is less than one frame of 0.015625 s and rounds up to a whole frame; a wait of zero
    // takes none.
    EXPECT_EQ(runner.FramesFor(0.001), 1);
    EXPECT_EQ(runner.FramesFor(0.0), 0);
}

}  // namespace
}  // namespace kestrel::app
