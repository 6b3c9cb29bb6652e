// Dates: the record's and scenario's "yyyy-mm-dd hh:mm:ss" parser, and clock moves by any number
// of seconds; a parsed date is valid, prints back as it was read, and a move stays in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/session_record.h"
#include "engine/platform/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto when = kestrel::app::ParseDateTime(text);
    if (!when) {
        return 0;
    }
    if (!when->isValid())
        std::abort();
    if (text[10] == ' ' && when->toString() != text)
        std::abort();
    std::int64_t shift = 0;
    std::memcpy(&shift, data, std::min(size, sizeof shift));
    const auto moved = kestrel::ClockPlus(*when, std::chrono::seconds(shift));
    if (moved && !moved->isValid())
        std::abort();
    return 0;
}
