#pragma once
/// Graphics quality levels: six presets from "Very Low" (0) to "Ultra" (5).
///
/// The game picks level 2 ("Medium") on devices with at least 2000 MB of memory and level 0
/// ("Very Low") otherwise; the renderer reads the current level and scales its work to it.

#include <array>
#include <string_view>

namespace kestrel {

inline constexpr int kQualityLevelCount = 6;
inline constexpr int kDefaultQualityLevel = 2;

/// The level names, index = level.
const std::array<std::string_view, kQualityLevelCount>& QualityLevelNames();

/// The level itself when it is in range, otherwise the nearest valid level.
int ClampQualityLevel(int level);

}  // namespace kestrel
