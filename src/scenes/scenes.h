#pragma once
/// The game's scenes: one builder per build index (0 splash, 1 menu, 2–32 the missions).

namespace kestrel {

/// Registers every scene of the game with the SceneManager under its build index. The app's
/// host calls it once at start-up, before the first load.
void RegisterAllScenes();

}  // namespace kestrel
