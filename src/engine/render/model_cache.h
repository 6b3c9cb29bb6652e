#pragma once
/// The game's models as data: the .glb files under the data folder's models/, each read and
/// parsed once per process and shared by every object built from it (its meshes are in the
/// MeshLibrary once: under their own names when the library has none of those names or the
/// same shapes under them, as the model kit's unit meshes, else as "<file>/<mesh>").
///
///     if (const ModelAsset* truck = ModelCache::Get("truck_0"))
///         InstantiateChildren(world, *truck, FindRoot(*truck, "Truck"), body);
///
/// The folder is the one the program sets (the installed game's data), else the checkout's
/// data/models the build was made from. A file that cannot be read is reported once, with the
/// folder looked in; Get then gives nullptr and the callers build the model kit's own shapes.
///
/// While recording (the model exporter) nothing is read: Get gives nullptr, so the kit builds
/// each model, and the scene builders hand what they built to Record.

#include <filesystem>
#include <string>

#include "engine/render/model_asset.h"

namespace kestrel {

class ModelCache {
public:
    /// Where the .glb files are read from; an empty path brings back the default.
    static void SetDirectory(const std::filesystem::path& directory);
    static std::filesystem::path Directory();
    /// The checkout's data/models the build was made from (empty when the build did not say).
    static std::filesystem::path SourceDirectory();

    /// The asset of `<Directory()>/<name>.glb`, nullptr when it cannot be had.
    static const ModelAsset* Get(const std::string& name);

    /// Starts reading every .glb of Directory() on a thread of its own (the game does while
    /// its splash shows), so the scenes' first loads find them parsed; Get takes them over.
    static void Preload();

    /// Forgets every file read (and every failure reported), so they are read again.
    static void Clear();

    /// Recording for the exporter: nothing is read while it is on.
    static void SetRecording(bool recording);
    static bool Recording();
    /// The asset `name` being recorded (created empty, named `name`, the first time).
    static ModelAsset& Record(const std::string& name);
    /// Every recorded asset, by name.
    static std::vector<const ModelAsset*> Recorded();
};

}  // namespace kestrel
