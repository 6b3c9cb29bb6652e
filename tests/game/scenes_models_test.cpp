// The game's models as data: every scene built from the .glb files under data/models holds the
// same objects as the model kit builds them (names, poses, visibility, meshes, materials), so an
// export that no longer matches the kit shows here; the files are really what is drawn; a
// missing data folder draws the kit's shapes and says so once.

#include <algorithm>
#include <cstdio>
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

/// How many mesh parts show a mesh read from a model file ("<file>/<mesh>").
int PartsFromFiles(const World& world) {
    int n = 0;
    for (const GameObject* go : world.AllObjects()) {
        if (const auto* filter = go->GetComponent<MeshFilter>())
            n += filter->meshName.find('/') != std::string::npos ? 1 : 0;
    }
    return n;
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
        const int fileParts = PartsFromFiles(world);
        ModelCache::SetRecording(true);
        PlayerPrefs::DeleteAll();
        Load(buildIndex);
        const std::vector<std::string> fromKit = Describe(world);
        EXPECT_EQ(PartsFromFiles(world), 0);
        ASSERT_EQ(fromFiles.size(), fromKit.size());
        for (std::size_t i = 0; i < fromFiles.size(); ++i)
            ASSERT_EQ(fromFiles[i], fromKit[i]);
        // The menu's showroom trucks and every mission's machines come from the files.
        EXPECT_GT(fileParts, 20);
    }
    EXPECT_GE(scenes, 20);
}

TEST_F(ModelsAsDataTest, AMissingDataFolderDrawsTheKitsShapesAndSaysSoOnce) {
    ModelCache::SetDirectory("/nonexistent/kestrel/models");
    Debug::ClearCaptured();
    world.BeginBuild();
    const scenes::TruckRig a = scenes::BuildTruckRig(world, 1, "A", {0, 0, 0}, 0.0f);
    scenes::BuildTruckRig(world, 2, "B", {10, 0, 0}, 0.0f);
    world.EndBuild();
    EXPECT_EQ(Debug::CountContaining("The game's models are missing"), 1u);
    const Transform* cab = FindNode(a.truck->transform(), "Cab");
    ASSERT_NE(cab, nullptr);
    EXPECT_EQ(cab->GetComponent<MeshFilter>()->meshName, "unit_box");
    EXPECT_EQ(PartsFromFiles(world), 0);
    // Back to the committed files: read once, shared by every rig built from them.
    ModelCache::SetDirectory({});
    const ModelAsset* first = ModelCache::Get("truck_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ModelCache::Get("truck_1"), first);
    world.BeginBuild();
    const scenes::TruckRig c = scenes::BuildTruckRig(world, 1, "C", {20, 0, 0}, 0.0f);
    const scenes::TruckRig d = scenes::BuildTruckRig(world, 1, "D", {30, 0, 0}, 0.0f);
    world.EndBuild();
    EXPECT_EQ(FindNode(c.truck->transform(), "Cab")->GetComponent<MeshFilter>()->meshName,
              "truck_1/unit_box");
    EXPECT_EQ(FindNode(c.truck->transform(), "Cab")->GetComponent<MeshFilter>()->mesh(),
              FindNode(d.truck->transform(), "Cab")->GetComponent<MeshFilter>()->mesh());
}

}  // namespace
}  // namespace kestrel::testing
