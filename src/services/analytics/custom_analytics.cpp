/*
 * Stamps each text event with game and wall time, tries to append it to the output file if one is
 * set, then keeps it in a capped list. One State shared by the static calls holds the list, the
 * file path and the error flag for the whole run.
 */
#include "services/analytics/custom_analytics.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"

namespace kestrel {

namespace {

using Entry = CustomAnalytics::Entry;

struct State {
    std::vector<Entry> events;
    std::filesystem::path file;
    bool writeFailed = false;  // logged once per output file
};

State& state() {
    // Built on the first call, so it is ready however early the first event comes.
    static State s;
    return s;
}

std::string IsoWallClock() {
    const LocalDateTime now = WallClock::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return buf;
}

void Append(const std::filesystem::path& file, const Entry& e, State& s) {
    // A line per event, opened in append mode each time: events are a few per mission, and a
    // killed process loses nothing already sent.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        const nlohmann::json line = {{"time", e.time}, {"wall", e.wall}, {"event", e.event}};
        out << line.dump() << '\n';
        // Flushing here brings out buffered write errors before the stream is tested below.
        out.flush();
    }
    // The flag silences only the log; later events still try the file.
    if (!out && !s.writeFailed) {
        s.writeFailed = true;
        Debug::LogError("[analytics] cannot write " + file.string() +
                        "; events are kept in memory only");
    }
}

}  // namespace

void CustomAnalytics::Event(std::string_view name) {
    State& s = state();
    Entry e{Time::timeAsDouble(), IsoWallClock(), std::string(name)};
    if (!s.file.empty())
        Append(s.file, e, s);
    // At 100000 entries the oldest 10000 go in one erase and the new event makes 90001, so the
    // costly shift comes once per 10000 events.
    if (s.events.size() >= kMaxKept)
        s.events.erase(s.events.begin(), s.events.begin() + kMaxKept / 10);
    s.events.push_back(std::move(e));
}

const std::vector<CustomAnalytics::Entry>& CustomAnalytics::Events() {
    return state().events;
}

std::size_t CustomAnalytics::Count(std::string_view name) {
    const auto& ev = state().events;
    return static_cast<std::size_t>(
        std::count_if(ev.begin(), ev.end(), [&](const Entry& e) { return e.event == name; }));
}

void CustomAnalytics::Clear() {
    state().events.clear();
}

void CustomAnalytics::SetOutputDir(const std::filesystem::path& dir) {
    State& s = state();
    s.file = dir.empty() ? std::filesystem::path{} : dir / "analytics.jsonl";
    // A new path may log its own failure once.
    s.writeFailed = false;
}

std::filesystem::path CustomAnalytics::OutputFile() {
    return state().file;
}

}  // namespace kestrel
