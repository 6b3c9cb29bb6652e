/*
 * Sends each log line to up to four places: the in-memory capture, stderr, an optional file and an
 * optional listener. Debug's logging calls all go through Write, which works on the single
 * LogState returned by State. The file is turned over by size: WriteFileLine counts bytes and, at
 * the limit, closes the file and calls OpenFile, which renames the full one and begins anew. If a
 * file cannot be opened, logging goes on through the other outputs.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kestrel {
namespace {

// Long runs log a lot: the capture keeps the newest kCaptureKeep lines, trimming the oldest in
// chunks of kCaptureSlack so that appending stays cheap.
constexpr std::size_t kCaptureKeep = 100'000;
constexpr std::size_t kCaptureSlack = 10'000;

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::function<void(const LogLine&)> listener;
    // The log file, when there is one.
    std::FILE* file = nullptr;
    // Kept while the file is closed for a turnover, since OpenFile reads the path from here.
    std::filesystem::path filePath;
    // Running size of the open file, including what it held when opened.
    std::size_t fileBytes = 0;
    std::size_t fileMax = Debug::kDefaultLogFileBytes;
};

int Rank(LogLevel level) {
    return level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
}

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

void CloseFile(LogState& s) {
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

// Expects filePath to be set and file to be closed; on failure file is left null, which turns
// WriteFileLine into a no-op.
bool OpenFile(LogState& s) {
    std::error_code ec;
    const std::filesystem::path dir = s.filePath.parent_path();
    // Permissions are set only on a directory that was missing; an existing one keeps its mode.
    // Errors here are not checked, as a directory that cannot be used makes open() fail below.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    // An old file already past the limit is turned over before anything is added.
    const std::uintmax_t size = std::filesystem::file_size(s.filePath, ec);
    // A missing file sets ec, so there is nothing to rename. On POSIX the rename replaces an
    // earlier ".1", which leaves at most one old file.
    if (!ec && size >= s.fileMax) {
        std::filesystem::rename(s.filePath, s.filePath.string() + ".1", ec);
    }
    // Private to the player, as the directory is.
    const int fd = ::open(s.filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    s.file = ::fdopen(fd, "a");
    if (s.file == nullptr) {
        ::close(fd);
        return false;
    }
    // Measured again after opening, because the file may be new or may hold lines from an earlier
    // run.
    const std::uintmax_t now = std::filesystem::file_size(s.filePath, ec);
    s.fileBytes = ec ? 0 : static_cast<std::size_t>(now);
    return true;
}

// One line of the file: the local time to the millisecond, the level, the text with control
// bytes escaped so that one log line stays one line.
void WriteFileLine(LogState& s, LogLevel level, std::string_view text) {
    if (s.file == nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[40];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line(stamp, n);
    char msText[8];
    // Padded to three digits, so 7 ms becomes ".007 ".
    std::snprintf(msText, sizeof msText, ".%03d ", static_cast<int>(ms));
    line += msText;
    line += level == LogLevel::Error ? "error " : level == LogLevel::Warning ? "warning " : "info ";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the < 0x20
        // test; the cast keeps them as they are.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && ch != '\t') {
            char hex[8];
            // A newline becomes the four characters \x0A.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            line += hex;
        } else {
            line += ch;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), s.file);
    // Flushed for each line, so that lines already logged are not lost in the stdio buffer if the
    // process crashes.
    std::fflush(s.file);
    s.fileBytes += line.size();
    // The line that reaches the limit stays in the old file; OpenFile then finds that size and
    // renames it.
    if (s.fileBytes >= s.fileMax) {
        CloseFile(s);
        if (!OpenFile(s)) {
            // Printed directly, because a Write call is still in progress here. Later lines skip
            // the file.
            std::fprintf(stderr, "warning: [log] cannot go on writing %s\n", s.filePath.c_str());
        }
    }
}

LogState& State() {
    // Built on first use, so logging also works from static initialisers in other source files.
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Trims before appending: at 110,000 lines it erases 10,001, leaving 99,999, and the new line
    // makes 100,000.
    if (s.lines.size() >= kCaptureKeep + kCaptureSlack) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(
                                                             s.lines.size() - kCaptureKeep + 1));
    }
    s.lines.push_back(LogLine{level, std::string(text)});
    if (s.echo && Rank(level) >= Rank(s.echoLevel)) {
        // The length is passed explicitly because a string_view need not end in a null byte.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    WriteFileLine(s, level, text);
    // Runs last, with a reference into lines that holds only until another line is logged or the
    // capture is cleared.
    if (s.listener) {
        s.listener(s.lines.back());
    }
}

}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

const std::vector<LogLine>& Debug::Captured() {
    return State().lines;
}
void Debug::ClearCaptured() {
    State().lines.clear();
}

std::size_t Debug::CountExact(std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : State().lines) {
        n += line.text == text ? 1 : 0;
    }
    return n;
}

std::size_t Debug::CountContaining(std::string_view needle) {
    std::size_t n = 0;
    for (const LogLine& line : State().lines) {
        n += line.text.find(needle) != std::string::npos ? 1 : 0;
    }
    return n;
}

void Debug::SetEcho(bool echo) {
    State().echo = echo;
}
void Debug::SetEchoLevel(LogLevel least) {
    State().echoLevel = least;
}

bool Debug::SetLogFile(const std::filesystem::path& file, std::size_t maxBytes) {
    LogState& s = State();
    CloseFile(s);
    s.filePath = file;
    // The limit is at least 1024 bytes; with 0, every line would turn the file over.
    s.fileMax = std::max<std::size_t>(maxBytes, 1024);
    if (file.empty()) {
        return true;
    }
    if (!OpenFile(s)) {
        // Read before the calls below can change errno.
        const std::string why = std::strerror(errno);
        // Cleared first so that LogFile() reports no file; the warning itself then reaches the
        // other outputs only.
        s.filePath.clear();
        LogWarning("[log] cannot write the log file " + file.string() + " (" + why + ")");
        return false;
    }
    return true;
}

std::filesystem::path Debug::LogFile() {
    return State().filePath;
}

std::filesystem::path Debug::DefaultLogFile() {
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "kestrel" / "kestrel.log";
    }
    std::filesystem::path home;
    // An empty HOME counts as unset and falls back to the user's passwd entry.
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        home = h;
    } else {
        std::vector<char> buf(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && *found->pw_dir != '\0') {
            // Copied into home because pw_dir points into buf, which ends with this block.
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        return {};
    }
    return home / ".local" / "state" / "kestrel" / "kestrel.log";
}

void Debug::SetListener(std::function<void(const LogLine&)> listener) {
    State().listener = std::move(listener);
}

}  // namespace kestrel
