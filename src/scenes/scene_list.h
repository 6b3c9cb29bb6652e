#pragma once
/// The scene builders, one per build index (registered by RegisterAllScenes).

#include "engine/engine.h"

namespace kestrel::scenes {

inline constexpr int kSplashBuildIndex = 0;
inline constexpr int kMenuSceneBuildIndex = 1;
inline constexpr int kLevel1BuildIndex = 2;

/// The splash: the game's name while the menu is on its way.
void BuildScene00(World& world);
/// The menu.
void BuildScene01(World& world);
/// Level 1: the first off-road haul.
void BuildScene02(World& world);
/// Level 5: stone gathering with the bulldozer on the quarry road (the blade's tutorial).
void BuildScene06(World& world);
/// Level 8: boulders pushed over the edge of the mountain road.
void BuildScene09(World& world);
/// Level 14: stone gathering on the upper quarry terrace, without help.
void BuildScene15(World& world);
/// Level 19: levelling three potholes on a city avenue with the bulldozer's blade.
void BuildScene20(World& world);

}  // namespace kestrel::scenes
