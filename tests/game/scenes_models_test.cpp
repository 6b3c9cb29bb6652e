// The game's models as data: every scene built from the .glb files under data/models holds the
// same objects as the model kit builds them (names, poses, visibility, meshes, materials), so an
// export that no longer matches the kit shows here; a rig is built from what its file says; a
// missing data folder draws the kit's shapes and says so once.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/model_cache.h"
#include "engine/render/renderer.h"
#include "scenes/builders/truck.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

/// Past the last build index of the game.
constexpr int kBuildIndexLimit = 64;

/// One line per object of the scene, depth first: its path, visibility, local pose and, for a
/// mesh part, the mesh's size and bounds and the materials it is drawn with.
std::vector<std::string> Describe(const World& world) {
    std::vector<std::string> lines;
    auto visit = [&](auto&& self, const GameObject& go, const std::string& path) -> void {
        const Transform* t = go.transform();
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion q = t->localRotation();
        char pose[200];
        std::snprintf(pose, sizeof pose, "%.5f %.5f %.5f | %.5f %.5f %.5f %.5f | %.5f %.5f %.5f",
                      p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z);
        std::ostringstream line;
        line << path << (go.activeSelf() ? " on " : " off ") << pose;
        if (const auto* filter = go.GetComponent<MeshFilter>()) {
            const Mesh* mesh = filter->mesh();
            line << " mesh " << (mesh ? mesh->vertices.size() : 0) << " "
                 << (mesh ? mesh->triangles.size() : 0);
            if (mesh) {
                char bounds[120];
                std::snprintf(bounds, sizeof bounds, " %.4f %.4f %.4f", mesh->bounds.size().x,
                              mesh->bounds.size().y, mesh->bounds.size().z);
                line << bounds;
            }
        }
        if (const auto* renderer = go.GetComponent<MeshRenderer>()) {
            for (const Material* m : renderer->sharedMaterials())
                line << " [" << (m ? m->name : "none") << "]";
        }
        lines.push_back(line.str());
        for (const Transform* child : t->children())
            self(self, *child->gameObject(), path + "/" + child->gameObject()->name);
    };
    // Roots by name (what lives on from the scene before comes first or last), each root's
    // objects in their order.
    const std::vector<GameObject*> all = world.Roots();
    std::vector<const GameObject*> roots(all.begin(), all.end());
    std::stable_sort(roots.begin(), roots.end(),
                     [](const GameObject* a, const GameObject* b) { return a->name < b->name; });
    for (const GameObject* root : roots)
        visit(visit, *root, root->name);
    return lines;
}

class ModelsAsDataTest : public ScenesFixture {
protected:
    ~ModelsAsDataTest() override {
        ModelCache::SetRecording(false);
        ModelCache::SetDirectory({});
    }
};

TEST_F(ModelsAsDataTest, EveryBuiltSceneIsTheSameFromTheFilesAsFromTheKit) {
    int scenes = 0;
    for (int buildIndex = 1; buildIndex < kBuildIndexLimit; ++buildIndex) {
        if (!SceneManager::IsRegistered(buildIndex))
            continue;
        SCOPED_TRACE("build index " + std::to_string(buildIndex));
        ++scenes;
        // Each load from the same store, so the scenes differ only in where their models came
        // from.
        ModelCache::SetRecording(false);
        PlayerPrefs::DeleteAll();
        Load(buildIndex);
        const std::vector<std::string> fromFiles = Describe(world);
        ModelCache::SetRecording(true);
        PlayerPrefs::DeleteAll();
        Load(buildIndex);
        const std::vector<std::string> fromKit = Describe(world);
        ASSERT_EQ(fromFiles.size(), fromKit.size());
        for (std::size_t i = 0; i < fromFiles.size(); ++i)
            ASSERT_EQ(fromFiles[i], fromKit[i]);
    }
    EXPECT_GE(scenes, 20);
}

TEST_F(ModelsAsDataTest, TheRigsAreBuiltFromWhatTheFilesSay) {
    // A copy of the models in which truck 3's cab part has another name and size.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kestrel_models_as_data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(ModelCache::SourceDirectory()))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    ModelAsset truck;
    std::string error;
    ASSERT_TRUE(LoadModel((folder / "truck_3.glb").string(), truck, &error)) << error;
    int renamed = 0;
    for (ModelNode& node : truck.nodes) {
        if (node.name == "Cab") {
            node.name = "CabFromFile";
            node.scale = node.scale * 1.5f;
            ++renamed;
        }
    }
    ASSERT_EQ(renamed, 1);
    ASSERT_TRUE(SaveModel(truck, (folder / "truck_3.glb").string(), &error)) << error;

    ModelCache::SetDirectory(folder);
    world.BeginBuild();
    const scenes::TruckRig rig = scenes::BuildTruckRig(world, 3, "Rig", {0, 0, 0}, 0.0f);
    world.EndBuild();
    EXPECT_EQ(FindNode(rig.truck->transform(), "Cab"), nullptr);
    const Transform* cab = FindNode(rig.truck->transform(), "CabFromFile");
    ASSERT_NE(cab, nullptr);
    EXPECT_GT(cab->localScale().x, 2.3f * 1.12f * 1.4f);
    // The trailer still comes from the same file; its parts share the file's one box.
    const Transform* drawbar = FindNode(rig.trailer->transform(), "Drawbar");
    ASSERT_NE(drawbar, nullptr);
    EXPECT_EQ(cab->GetComponent<MeshFilter>()->mesh(), drawbar->GetComponent<MeshFilter>()->mesh());
    std::filesystem::remove_all(folder);
}

TEST_F(ModelsAsDataTest, AMissingDataFolderDrawsTheKitsShapesAndSaysSoOnce) {
    ModelCache::SetDirectory("/nonexistent/kestrel/models");
    Debug::ClearCaptured();
    world.BeginBuild();
    const scenes::TruckRig a = scenes::BuildTruckRig(world, 1, "A", {0, 0, 0}, 0.0f);
    scenes::BuildTruckRig(world, 2, "B", {10, 0, 0}, 0.0f);
    world.EndBuild();
    EXPECT_EQ(Debug::CountContaining("The game's models are missing"), 1u);
    EXPECT_NE(FindNode(a.truck->transform(), "Cab"), nullptr);
    // Back to the committed files: each read once and shared, its boxes the kit's one box.
    Debug::ClearCaptured();
    ModelCache::SetDirectory({});
    const ModelAsset* first = ModelCache::Get("truck_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ModelCache::Get("truck_1"), first);
    world.BeginBuild();
    const scenes::TruckRig c = scenes::BuildTruckRig(world, 1, "C", {20, 0, 0}, 0.0f);
    world.EndBuild();
    EXPECT_EQ(FindNode(c.truck->transform(), "Cab")->GetComponent<MeshFilter>()->mesh(),
              MeshLibrary::Find("unit_box"));
    EXPECT_EQ(Debug::CountContaining("model"), 0u);
}

}  // namespace
}  // namespace kestrel::testing
