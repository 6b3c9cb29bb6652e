#pragma once
/// Scenes by build index. A scene is a builder function that creates its objects; loading
/// happens at the next frame boundary: every object not marked DontDestroyOnLoad is removed,
/// then the builder runs, then the new objects get Awake and OnEnable at once.

#include <functional>
#include <string>
#include <string_view>

namespace kestrel {

class World;

using SceneBuilder = std::function<void(World&)>;

class SceneManager {
public:
    /// Registers (or replaces) the scene of a build index.
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static bool IsRegistered(int buildIndex);
    static void UnregisterAll();
    /// Requests a load at the next frame boundary. An unknown index logs an error
    /// ("[scene] no scene with build index N") and leaves the current scene running.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    /// Build index of the running scene, -1 before the first load.
    static int activeBuildIndex();
    static std::string activeSceneName();
    /// 33 for the game: 0 splash, 1 menu, 2–32 the missions.
    static int sceneCountInBuildSettings();
};

}  // namespace kestrel
