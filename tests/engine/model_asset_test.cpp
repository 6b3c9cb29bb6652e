// Models as glTF: an object tree written out and read back keeps its names, poses, meshes and
// materials (the z mirror between the two frames undone, faces still facing out); the
// committed models under data/models load and hold the named parts the builders look for;
// broken files are refused with a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_asset.h"
#include "engine/render/renderer.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

class ModelAssetTest : public EngineFixture {
protected:
    std::filesystem::path Temp(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "kestrel_model_test";
        std::filesystem::create_directories(dir);
        return dir / name;
    }

    /// A root with a body and, below it, a turned arm carrying two materials.
    GameObject* BuildRig() {
        MeshLibrary::GetOrCreate("model_test_box", [] { return MeshBuilder::Box({2, 1, 4}); });
        MeshLibrary::GetOrCreate("model_test_arm", [] {
            Mesh m = MeshBuilder::Cylinder(0.2f, 3.0f, 8);
            m.Append(MeshBuilder::Box({0.6f, 0.6f, 0.6f}), {0, 1.8f, 0});
            m.name = "model_test_arm";
            return m;
        });
        Material* paint = MaterialLibrary::GetOrCreate(
            "model_test_paint", [] { return Material("model_test_paint", ShaderKind::Lit); });
        paint->color = Color(0.9f, 0.7f, 0.1f, 1.0f);
        paint->smoothness = 0.45f;
        Material* steel = MaterialLibrary::GetOrCreate(
            "model_test_steel", [] { return Material("model_test_steel", ShaderKind::Lit); });
        steel->color = Color(0.6f, 0.6f, 0.65f, 1.0f);
        GameObject* root = Create("Rig");
        GameObject* body = Create("Body", root);
        body->transform()->SetLocalPosition({0, 1, 0.5f});
        body->AddComponent<MeshFilter>("model_test_box");
        body->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
        GameObject* arm = Create("Boom", body);
        arm->transform()->SetLocalPosition({0.3f, 0.8f, 1.5f});
        arm->transform()->SetLocalEulerAngles({-30.0f, 20.0f, 5.0f});
        arm->transform()->SetLocalScale({1, 1.5f, 1});
        arm->AddComponent<MeshFilter>("model_test_arm");
        arm->AddComponent<MeshRenderer>()->SetSharedMaterials({paint, steel});
        Create("Hitch", arm)->transform()->SetLocalPosition({0, 3, -0.4f});
        return root;
    }
};

TEST_F(ModelAssetTest, AWrittenTreeReadsBackWithItsNamesPosesMeshesAndMaterials) {
    GameObject* rig = BuildRig();
    const std::string path = Temp("rig.glb").string();
    std::string error;
    ASSERT_TRUE(SaveModel(ModelFromObject(*rig, "rig"), path, &error)) << error;

    ModelAsset loaded;
    ASSERT_TRUE(LoadModel(path, loaded, &error)) << error;
    EXPECT_EQ(loaded.name, "rig");
    ASSERT_EQ(loaded.nodes.size(), 4u);
    ASSERT_EQ(loaded.materials.size(), 2u);
    GameObject* copy = InstantiateModel(world, loaded);
    ASSERT_NE(copy, nullptr);

    // Every node by name, in the same world pose (the copy's root stands where the rig does).
    for (const char* name : {"Body", "Boom", "Hitch"}) {
        SCOPED_TRACE(name);
        Transform* a = FindNode(rig->transform(), name);
        Transform* b = FindNode(copy->transform(), name);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(Vector3::Distance(a->position(), b->position()), 1e-4f);
        EXPECT_GT(Quaternion::Dot(a->rotation(), b->rotation()), 0.9999f);
    }
    EXPECT_EQ(FindNode(copy->transform(), "Stick"), nullptr);

    // The arm's mesh: the same points, two submeshes, faces wound as before (outward normals).
    const Mesh* original = MeshLibrary::Find("model_test_arm");
    const Mesh* read = FindNode(copy->transform(), "Boom")->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->vertices.size(), original->vertices.size());
    ASSERT_EQ(read->subMeshCount(), 2);
    for (std::size_t i = 0; i < read->vertices.size(); i += 7) {
        EXPECT_LT(Vector3::Distance(read->vertices[i], original->vertices[i]), 1e-5f) << i;
        EXPECT_GT(Vector3::Dot(read->normals[i], original->normals[i]), 0.999f) << i;
    }
    Mesh rewound = *read;
    rewound.RecalculateNormals();
    EXPECT_GT(Vector3::Dot(rewound.normals[0], original->normals[0]), 0.9f);

    // Materials per submesh, with colour and gloss.
    auto* renderer = FindNode(copy->transform(), "Boom")->GetComponent<MeshRenderer>();
    const std::vector<Material*> slots = renderer->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->name, "rig/model_test_paint");
    EXPECT_NEAR(slots[0]->color.r, 0.9f, 1e-5f);
    EXPECT_NEAR(slots[0]->smoothness, 0.45f, 1e-5f);
    EXPECT_EQ(slots[1]->name, "rig/model_test_steel");
    EXPECT_EQ(FindNode(copy->transform(), "Hitch")->GetComponent<MeshFilter>(), nullptr);
}

TEST_F(ModelAssetTest, TheCommittedModelsLoadWithTheirNamedParts) {
    const std::filesystem::path models = std::filesystem::path(KESTREL_SOURCE_DIR) / "data/models";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        if (entry.path().extension() != ".glb")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        ModelAsset asset;
        std::string error;
        ASSERT_TRUE(LoadModel(entry.path().string(), asset, &error)) << error;
        GameObject* go = InstantiateModel(world, asset);
        if (asset.name.rfind("truck_", 0) == 0) {
            for (const char* part : {"Truck", "Trailer", "Cab", "Hitch", "Drawbar", "WheelL",
                                     "WheelR", "Windscreen", "MirrorL", "MirrorR"}) {
                EXPECT_NE(FindNode(go->transform(), part), nullptr) << part;
            }
        } else {
            EXPECT_NE(FindNode(go->transform(), "Look"), nullptr);
        }
    }
    EXPECT_GE(files, 15);
}

TEST_F(ModelAssetTest, BrokenFilesAreRefusedWithAReason) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not_json.gltf", "this is not glTF"},
        {"bad_child.gltf", R"({"asset":{"version":"2.0"},"nodes":[{"name":"a","children":[5]}]})"},
        {"no_positions.gltf",
         R"({"asset":{"version":"2.0"},"meshes":[{"name":"m","primitives":[{"attributes":{}}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = Temp(c.name);
        std::ofstream(path) << c.text;
        ModelAsset asset;
        asset.name = "untouched";
        std::string error;
        EXPECT_FALSE(LoadModel(path.string(), asset, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(asset.name, "untouched");
    }
    ModelAsset missing;
    std::string error;
    EXPECT_FALSE(LoadModel(Temp("absent.glb").string(), missing, &error));
    ModelAsset noMesh;
    noMesh.name = "x";
    noMesh.nodes.push_back(
        {"n", {}, Quaternion::identity(), Vector3::one(), "no_such_mesh", {}, {}});
    noMesh.roots = {0};
    EXPECT_FALSE(SaveModel(noMesh, Temp("x.glb").string(), &error));
    EXPECT_NE(error.find("no_such_mesh"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::testing
