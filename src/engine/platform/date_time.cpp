/*
 * Converts between calendar readings and a count of seconds on the local time line, using the
 * chrono calendar types. Arithmetic goes through that count: a reading becomes seconds, is moved
 * or subtracted, and is split into fields again. Readings must be valid before conversion, which
 * is asserted; ClockPlus checks its input and range instead and returns nothing on failure.
 */
#include "engine/platform/date_time.h"

#include <cassert>
#include <cstdio>

namespace kestrel {

namespace {

// Builds the date without checking that it exists; ok() tells that afterwards.
std::chrono::year_month_day Date(const LocalDateTime& t) {
    return std::chrono::year_month_day{std::chrono::year{t.year},
                                       std::chrono::month{static_cast<unsigned>(t.month)},
                                       std::chrono::day{static_cast<unsigned>(t.day)}};
}

}  // namespace

bool LocalDateTime::isValid() const {
    // The ranges come first because the chrono types hold limited values and the unsigned casts
    // would wrap negative ones.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return false;
    }
    // Catches days missing from the month: 2023-02-29 fails, 2024-02-29 passes.
    return Date(*this).ok();
}

std::chrono::local_seconds LocalDateTime::toLocalSeconds() const {
    assert(isValid());
    const std::chrono::local_days days{Date(*this)};
    return days + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

std::int64_t LocalDateTime::localEpochSeconds() const {
    return toLocalSeconds().time_since_epoch().count();
}

LocalDateTime LocalDateTime::FromLocalSeconds(std::chrono::local_seconds t) {
    // Rounds down, not towards zero, so times before 1970 work: -1 s gives day -1 with 86399 s
    // left, which is 1969-12-31 23:59:59.
    const auto days = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss<std::chrono::seconds> clock{t - days};
    LocalDateTime out;
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(clock.hours().count());
    out.minute = static_cast<int>(clock.minutes().count());
    out.second = static_cast<int>(clock.seconds().count());
    return out;
}

LocalDateTime LocalDateTime::plus(std::chrono::seconds delta) const {
    return FromLocalSeconds(toLocalSeconds() + delta);
}

std::string LocalDateTime::toString() const {
    // A valid reading takes 19 characters; snprintf cuts off anything beyond the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::chrono::seconds Elapsed(const LocalDateTime& from, const LocalDateTime& to) {
    return to.toLocalSeconds() - from.toLocalSeconds();
}

std::optional<LocalDateTime> ClockPlus(const LocalDateTime& from, std::chrono::seconds delta) {
    if (!from.isValid()) {
        return std::nullopt;
    }
    static const std::int64_t first = LocalDateTime{1, 1, 1, 0, 0, 0}.localEpochSeconds();
    static const std::int64_t last = LocalDateTime{9999, 12, 31, 23, 59, 59}.localEpochSeconds();
    // A valid reading lies between first and last, so the differences below cannot overflow
    // either. From 9999-12-31 23:59:58, last - at is 1: a delta of 1 passes, 2 returns nothing.
    const std::int64_t at = from.localEpochSeconds();
    const std::int64_t d = delta.count();
    // Compared before adding, so that no sum can overflow.
    if ((d > 0 && d > last - at) || (d < 0 && d < first - at)) {
        return std::nullopt;
    }
    return LocalDateTime::FromLocalSeconds(
        std::chrono::local_seconds{std::chrono::seconds{at + d}});
}

}  // namespace kestrel
