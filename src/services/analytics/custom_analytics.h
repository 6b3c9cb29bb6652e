#pragma once
/// CustomAnalytics: the game's analytics sink. Game code sends one text event per action
/// ("start_Level_3", "Clear_Level_3", ...) from any phase of the frame, on the main thread.
///
/// Every event is kept in memory (tests and the headless runner read them back) and, when an
/// output directory is set, appended as one JSON line to `<dir>/analytics.jsonl`:
///
///     {"time":12.5,"wall":"2024-01-01T12:00:00","event":"start_Level_3"}
///
/// "time" is the game clock in seconds, "wall" the local wall clock of the platform service.
/// No directory is set until the app sets one (the data directory), so unit tests write no
/// file. A file that cannot be opened or written logs "[analytics] ..." once and the event is
/// still kept in memory.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CustomAnalytics {
public:
    struct Entry {
        /// Game time in seconds when it was sent.
        double time = 0.0;
        /// Local wall clock, "yyyy-MM-ddTHH:mm:ss".
        std::string wall;
        std::string event;
    };

    /// Sends one event.
    static void Event(std::string_view name);

    /// Every event since the last Clear(), oldest first. Long runs keep only the newest
    /// kMaxKept events in memory (the file keeps them all).
    static const std::vector<Entry>& Events();
    /// Number of kept events named exactly `name`.
    static std::size_t Count(std::string_view name);
    /// Forgets the kept events (the file is not touched).
    static void Clear();

    /// Where analytics.jsonl is appended; an empty path turns file output off.
    static void SetOutputDir(const std::filesystem::path& dir);
    /// The file events go to, or empty when file output is off.
    static std::filesystem::path OutputFile();

    static constexpr std::size_t kMaxKept = 100000;
};

}  // namespace kestrel
