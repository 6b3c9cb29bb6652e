/*
 * Resolves font names to a built-in font or a face by case-sensitive text matching.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"

namespace kestrel {

Font Font::GetBuiltinResource(std::string_view fileName) {
    if (fileName == kBuiltinName || fileName == "LegacyRuntime.ttf") {
        // The requested name is kept, so "LegacyRuntime.ttf" does not compare equal to Default().
        return Font(std::string(fileName));
    }
    Debug::LogError("[ui] no built-in font \"" + std::string(fileName) + "\"; using " +
                    std::string(kBuiltinName));
    return Default();
}

FontFace Font::face() const {
    return name.find("Bold") != std::string::npos ? FontFace::SansBold : FontFace::Sans;
}

}  // namespace kestrel
