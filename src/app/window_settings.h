#pragma once
/// The window's own settings, kept apart from the game's progress: a small JSON file,
/// window.json in the user configuration directory ($XDG_CONFIG_HOME/kestrel, else
/// ~/.config/kestrel):
///
///     {"width": 1280, "height": 720, "fullscreen": false, "vsync": true,
///      "volume": 1.0, "audioDevice": ""}
///
/// `kestrel play` starts from it (a command-line option given wins) and writes back, on
/// quit, the window's size and full-screen state as the player left them. A missing key keeps
/// its default; a value of the wrong kind or out of range keeps its default with a warning.
/// A file that is not JSON is left as it is (never overwritten) and the defaults are used.

#include <filesystem>
#include <string>

namespace kestrel::app {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// 0..1 over all of the game's sound.
    float volume = 1.0f;
    /// SDL's name of the sound output; empty for the system's default.
    std::string audioDevice;

    bool operator==(const WindowSettings&) const = default;
};

/// The smallest and largest window sides kept.
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

enum class SettingsRead {
    /// No file: the defaults.
    Missing,
    /// Read (a bad value may have kept its default, as `warnings` says).
    Read,
    /// Not JSON, or not readable: the defaults, and the file must not be written over.
    Unusable,
};

/// What the window looked like when the game started and when it ended.
struct WindowSession {
    bool startFullscreen = false;
    bool endFullscreen = false;
    /// Window sizes (window coordinates) out of full screen; 0 when never seen.
    int startWidth = 0, startHeight = 0;
    int endWidth = 0, endHeight = 0;
};

/// `saved` with what the player changed in the window during the session: full screen when
/// toggled, the size when the window was resized out of full screen (kept within the sides
/// above). Options given for one run on the command line are not made lasting by themselves.
WindowSettings SettingsAfterSession(WindowSettings saved, const WindowSession& session);

/// window.json in DataDir::ConfigDir(); empty when there is no home.
std::filesystem::path WindowSettingsFile();

/// Reads `file` into `settings` (which holds the defaults); `warnings` gets one line per value
/// kept at its default and the reason a file is unusable.
SettingsRead ReadWindowSettings(const std::filesystem::path& file, WindowSettings& settings,
                                std::string& warnings);

/// Writes `settings` to `file` whole (a temporary file renamed over it), creating the
/// directory; false with `error` when it cannot.
bool WriteWindowSettings(const std::filesystem::path& file, const WindowSettings& settings,
                         std::string& error);

}  // namespace kestrel::app
