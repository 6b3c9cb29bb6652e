/*
 * Keeps the level names in one static array, so spans over it stay valid, and clamps levels to its
 * index range.
 */
#include "engine/platform/quality.h"

#include <algorithm>

namespace kestrel {

const std::array<std::string_view, kQualityLevelCount>& QualityLevelNames() {
    static constexpr std::array<std::string_view, kQualityLevelCount> names = {
        "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

int ClampQualityLevel(int level) {
    return std::clamp(level, 0, kQualityLevelCount - 1);
}

}  // namespace kestrel
