#pragma once
/// The debug log: every line is printed to stderr (unless muted, or below the echo level) and
/// kept in memory so that tests, the headless runner and the dump can read what was logged;
/// the game in its window also writes it to a small log file (SetLogFile).
///
/// Game code writes plain lines with Debug::Log ("Clicked", "Gyro Controls", ...). Engine code
/// writes tagged lines ("[store] ...") with Debug::LogWarning / Debug::LogError.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Debug {
public:
    /// A plain line in the debug log.
    static void Log(std::string_view text);
    /// A warning; engine code prefixes a tag, e.g. "[store] moved aside ...".
    static void LogWarning(std::string_view text);
    /// An error; data and runtime errors log this and return a safe value.
    static void LogError(std::string_view text);

    /// Every line logged since the last ClearCaptured(), oldest first. Long runs keep only the
    /// newest lines: at least the last 100 000, never more than 110 000.
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    /// Number of captured lines whose text equals `text` exactly.
    static std::size_t CountExact(std::string_view text);
    /// Number of captured lines whose text contains `needle`.
    static std::size_t CountContaining(std::string_view needle);

    /// Stop or resume printing to stderr (lines are still captured).
    static void SetEcho(bool echo);
    /// The least level printed to stderr while echoing (Info: every line, the default).
    static void SetEchoLevel(LogLevel least);

    /// Also writes every line, with its time and level, to `file` (appended; its directory
    /// made, mode 0700). Kept small: once it passes `maxBytes` it is renamed to FILE.1 (the
    /// one before that dropped) and a new file begun. False (and a warning) when the file
    /// cannot be opened; the log goes on without it. An empty path closes the file.
    static bool SetLogFile(const std::filesystem::path& file,
                           std::size_t maxBytes = kDefaultLogFileBytes);
    /// The file lines go to now (empty when none).
    static std::filesystem::path LogFile();
    /// The game's log file: $XDG_STATE_HOME/kestrel/kestrel.log when that is an absolute path,
    /// else ~/.local/state/kestrel/kestrel.log; empty when no home is known.
    static std::filesystem::path DefaultLogFile();
    static constexpr std::size_t kDefaultLogFileBytes = 1 << 20;
    /// An extra listener called for each line (the runner's --verbose uses it).
    static void SetListener(std::function<void(const LogLine&)> listener);
};

}  // namespace kestrel
