/*
 * Maps build indices to scene names and builders in a process-wide table, and turns load requests
 * into a pending index on the current world. LoadScene builds nothing itself; detail::FindScene
 * supplies the builder for an index. An index without a scene goes to an optional fallback
 * handler.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_impl.h"

namespace kestrel {
namespace {

struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};

std::map<int, SceneEntry>& Registry() {
    static std::map<int, SceneEntry> registry;
    return registry;
}

UnknownSceneHandler& UnknownHandler() {
    static UnknownSceneHandler handler;
    return handler;
}

// True while the fallback handler runs, which stops a failed load inside it from calling it again.
bool& InUnknownHandler() {
    static bool inside = false;
    return inside;
}

}  // namespace

namespace detail {
// Either output may be null. The builder is copied, so it stays usable if its entry is replaced or
// removed later.
bool FindScene(int buildIndex, std::string* name, SceneBuilder* builder) {
    auto& reg = Registry();
    auto it = reg.find(buildIndex);
    if (it == reg.end())
        return false;
    if (name)
        *name = it->second.name;
    if (builder)
        *builder = it->second.builder;
    return true;
}
}  // namespace detail

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    // Negative indices are refused because -1 means no active scene; calling an empty builder
    // would throw.
    if (buildIndex < 0 || !builder) {
        Debug::LogError("[scene] cannot register scene " + name + " at build index " +
                        std::to_string(buildIndex));
        return;
    }
    Registry().insert_or_assign(buildIndex, SceneEntry{std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(int buildIndex) {
    return Registry().count(buildIndex) != 0;
}

void SceneManager::UnregisterAll() {
    Registry().clear();
    UnknownHandler() = nullptr;
}

void SceneManager::SetUnknownSceneHandler(UnknownSceneHandler handler) {
    UnknownHandler() = std::move(handler);
}

void SceneManager::LoadScene(int buildIndex) {
    // Checked before the world, so the handler is reached even when no world exists.
    if (!IsRegistered(buildIndex)) {
        Debug::LogError("[scene] no scene with build index " + std::to_string(buildIndex));
        if (UnknownHandler() && !InUnknownHandler()) {
            // A copy: the handler may replace or remove itself while it runs.
            const UnknownSceneHandler handler = UnknownHandler();
            InUnknownHandler() = true;
            handler(buildIndex);
            InUnknownHandler() = false;
        }
        return;
    }
    if (!World::hasCurrent()) {
        Debug::LogError("[scene] no world to load build index " + std::to_string(buildIndex));
        return;
    }
    // There is one slot, so a later request overwrites a waiting one: loading 2 and then 5 leaves
    // 5.
    WorldAccess::Of(World::current()).pendingLoad = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    // Entries are visited in ascending index order, so a duplicated name picks the lowest index.
    for (const auto& [index, entry] : Registry()) {
        if (entry.name == name) {
            LoadScene(index);
            return;
        }
    }
    Debug::LogError("[scene] no scene named " + std::string(name));
}

int SceneManager::activeBuildIndex() {
    return World::hasCurrent() ? WorldAccess::Of(World::current()).activeBuildIndex : -1;
}

std::string SceneManager::activeSceneName() {
    return World::hasCurrent() ? WorldAccess::Of(World::current()).activeSceneName : std::string();
}

int SceneManager::sceneCountInBuildSettings() {
    // Counts entries, not the highest index: scenes at 0, 1 and 5 give 3.
    return static_cast<int>(Registry().size());
}

}  // namespace kestrel
