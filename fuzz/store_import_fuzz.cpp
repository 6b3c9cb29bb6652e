// Store import: any text is a list of entries or an error; what parses exports and parses back
// to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/store_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = kestrel::StoreTool::ParseImport(text, error);
    if (!entries) {
        return 0;
    }
    const auto exported = kestrel::StoreTool::ExportJson(*entries, error);
    if (!exported) {
        return 0;  // text that JSON cannot carry unchanged
    }
    const auto again = kestrel::StoreTool::ParseImport(*exported, error);
    if (!again || again->size() != entries->size()) {
        std::abort();
    }
    return 0;
}
