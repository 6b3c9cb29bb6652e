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
/// Told the build index of a load that found no scene.
using UnknownSceneHandler = std::function<void(int buildIndex)>;

class SceneManager {
public:
    /// Registers (or replaces) the scene of a build index.
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static bool IsRegistered(int buildIndex);
    /// Removes every scene and the unknown-scene handler.
    static void UnregisterAll();
    /// Requests a load at the next frame boundary. An unknown index logs an error
    /// ("[scene] no scene with build index N"); then the unknown-scene handler, if one is set,
    /// is called once with the index (it may load another scene), otherwise the current scene
    /// keeps running.
    static void LoadScene(int buildIndex);
    /// An unknown name logs an error ("[scene] no scene named X") and does not call the
    /// unknown-scene handler.
    static void LoadScene(std::string_view name);
    /// Sets the handler LoadScene(int) calls for an index with no scene; nullptr removes it.
    /// An unknown load made from inside the handler only logs, so a handler whose own fallback
    /// is missing cannot call itself without end.
    static void SetUnknownSceneHandler(UnknownSceneHandler handler);
    /// Build index of the running scene, -1 before the first load.
    static int activeBuildIndex();
    static std::string activeSceneName();
    /// 33 for the game: 0 splash, 1 menu, 2–32 the missions.
    static int sceneCountInBuildSettings();
};

}  // namespace kestrel
