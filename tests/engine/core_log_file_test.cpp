// The log file: every line with its time and level, one line per line, kept small by turning
// over to FILE.1; the terminal shows only what its level lets through; the default place
// follows the XDG state directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// Gives each test its own path and wipes what an earlier run left there, so sizes and line counts
// start from nothing. The directory itself isn't created: a test that logs below it also relies on
// SetLogFile making the missing parents.
fs::path Scratch(const std::string& name) {
    const char* env = std::getenv("KESTREL_TEST_TMP");
    fs::path dir =
        fs::path(env ? env : fs::temp_directory_path().string()) / "core_log_file" / name;
    fs::remove_all(dir);
    return dir;
}

// A file that can't be opened reads as an empty string, so a missing log shows up as a failed
// expectation and not as an error here.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFile : public testing::Test {
protected:
    // File, echo and level are static state shared by the whole test program. This runs even after
    // a failed ASSERT, so no test hands its settings to the next.
    void TearDown() override {
        Debug::SetLogFile({});
        Debug::SetEchoLevel(LogLevel::Info);
        Debug::SetEcho(true);
    }
};

TEST_F(LogFile, EveryLineGoesToTheFileWithItsLevelOnOneLine) {
    const fs::path file = Scratch("lines") / "state" / "kestrel.log";
    ASSERT_TRUE(Debug::SetLogFile(file));
    Debug::SetEcho(false);
    Debug::Log("Clicked");
    Debug::LogWarning("[store] a warning");
    // The newline and the escape byte must come out as the texts \x0A and \x1B. A raw newline
    // would give four lines and fail the count below.
    Debug::LogError("two\nlines\x1b[2J");
    Debug::SetLogFile({});
    const std::string text = Read(file);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        got.push_back(line);
    ASSERT_EQ(got.size(), 3u) << text;
    EXPECT_NE(got[0].find(" info Clicked"), std::string::npos) << got[0];
    EXPECT_NE(got[1].find(" warning [store] a warning"), std::string::npos) << got[1];
    EXPECT_NE(got[2].find(" error two\\x0Alines\\x1B[2J"), std::string::npos) << got[2];
    // Checks the shape of the stamp, not its value: YYYY-MM-DD hh:mm:ss.mmm has '-' at index 4 and
    // '.' at 19. The size comes first so that both indexes are in range.
    EXPECT_EQ(got[0].size() > 24 && got[0][4] == '-' && got[0][19] == '.', true) << got[0];
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LogFile, ALongRunKeepsTheFileSmall) {
    const fs::path file = Scratch("small") / "kestrel.log";
    // 2000 lines of at least 20 characters are 40,000 bytes or more, many times this limit, so the
    // file has to turn over again and again.
    constexpr std::size_t kMax = 4096;
    ASSERT_TRUE(Debug::SetLogFile(file, kMax));
    Debug::SetEcho(false);
    for (int i = 0; i < 2000; ++i)
        Debug::Log("line " + std::to_string(i) + " of a long run");
    EXPECT_LE(fs::file_size(file), kMax);
    EXPECT_LE(fs::file_size(file.string() + ".1"), kMax + 100);
    EXPECT_NE(Read(file).find("line 1999 of a long run"), std::string::npos);
    // Two entries, the live file and FILE.1: each turn replaces the older file instead of adding
    // another.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              2);
    // A file already past the limit turns over when it is opened again.
    Debug::SetLogFile({});
    // The temporary stream closes at the end of the statement, so all 4097 bytes are on disk
    // before SetLogFile looks at the size.
    std::ofstream(file, std::ios::app) << std::string(kMax, 'x') << "\n";
    ASSERT_TRUE(Debug::SetLogFile(file, kMax));
    Debug::Log("after");
    EXPECT_LT(fs::file_size(file), 200u);
}

TEST_F(LogFile, TheTerminalShowsOnlyLinesFromItsLevel) {
    struct Case {
        LogLevel least;
        const char* shown;
    };
    // The level is inclusive: Warning lets warnings and errors through. Info lines carry no prefix
    // on the terminal.
    const Case cases[] = {
        {LogLevel::Info, "info line\nwarning: warning line\nerror: error line\n"},
        {LogLevel::Warning, "warning: warning line\nerror: error line\n"},
        {LogLevel::Error, "error: error line\n"},
    };
    for (const Case& c : cases) {
        Debug::SetEcho(true);
        Debug::SetEchoLevel(c.least);
        testing::internal::CaptureStderr();
        Debug::Log("info line");
        Debug::LogWarning("warning line");
        Debug::LogError("error line");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
    }
    // One info line for each of the three passes, counting the two where the terminal hid it.
    EXPECT_EQ(Debug::CountExact("info line"), 3u) << "every line is still captured";
}

TEST_F(LogFile, TheDefaultPlaceFollowsTheXdgStateDirectory) {
    const char* savedXdg = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointer getenv gave. The optional
    // keeps "unset" apart from "set but empty".
    const std::optional<std::string> xdg =
        savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const std::optional<std::string> home =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    struct Case {
        const char* xdg;
        const char* home;
        const char* file;
    };
    // Only an absolute XDG path is used; a relative, empty or unset one falls back to .local/state
    // under HOME.
    const Case cases[] = {
        {"/srv/state", "/home/p", "/srv/state/kestrel/kestrel.log"},
        {"relative/state", "/home/p", "/home/p/.local/state/kestrel/kestrel.log"},
        {"", "/home/p", "/home/p/.local/state/kestrel/kestrel.log"},
        {nullptr, "/home/q", "/home/q/.local/state/kestrel/kestrel.log"},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_STATE_HOME", c.xdg, 1) : unsetenv("XDG_STATE_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Debug::DefaultLogFile(), fs::path(c.file)) << (c.xdg ? c.xdg : "(unset)");
    }
    xdg ? setenv("XDG_STATE_HOME", xdg->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

TEST_F(LogFile, AFileThatCannotBeWrittenIsAWarningAndTheLogGoesOn) {
    const fs::path dir = Scratch("notafile");
    // A directory in the file's place makes opening fail for every user, which permission bits
    // would not do for root.
    fs::create_directories(dir / "kestrel.log");
    Debug::SetEcho(false);
    // The capture is shared between tests and the fixture doesn't empty it, so the count of one
    // needs a fresh start.
    Debug::ClearCaptured();
    EXPECT_FALSE(Debug::SetLogFile(dir / "kestrel.log"));
    EXPECT_EQ(Debug::CountContaining("[log] cannot write the log file"), 1u);
    EXPECT_TRUE(Debug::LogFile().empty());
    Debug::Log("still logged");
    EXPECT_EQ(Debug::CountExact("still logged"), 1u);
}

}  // namespace
}  // namespace kestrel
