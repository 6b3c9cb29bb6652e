#pragma once
/// Local wall-clock date and time, as the device shows it.
///
/// The fields are the calendar reading of the local clock. `toLocalSeconds()` turns a reading into
/// a count of seconds on the local time line (seconds since 1970-01-01 00:00:00 local), so two
/// readings can be compared and subtracted, and hours can be added, with plain arithmetic.
/// Differences are civil-time differences: a daylight-saving change between two readings is
/// not taken into account, the same way two clock readings on a wall are compared.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  ///< 1-12
    int day = 1;    ///< 1-31, within the month
    int hour = 0;   ///< 0-23
    int minute = 0;
    int second = 0;

    /// True when every field lies in its range (year 1-9999, a day that exists in the month).
    bool isValid() const;

    /// Seconds on the local time line. The reading must be valid.
    std::chrono::local_seconds toLocalSeconds() const;
    /// The same as `toLocalSeconds()`, as a plain number.
    std::int64_t localEpochSeconds() const;

    /// The calendar reading of a point on the local time line.
    static LocalDateTime FromLocalSeconds(std::chrono::local_seconds t);

    /// This reading moved by `delta` (negative moves back). The reading must be valid.
    LocalDateTime plus(std::chrono::seconds delta) const;

    /// "yyyy-MM-dd HH:mm:ss", for logs and test messages.
    std::string toString() const;

    /// Field-wise order, which is chronological order for valid readings.
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

/// `from` moved by `delta`, or nothing when the result would leave the years 1 to 9999 (or
/// `from` is not valid). Safe for any delta.
std::optional<LocalDateTime> ClockPlus(const LocalDateTime& from, std::chrono::seconds delta);

/// Time from `from` to `to` (negative when `to` is earlier). Both must be valid.
std::chrono::seconds Elapsed(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace kestrel
