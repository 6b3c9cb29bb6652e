#pragma once
/// The two text forms of the daily reward's "PlayDate" and the parser that reads both.
///
/// - First-run form, "MM/dd/yyy hh:mm:ss": two-digit month and day, the year with at least
///   three digits, the hour on the 12-hour clock (01–12) without a morning/afternoon mark,
///   two-digit minutes and seconds. An install at 15:00 stores "03"; midnight stores "12".
///   Stored data relies on this form, so it is kept as it is.
/// - Later writes use the game's fixed default form "MM/dd/yyyy HH:mm:ss": the same layout
///   with a four-digit year and the hour on the 24-hour clock (00–23). It does not depend on
///   the device's language or region.
///
/// The parser reads "MM/dd/Y HH:mm:ss" with a year of three or four digits and an hour 00–23,
/// which covers both forms (a first-run hour reads as the hour it shows: "03" is 03:00).
/// Anything else, or a date that does not exist, gives nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/date_time.h"

namespace PlayDateText {

/// "MM/dd/yyy hh:mm:ss".
std::string FirstRunForm(const kestrel::LocalDateTime& t);
/// "MM/dd/yyyy HH:mm:ss".
std::string DefaultForm(const kestrel::LocalDateTime& t);
/// The reading of either form; nothing for any other text.
std::optional<kestrel::LocalDateTime> Parse(std::string_view text);

}  // namespace PlayDateText
