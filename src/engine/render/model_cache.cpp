#include "engine/render/model_cache.h"

#include <map>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

// The build names its source folder, so tests and a program run from the build tree find the
// committed models.
#ifndef KESTREL_SOURCE_DATA_DIR
#define KESTREL_SOURCE_DATA_DIR ""
#endif

namespace kestrel {

namespace {

struct Entry {
    bool loaded = false;
    ModelAsset asset;
};

struct Cache {
    std::filesystem::path directory;
    std::map<std::string, Entry, std::less<>> entries;
    bool recording = false;
    /// The folder whose absence was reported (once for all its models).
    std::filesystem::path reportedMissing;
    std::map<std::string, ModelAsset, std::less<>> recorded;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

/// True while every mesh of the asset is still in the library (a test may have cleared it).
bool MeshesPresent(const ModelAsset& asset) {
    for (const ModelNode& n : asset.nodes) {
        if (!n.mesh.empty() && !MeshLibrary::Find(n.mesh))
            return false;
    }
    return true;
}

}  // namespace

void ModelCache::SetDirectory(const std::filesystem::path& directory) {
    Cache& c = TheCache();
    if (c.directory == directory)
        return;
    c.directory = directory;
    c.entries.clear();
}

std::filesystem::path ModelCache::SourceDirectory() {
    const std::filesystem::path data = KESTREL_SOURCE_DATA_DIR;
    return data.empty() ? data : data / "models";
}

std::filesystem::path ModelCache::Directory() {
    const Cache& c = TheCache();
    return c.directory.empty() ? SourceDirectory() : c.directory;
}

const ModelAsset* ModelCache::Get(const std::string& name) {
    Cache& c = TheCache();
    if (c.recording)
        return nullptr;
    auto it = c.entries.find(name);
    if (it != c.entries.end() && (!it->second.loaded || MeshesPresent(it->second.asset)))
        return it->second.loaded ? &it->second.asset : nullptr;
    Entry& e = c.entries[name];
    const std::filesystem::path folder = Directory();
    const std::string path = (folder / (name + ".glb")).string();
    std::string error;
    e.loaded = !folder.empty() && LoadModel(path, e.asset, &error);
    if (!e.loaded) {
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
            const std::filesystem::path shown = folder.empty() ? "(none)" : folder;
            if (c.reportedMissing != shown) {
                c.reportedMissing = shown;
                Debug::LogError("The game's models are missing (no folder " +
                                c.reportedMissing.string() +
                                "): the built-in shapes are drawn instead");
            }
        } else {
            Debug::LogError("Cannot read model \"" + name + "\" (" + error +
                            "): its built-in shape is drawn instead");
        }
        return nullptr;
    }
    return &e.asset;
}

void ModelCache::Clear() {
    TheCache().entries.clear();
}

void ModelCache::SetRecording(bool recording) {
    TheCache().recording = recording;
}

bool ModelCache::Recording() {
    return TheCache().recording;
}

ModelAsset& ModelCache::Record(const std::string& name) {
    auto [it, fresh] = TheCache().recorded.try_emplace(name);
    if (fresh)
        it->second.name = name;
    return it->second;
}

std::vector<const ModelAsset*> ModelCache::Recorded() {
    std::vector<const ModelAsset*> out;
    for (const auto& [name, asset] : TheCache().recorded)
        out.push_back(&asset);
    return out;
}

}  // namespace kestrel
