// Exports the model kit's models as glTF binaries into data/models (or the folder given): the
// scenery (conifers, broadleaf trees, rocks) and the five player trucks with their trailers,
// each a hierarchy of named parts. The files are committed; neither building nor playing the
// game runs this.
//
//     kestrel_export_models [folder]

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/model_asset.h"
#include "scenes/builders/models.h"
#include "scenes/builders/truck.h"

namespace {

using namespace kestrel;

bool Save(const GameObject& root, const std::string& name, const std::filesystem::path& folder) {
    const ModelAsset asset = ModelFromObject(root, name);
    const std::string path = (folder / (name + ".glb")).string();
    std::string error;
    if (!SaveModel(asset, path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s: %zu nodes, %zu materials\n", path.c_str(), asset.nodes.size(),
                asset.materials.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/models";
    std::filesystem::create_directories(folder);
    Debug::SetEcho(false);
    World world;
    world.MakeCurrent();
    bool ok = true;
    auto scenery = [&](const std::string& name, const char* mesh) {
        GameObject* root = scenes::models::Pivot(world, name, nullptr, Vector3::zero());
        scenes::models::Part(world, "Look", root->transform(), mesh, Vector3::zero(),
                             Vector3::one(), scenes::models::VertexColourMaterial());
        ok = Save(*root, name, folder) && ok;
    };
    for (int v = 0; v < 3; ++v) {
        scenery("conifer_" + std::to_string(v), scenes::models::Conifer(v));
        scenery("broadleaf_" + std::to_string(v), scenes::models::Broadleaf(v));
    }
    for (int v = 0; v < 4; ++v)
        scenery("rock_" + std::to_string(v), scenes::models::RockMesh(v));
    for (int t = 0; t < scenes::kTruckCount; ++t) {
        const std::string name = "truck_" + std::to_string(t);
        GameObject* truck = scenes::BuildTruckDisplayModel(world, t, name, nullptr);
        ok = Save(*truck, name, folder) && ok;
    }
    world.Clear();
    return ok ? 0 : 1;
}
