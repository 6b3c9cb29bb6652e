// Exports the model kit's models as glTF binaries into data/models (or the folder given): the
// scenery (conifers, broadleaf trees, rocks), the five player trucks with their trailers, the
// excavator, the rock breaker, the bulldozer, the traffic cars, the city's three building types
// and the family's two figures, each a file of named part groups (the rig builders' frames: the
// truck, the trailer, a wheel, the arm with its boom, stick and bucket joints, the blade...; a
// building's walls, ground floor, storey and roof modules; a figure with its limbs). Every scene of the game is built with the kit while
// the model cache records what each group's builder made; then the records are written out. The files are committed;
// neither building nor playing the game runs this.
//
//     kestrel_export_models [folder]

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/render/model_asset.h"
#include "engine/render/model_cache.h"
#include "engine/store/player_prefs.h"
#include "engine/core/scene_manager.h"
#include "scenes/builders/models.h"
#include "scenes/scenes.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/rewind/time_rewind.h"

namespace {

/// Past the last build index of the game.
constexpr int kBuildIndexLimit = 64;

using namespace kestrel;

bool Save(const ModelAsset& asset, const std::filesystem::path& folder) {
    const std::string path = (folder / (asset.name + ".glb")).string();
    std::string error;
    if (!SaveModel(asset, path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s: %zu part groups, %zu nodes, %zu materials\n", path.c_str(),
                asset.roots.size(), asset.nodes.size(), asset.materials.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/models";
    std::filesystem::create_directories(folder);
    Debug::SetEcho(false);
    InstallFakePlatform();
    PlayerPrefs::OpenInMemory();
    ModelCache::SetRecording(true);
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    auto physics = PhysicsWorld::Install(*world);
    bool ok = true;
    // The scenery: one vertex-coloured mesh each.
    auto scenery = [&](const std::string& name, const char* mesh) {
        GameObject* root = scenes::models::Pivot(*world, name, nullptr, Vector3::zero());
        scenes::models::Part(*world, "Look", root->transform(), mesh, Vector3::zero(),
                             Vector3::one(), scenes::models::VertexColourMaterial());
        ok = Save(ModelFromObject(*root, name), folder) && ok;
    };
    for (int v = 0; v < 3; ++v) {
        scenery("conifer_" + std::to_string(v), scenes::models::KitConifer(v));
        scenery("broadleaf_" + std::to_string(v), scenes::models::KitBroadleaf(v));
    }
    for (int v = 0; v < 4; ++v)
        scenery("rock_" + std::to_string(v), scenes::models::KitRockMesh(v));

    // The rigs as every scene of the game builds them, with the kit: their part groups are
    // recorded as they are made (each group once, from the first scene that builds it).
    Ads::InstallStandIn();
    auto ads = AdServicePump::Install(*world);
    auto rewind = TimeRewind::Install(*world);
    RegisterAllScenes();
    for (int buildIndex = 1; buildIndex < kBuildIndexLimit;
         ++buildIndex) {
        if (!SceneManager::IsRegistered(buildIndex))
            continue;
        SceneManager::LoadScene(buildIndex);
        world->Frame(1.0f / 60.0f);
    }
    for (const ModelAsset* asset : ModelCache::Recorded())
        ok = Save(*asset, folder) && ok;
    world->Clear();
    rewind.reset();
    physics.reset();
    ads.reset();
    return ok ? 0 : 1;
}
