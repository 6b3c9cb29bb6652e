// The scenario parser: any text is read into steps or into file:line errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestrel::app::Scenario scenario = kestrel::app::ParseScenario(text, "fuzz.scn");
    (void)scenario;
    return 0;
}
