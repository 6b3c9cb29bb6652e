#pragma once
/// The scene builders, one per build index (registered by RegisterAllScenes).

#include "engine/engine.h"

namespace kestrel::scenes {

inline constexpr int kSplashBuildIndex = 0;
inline constexpr int kMenuSceneBuildIndex = 1;
inline constexpr int kLevel1BuildIndex = 2;
inline constexpr int kLevel18BuildIndex = 19;

/// The splash: the game's name while the menu is on its way.
void BuildScene00(World& world);
/// The menu.
void BuildScene01(World& world);
/// Level 1: the first off-road haul.
void BuildScene02(World& world);
/// Level 18: a delivery through the city centre's traffic.
void BuildScene19(World& world);

}  // namespace kestrel::scenes
