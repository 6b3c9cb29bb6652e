// The window's settings file: what is read from it (bad values keep their defaults, a file
// that is not JSON is never written over), what a session changes, the round trip, and where
// the file lives.

#include "app/window_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/data_dir.h"
#include "engine/store_test_support.h"

namespace kestrel::app {
namespace {

using store_test::ReadFile;
using store_test::ScratchDir;

// The unnamed stream is closed at the end of the statement, so the file is complete before anyone
// reads it. Earlier contents are replaced.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(WindowSettingsTest, ValuesAreReadAndBadOnesKeepTheirDefaults) {
    ScratchDir dir;
    const auto file = dir.path() / "window.json";
    struct Case {
        const char* text;
        SettingsRead read;
        WindowSettings expected;
        int warnings;
    };
    const WindowSettings defaults;
    WindowSettings all{1920, 1080, true, false, 0.25f, "USB Audio"};
    WindowSettings wideOnly = defaults;
    // Used for a file that holds only this width and for one where it stands among bad values: a
    // bad value must not undo a good one.
    wideOnly.width = 2560;
    // The third case has five warnings: height, fullscreen, vsync, volume and audioDevice. The
    // unknown name adds none. A file that is unusable as a whole gives a single warning.
    const Case cases[] = {
        {R"({"width": 1920, "height": 1080, "fullscreen": true, "vsync": false,
             "volume": 0.25, "audioDevice": "USB Audio"})",
         SettingsRead::Read, all, 0},
        {R"({"width": 2560})", SettingsRead::Read, wideOnly, 0},
        {R"({"width": 2560, "height": 10, "fullscreen": "yes", "vsync": 1, "volume": 7,
             "audioDevice": 3, "unknown": true})",
         SettingsRead::Read, wideOnly, 5},
        {R"({"width": 1e9, "height": 720.5, "volume": -0.1})", SettingsRead::Read, defaults, 3},
        {"{}", SettingsRead::Read, defaults, 0},
        {"[1280, 720]", SettingsRead::Unusable, defaults, 1},
        {"{\"width\": 1280,", SettingsRead::Unusable, defaults, 1},
        {"", SettingsRead::Unusable, defaults, 1},
    };
    for (const Case& c : cases) {
        Write(file, c.text);
        // Made anew for each case, so nothing read from the file before can pass for a default.
        WindowSettings s;
        std::string warnings;
        EXPECT_EQ(ReadWindowSettings(file, s, warnings), c.read) << c.text;
        EXPECT_EQ(s, c.expected) << c.text;
        // Warnings are counted by their line ends, so each must be exactly one line.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << c.text << "\n"
                                                                                  << warnings;
    }
    WindowSettings s;
    std::string warnings;
    // A missing file is told apart from an unusable one, and the settings stay at their defaults.
    EXPECT_EQ(ReadWindowSettings(dir.path() / "none.json", s, warnings), SettingsRead::Missing);
    EXPECT_EQ(s, defaults);
}

TEST(WindowSettingsTest, WrittenSettingsReadBackAndTheDirectoryIsMade) {
    ScratchDir dir;
    // Two levels of directories have to be made before the file can be written.
    const auto file = dir.path() / "config" / "kestrel" / "window.json";
    // The quotes in the device name must be escaped in the JSON and come back unchanged.
    const WindowSettings written{1600, 900, false, false, 0.7f, "Speakers \"A\""};
    std::string error;
    ASSERT_TRUE(WriteWindowSettings(file, written, error)) << error;
    // The float 0.7f widened to double is about 0.699999988, so the writer must shorten it to keep
    // the file readable.
    EXPECT_NE(ReadFile(file).find("\"volume\": 0.7,"), std::string::npos) << ReadFile(file);
    // No temporary file may be left beside the settings after a successful write.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    WindowSettings read;
    std::string warnings;
    EXPECT_EQ(ReadWindowSettings(file, read, warnings), SettingsRead::Read);
    EXPECT_EQ(read, written) << warnings;

    // A path that cannot be a directory: an error, no throw.
    Write(dir.path() / "plain", "x");
    EXPECT_FALSE(WriteWindowSettings(dir.path() / "plain" / "window.json", written, error));
    EXPECT_FALSE(error.empty());
}

TEST(WindowSettingsTest, OnlyWhatThePlayerChangedInTheWindowLasts) {
    WindowSettings saved;  // 1280 x 720, windowed
    struct Case {
        const char* what;
        WindowSession session;
        int width, height;
        bool fullscreen;
    };
    // A session holds full screen at start and end, then the window's size at start and end. Only
    // a difference between start and end is kept: 1280 x 720 to 1000 x 600 saves the new size,
    // while 800 x 600 throughout leaves the saved 1280 x 720. Each side is raised to at least 320,
    // so 100 x 50 becomes 320 x 320.
    const Case cases[] = {
        {"nothing changed", {false, false, 1280, 720, 1280, 720}, 1280, 720, false},
        {"resized", {false, false, 1280, 720, 1000, 600}, 1000, 600, false},
        {"F11 into full screen", {false, true, 1280, 720, 1280, 720}, 1280, 720, true},
        {"started full screen by option, left so", {true, true, 0, 0, 0, 0}, 1280, 720, false},
        {"started full screen, left windowed", {true, false, 0, 0, 1280, 720}, 1280, 720, false},
        {"a tiny window is kept at the smallest side",
         {false, false, 1280, 720, 100, 50},
         320,
         320,
         false},
        {"started at --width 800, not resized",
         {false, false, 800, 600, 800, 600},
         1280,
         720,
         false},
    };
    for (const Case& c : cases) {
        const WindowSettings after = SettingsAfterSession(saved, c.session);
        EXPECT_EQ(after.width, c.width) << c.what;
        EXPECT_EQ(after.height, c.height) << c.what;
        EXPECT_EQ(after.fullscreen, c.fullscreen) << c.what;
    }
}

TEST(WindowSettingsTest, TheFileIsInTheXdgConfigDirectoryElseUnderHome) {
    // The values are copied because a later setenv may invalidate what getenv returned. Afterwards
    // the pointers tell only whether the variable was set.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";

    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(WindowSettingsFile(), std::filesystem::path("/tmp/cfg/kestrel/window.json"));
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    // The fallback needs a known home for the expected path.
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(WindowSettingsFile(),
              std::filesystem::path("/home/player/.config/kestrel/window.json"));
    // Unset must lead to the same place as a relative path.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DataDir::ConfigDir(), std::filesystem::path("/home/player/.config/kestrel"));

    // If it was not set before, the unsetenv above has already restored that.
    if (xdg) {
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    }
    if (home) {
        setenv("HOME", savedHome.c_str(), 1);
    }
}

}  // namespace
}  // namespace kestrel::app
