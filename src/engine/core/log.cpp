#include "engine/core/log.h"

#include <cstdio>

namespace kestrel {
namespace {

// Long runs log a lot: the capture keeps the newest kCaptureKeep lines, trimming the oldest in
// chunks of kCaptureSlack so that appending stays cheap.
constexpr std::size_t kCaptureKeep = 100'000;
constexpr std::size_t kCaptureSlack = 10'000;

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    std::function<void(const LogLine&)> listener;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.lines.size() >= kCaptureKeep + kCaptureSlack) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(
                                                             s.lines.size() - kCaptureKeep + 1));
    }
    s.lines.push_back(LogLine{level, std::string(text)});
    if (s.echo) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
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
void Debug::SetListener(std::function<void(const LogLine&)> listener) {
    State().listener = std::move(listener);
}

}  // namespace kestrel
