/*
 * Writes and reads the date text of the daily reward. The parser walks the text once from left to
 * right; its helpers share one position and move it only when they succeed, and the first failure
 * ends the walk.
 */
#include "game/menu/PlayDateText.h"

#include <charconv>
#include <cstdio>

namespace PlayDateText {

namespace {

/// The hour on a 12-hour clock face: 0 → 12, 13–23 → 1–11.
int TwelveHour(int hour) {
    // 15 % 12 gives 3, while 0 and 12 both give 0, which the clock face shows as 12.
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

/// Reads exactly `digits` decimal digits (or, with maxDigits, between digits and maxDigits)
/// at `pos`, moving it on.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, std::size_t maxDigits,
                int& out) {
    std::size_t end = pos;
    // Stopping at `maxDigits` leaves a surplus digit for the next step: of a year "12024" only
    // "1202" is taken, and the separator check then fails on "4".
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < digits)
        return false;
    // `from_chars` needs no terminating zero, which a `string_view` does not promise, and it
    // ignores the locale.
    const auto result = std::from_chars(text.data() + pos, text.data() + end, out);
    if (result.ec != std::errc{} || result.ptr != text.data() + end)
        return false;
    pos = end;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

std::string FirstRunForm(const kestrel::LocalDateTime& t) {
    char text[40];
    // `%03d` sets a minimum width, so the year 2024 is still written with all four digits.
    std::snprintf(text, sizeof text, "%02d/%02d/%03d %02d:%02d:%02d", t.month, t.day, t.year,
                  TwelveHour(t.hour), t.minute, t.second);
    return text;
}

std::string DefaultForm(const kestrel::LocalDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, t.second);
    return text;
}

std::optional<kestrel::LocalDateTime> Parse(std::string_view text) {
    kestrel::LocalDateTime t;
    std::size_t pos = 0;
    const bool read = ReadNumber(text, pos, 2, 2, t.month) && Expect(text, pos, '/') &&
                      ReadNumber(text, pos, 2, 2, t.day) && Expect(text, pos, '/') &&
                      ReadNumber(text, pos, 3, 4, t.year) && Expect(text, pos, ' ') &&
                      ReadNumber(text, pos, 2, 2, t.hour) && Expect(text, pos, ':') &&
                      ReadNumber(text, pos, 2, 2, t.minute) && Expect(text, pos, ':') &&
                      ReadNumber(text, pos, 2, 2, t.second);
    // Text left over after the seconds is refused too, as is a date or time that `isValid`
    // rejects.
    if (!read || pos != text.size() || !t.isValid())
        return std::nullopt;
    return t;
}

}  // namespace PlayDateText
