/*
 * Checks how DataDir chooses, creates and reports the directory that holds the progress file. The
 * choice depends on process-wide state, namely an override and the variables HOME and
 * XDG_DATA_HOME, so the fixture saves the variables and drops the override around each test. The
 * tests then steer DataDir through that state alone and compare the result with paths under a
 * scratch directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using store_test::ScratchDir;

// Sets or clears environment variables for one test and puts them back afterwards.
class DataDirTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so
            // TearDown can unset it again instead of leaving it empty.
            saved_.push_back({name, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
        }
        DataDir::SetOverride({});
        Debug::SetEcho(false);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            Env(name, value);
        }
        DataDir::SetOverride({});
        Debug::SetEcho(true);
    }
    static void Env(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument makes setenv replace a value that is already there; with 0 the old
            // one would stay.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits, so the result compares directly with modes such as
        // 0700.
        return st.st_mode & 0777;
    }

    ScratchDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const std::string root = dir_.path().string();
    // The override is taken as it stands, while the other two sources get a suffix: XDG gives
    // root/xdg/kestrel, HOME gives root/home/.local/share/kestrel. An empty or relative XDG value
    // counts as unset and falls through to HOME.
    const Case cases[] = {
        {"override wins", root + "/mine", root + "/xdg", root + "/home", root + "/mine"},
        {"xdg", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/kestrel"},
        {"empty xdg", std::nullopt, "", root + "/home", root + "/home/.local/share/kestrel"},
        {"relative xdg is invalid", std::nullopt, "rel/xdg", root + "/home",
         root + "/home/.local/share/kestrel"},
        {"home", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/kestrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir::SetOverride(c.overrideDir ? fs::path(*c.overrideDir) : fs::path());
        Env("XDG_DATA_HOME", c.xdg);
        Env("HOME", c.home);
        EXPECT_EQ(DataDir::Resolve(), fs::path(c.expected));
        EXPECT_EQ(DataDir::StoreFile(), fs::path(c.expected) / "progress.db");
        // The test never creates this directory itself, so the calls above must have done it.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataDirTest, CreatesMissingDirectoriesPrivateAndLeavesExistingOnesAlone) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home / ".local");
    // Set explicitly because the umask decides what create_directories gives; 0755 also differs
    // from the 0700 expected of new directories.
    fs::permissions(home / ".local", fs::perms(0755));
    Env("XDG_DATA_HOME", std::nullopt);
    Env("HOME", home.string());

    const fs::path made = DataDir::Ensure();
    ASSERT_EQ(made, home / ".local" / "share" / "kestrel");
    EXPECT_EQ(Mode(home / ".local" / "share"), 0700u);
    EXPECT_EQ(Mode(made), 0700u);
    EXPECT_EQ(Mode(home / ".local"), 0755u) << "an existing directory keeps its mode";
    EXPECT_EQ(DataDir::Ensure(), made) << "a second call finds it";
}

TEST_F(DataDirTest, ADirectoryThatCannotBeMadeIsLoggedAndEmpty) {
    // A regular file as the parent makes creation fail whatever the user's rights, even for root.
    store_test::WriteFile(dir_ / "file", "not a directory");
    DataDir::SetOverride(dir_ / "file" / "kestrel");
    EXPECT_EQ(DataDir::Ensure(), fs::path());
    EXPECT_EQ(DataDir::StoreFile(), fs::path());
    // Ensure and StoreFile both fail here, and the two failures together log two lines.
    EXPECT_EQ(Debug::CountContaining("[platform] cannot create the data directory"), 2u);
}

}  // namespace
}  // namespace kestrel
