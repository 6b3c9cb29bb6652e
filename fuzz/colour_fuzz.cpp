// Colour strings (#RGB, #RRGGBB, #RRGGBBAA and names): parsed or refused, every channel of a
// parsed colour within 0..1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/math/color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrel::Color c;
    if (kestrel::ColorUtility::TryParseHtmlString(
            std::string_view(reinterpret_cast<const char*>(data), size), c)) {
        for (const float v : {c.r, c.g, c.b, c.a}) {
            if (!(v >= 0.0f && v <= 1.0f))
                std::abort();
        }
        (void)kestrel::ColorUtility::ToHtmlStringRGBA(c);
    }
    return 0;
}
