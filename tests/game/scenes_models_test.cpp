// The game's models as data: every scene built from the .glb files under data/models holds the
// same objects as the model kit builds them (names, poses, visibility, meshes, materials), so an
// export that no longer matches the kit shows here; a rig, a city building and a family figure
// are built from what their files say; a missing data folder draws the kit's shapes and says so
// once.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/model_cache.h"
#include "engine/render/renderer.h"
#include "scenes/builders/city.h"
#include "scenes/builders/family.h"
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

/// A copy of the committed models in a folder of its own, with model `file` changed by `edit`
/// (which gives how many nodes it changed).
std::filesystem::path EditedModels(const std::string& file,
                                   const std::function<int(ModelAsset&)>& edit) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrel_models_as_data_" + file);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(ModelCache::SourceDirectory()))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    const std::string path = (folder / (file + ".glb")).string();
    ModelAsset asset;
    std::string error;
    EXPECT_TRUE(LoadModel(path, asset, &error)) << error;
    EXPECT_GT(edit(asset), 0) << file;
    EXPECT_TRUE(SaveModel(asset, path, &error)) << error;
    return folder;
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
    const std::filesystem::path folder = EditedModels("truck_3", [](ModelAsset& truck) {
        int renamed = 0;
        for (ModelNode& node : truck.nodes) {
            if (node.name == "Cab") {
                node.name = "CabFromFile";
                node.scale = node.scale * 1.5f;
                ++renamed;
            }
        }
        EXPECT_EQ(renamed, 1);
        return renamed;
    });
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

TEST_F(ModelsAsDataTest, ACityBuildingIsItsTypesFileStretchedToItsPlot) {
    // A copy of the models in which the flats' door is twice as wide and named otherwise.
    const std::filesystem::path folder = EditedModels("building_flats", [](ModelAsset& flats) {
        int changed = 0;
        for (ModelNode& node : flats.nodes) {
            if (node.name == "Door") {
                node.name = "DoorFromFile";
                node.scale.x *= 2.0f;
                ++changed;
            }
        }
        return changed;
    });
    ModelCache::SetDirectory(folder);
    const scenes::city::Layout layout;
    world.BeginBuild();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            scenes::city::BuildBlock(world, layout, i, j);
    }
    world.EndBuild();
    // The door the model kit draws for a footprint of 23 m: 2 m wide.
    constexpr float kDoorPerMetre = 2.0f / 23.0f;
    int flats = 0, others = 0;
    for (GameObject* building : world.Roots()) {
        if (building->name.rfind("Building", 0) != 0)
            continue;
        SCOPED_TRACE(building->name);
        Transform* t = building->transform();
        const Vector3 size = building->GetComponent<BoxCollider>()->size;
        // The walls fill the solid box; the roof sits on its top.
        const Transform* walls = FindNode(t, "Walls");
        ASSERT_NE(walls, nullptr);
        EXPECT_NEAR(walls->localScale().x, size.x, 1e-3f);
        EXPECT_NEAR(walls->localScale().y, size.y, 1e-3f);
        EXPECT_NEAR(walls->localScale().z, size.z, 1e-3f);
        const Transform* roof = FindNode(t, "Roof");
        ASSERT_NE(roof, nullptr);
        EXPECT_NEAR(roof->position().y, t->position().y + size.y * 0.5f, 1e-3f);
        // A storey of windows for every 3.5 m above the ground floor, the ground floor's own.
        int windows = 0;
        for (const Transform* child : t->children())
            windows += child->gameObject()->name == "Windows" ? 1 : 0;
        EXPECT_EQ(windows, 1 + static_cast<int>((size.y - 4.0f - 1.2f) / 3.5f));
        // The door, as the type's file has it, faces one of the two streets at the plot's
        // corner of the block.
        const Transform* wide = FindNode(t, "DoorFromFile");
        const Transform* door = wide ? wide : FindNode(t, "Door");
        ASSERT_NE(door, nullptr);
        ++(wide ? flats : others);
        EXPECT_NEAR(door->localScale().x, (wide ? 2.0f : 1.0f) * kDoorPerMetre * size.x, 1e-3f);
        const float period = layout.block + layout.road;
        const bool east = std::fmod(t->position().x - layout.West(0), period) > layout.block * 0.5f;
        const bool north =
            std::fmod(t->position().z - layout.South(0), period) > layout.block * 0.5f;
        const Vector3 out = door->position() - t->position();
        if (std::fabs(out.x) > std::fabs(out.z))
            EXPECT_EQ(out.x > 0.0f, east);
        else
            EXPECT_EQ(out.z > 0.0f, north);
    }
    EXPECT_GT(flats, 0);
    EXPECT_GT(others, 0);
    std::filesystem::remove_all(folder);
}

TEST_F(ModelsAsDataTest, AFamilyFigureIsItsFileAndTheClipsMoveItsNamedLimbs) {
    // A copy of the models in which the boy's hips are 0.1 m higher.
    const std::filesystem::path folder = EditedModels("family_boy", [](ModelAsset& boy) {
        int moved = 0;
        for (ModelNode& node : boy.nodes) {
            if (node.name == "LegL" || node.name == "LegR") {
                node.position.y += 0.1f;
                ++moved;
            }
        }
        return moved;
    });
    ModelCache::SetDirectory(folder);
    world.BeginBuild();
    GameObject* standing = scenes::BuildFamilyFigure(world, "Standing", scenes::FamilyMember::Boy,
                                                     nullptr, {0, 0, 0}, 0.0f);
    GameObject* seated = scenes::BuildFamilyFigure(world, "Seated", scenes::FamilyMember::Boy,
                                                   nullptr, {5, 0, 0}, 0.0f, true);
    world.EndBuild();
    // The kit's boy has his hips 0.55 m up; seated on the ground point, the file's 0.65 m.
    const float hip = FindNode(standing->transform(), "LegL")->localPosition().y;
    EXPECT_NEAR(hip, 0.65f, 1e-4f);
    EXPECT_NEAR(FindNode(seated->transform(), "Figure")->localPosition().y, -hip, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(FindNode(seated->transform(), "LegR")->localRotation(),
                                  Quaternion::Euler(-90.0f, 0.0f, 0.0f)),
                0.0f, 0.1f);
    // The clips find the file's limbs: waving lifts the arms over the head, running swings
    // the legs and bounces the figure.
    const AnimationClip* wave = AnimationClipLibrary::Find("FamilyWave");
    const AnimationClip* run = AnimationClipLibrary::Find("FamilyRun");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(run, nullptr);
    wave->sample(*standing, 0.0f);
    EXPECT_GT(Quaternion::Angle(FindNode(standing->transform(), "ArmR")->localRotation(),
                                Quaternion::identity()),
              120.0f);
    run->sample(*standing, 0.15f);
    EXPECT_GT(Quaternion::Angle(FindNode(standing->transform(), "LegL")->localRotation(),
                                Quaternion::identity()),
              30.0f);
    EXPECT_GT(FindNode(standing->transform(), "Figure")->localPosition().y, 0.04f);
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
