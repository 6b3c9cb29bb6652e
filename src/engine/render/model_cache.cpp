#include "engine/render/model_cache.h"

#include <cmath>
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

bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f;
}
bool Near(Vector2 a, Vector2 b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}
bool Near(Vector3 a, Vector3 b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
bool Near(Vector4 a, Vector4 b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}
bool Near(Color a, Color b) {
    return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a);
}
template <class T>
bool NearAll(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!Near(a[i], b[i]))
            return false;
    }
    return true;
}

/// The same shape (a file's copy of a model kit mesh: equal up to the file's rounding).
bool SameMesh(const Mesh& a, const Mesh& b) {
    if (a.triangles != b.triangles || a.subMeshCount() != b.subMeshCount())
        return false;
    for (int i = 0; i < a.subMeshCount(); ++i) {
        if (a.GetSubMesh(i).indexStart != b.GetSubMesh(i).indexStart ||
            a.GetSubMesh(i).indexCount != b.GetSubMesh(i).indexCount)
            return false;
    }
    return NearAll(a.vertices, b.vertices) && NearAll(a.normals, b.normals) &&
           NearAll(a.uv, b.uv) && NearAll(a.colors, b.colors) && NearAll(a.weights, b.weights);
}

/// Puts the file's meshes into the library and the asset's nodes onto them. A mesh keeps its
/// own name ("unit_box", "model_conifer_0") when the library has none of that name or holds
/// the same shape under it, so every model and the kit share one copy (and one upload); else
/// it goes in as "<asset>/<mesh>".
void AddMeshes(ModelAsset& asset, std::vector<Mesh>& meshes) {
    std::map<std::string, std::string> renamed;
    const std::string prefix = asset.name + "/";
    for (Mesh& mesh : meshes) {
        std::string name = mesh.name;
        const std::string own =
            name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
        const Mesh* there = own.empty() ? nullptr : MeshLibrary::Find(own);
        if (!own.empty() && (!there || SameMesh(*there, mesh))) {
            renamed[name] = own;
            if (there)
                continue;
            name = own;
            mesh.name = own;
        }
        MeshLibrary::Add(std::move(name), std::move(mesh));
    }
    for (ModelNode& node : asset.nodes) {
        if (auto it = renamed.find(node.mesh); it != renamed.end())
            node.mesh = it->second;
    }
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
    AddMeshes(r.asset, r.meshes);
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
