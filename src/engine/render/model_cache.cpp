#include "engine/render/model_cache.h"

#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

// The build names its source folder, so tests and a program run from the build tree find the
// committed models.
#ifndef KESTREL_SOURCE_DATA_DIR
#define KESTREL_SOURCE_DATA_DIR ""
#endif

namespace kestrel {

namespace {

/// A file as read: the asset and its meshes (not yet in the library), or why it failed.
struct Read {
    bool ok = false;
    ModelAsset asset;
    std::vector<Mesh> meshes;
    std::string error;
};

struct Entry {
    bool loaded = false;
    ModelAsset asset;
    /// MeshLibrary::Generation() when its meshes went into the library.
    int generation = 0;
};

struct Cache {
    std::filesystem::path directory;
    std::map<std::string, Entry, std::less<>> entries;
    /// Files being read ahead on a thread of their own (Preload), by name.
    std::future<std::map<std::string, Read>> ahead;
    std::map<std::string, Read> readAhead;
    bool recording = false;
    std::map<std::string, ModelAsset, std::less<>> recorded;
    /// The folder whose absence was reported (once for all its models).
    std::filesystem::path reportedMissing;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

Read ReadFile(const std::filesystem::path& path) {
    Read r;
    r.ok = ReadModel(path.string(), r.asset, r.meshes, &r.error);
    return r;
}

/// Waits for the files read ahead, if any are on their way.
void TakeReadAhead(Cache& c) {
    if (!c.ahead.valid())
        return;
    std::map<std::string, Read> read = c.ahead.get();
    for (auto& [name, r] : read)
        c.readAhead.insert_or_assign(name, std::move(r));
}

}  // namespace

void ModelCache::SetDirectory(const std::filesystem::path& directory) {
    Cache& c = TheCache();
    if (c.directory == directory)
        return;
    TakeReadAhead(c);
    c.readAhead.clear();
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

void ModelCache::Preload() {
    Cache& c = TheCache();
    if (c.recording || c.ahead.valid())
        return;
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Directory(), ec)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".glb" && !c.entries.count(name))
            files.emplace_back(name, entry.path());
    }
    if (files.empty())
        return;
    c.ahead = std::async(std::launch::async, [files = std::move(files)] {
        std::map<std::string, Read> read;
        for (const auto& [name, path] : files)
            read.emplace(name, ReadFile(path));
        return read;
    });
}

const ModelAsset* ModelCache::Get(const std::string& name) {
    Cache& c = TheCache();
    if (c.recording)
        return nullptr;
    auto it = c.entries.find(name);
    if (it != c.entries.end() &&
        (!it->second.loaded || it->second.generation == MeshLibrary::Generation()))
        return it->second.loaded ? &it->second.asset : nullptr;
    const std::filesystem::path folder = Directory();
    const std::filesystem::path path = folder / (name + ".glb");
    TakeReadAhead(c);
    Read r;
    if (auto ahead = c.readAhead.find(name); ahead != c.readAhead.end()) {
        r = std::move(ahead->second);
        c.readAhead.erase(ahead);
    } else if (!folder.empty()) {
        r = ReadFile(path);
    }
    Entry& e = c.entries[name];
    e.loaded = r.ok;
    if (!e.loaded) {
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
            const std::filesystem::path shown = folder.empty() ? "(none)" : folder;
            if (c.reportedMissing != shown) {
                c.reportedMissing = shown;
                Debug::LogError("The game's models are missing (no folder " + shown.string() +
                                "): the built-in shapes are drawn instead");
            }
        } else {
            Debug::LogError("Cannot read model \"" + name + "\" (" + r.error +
                            "): its built-in shape is drawn instead");
        }
        return nullptr;
    }
    for (Mesh& mesh : r.meshes) {
        std::string meshName = mesh.name;
        MeshLibrary::Add(std::move(meshName), std::move(mesh));
    }
    e.asset = std::move(r.asset);
    e.generation = MeshLibrary::Generation();
    return &e.asset;
}

void ModelCache::Clear() {
    Cache& c = TheCache();
    TakeReadAhead(c);
    c.readAhead.clear();
    c.entries.clear();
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
