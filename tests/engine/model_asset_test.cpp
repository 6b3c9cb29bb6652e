// Models as glTF: an object tree written out and read back keeps its names, poses, meshes and
// materials (the z mirror between the two frames undone, faces still facing out); the
// committed models under data/models load and hold the named parts the builders look for;
// broken files are refused with a reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_asset.h"
#include "engine/render/renderer.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

// Supplies a scratch folder for the files the tests write, and a small rig in which a lost scale,
// a swapped material slot or a wrongly mirrored angle changes something that can be measured.
class ModelAssetTest : public EngineFixture {
protected:
    // Creates the folder on each call, which does nothing if it already exists. The folder is
    // shared and nothing here empties it, so each test needs file names of its own, and absent.glb
    // must stay a name that no test writes.
    std::filesystem::path Temp(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "kestrel_model_test";
        std::filesystem::create_directories(dir);
        return dir / name;
    }

    /// A root with a body and, below it, a turned arm carrying two materials.
    GameObject* BuildRig() {
        MeshLibrary::GetOrCreate("model_test_box", [] { return MeshBuilder::Box({2, 1, 4}); });
        // The appended box becomes a second submesh beside the cylinder. The round trip relies on
        // this when it expects two submeshes and two material slots.
        MeshLibrary::GetOrCreate("model_test_arm", [] {
            Mesh m = MeshBuilder::Cylinder(0.2f, 3.0f, 8);
            m.Append(MeshBuilder::Box({0.6f, 0.6f, 0.6f}), {0, 1.8f, 0});
            m.name = "model_test_arm";
            return m;
        });
        Material* paint = MaterialLibrary::GetOrCreate(
            "model_test_paint", [] { return Material("model_test_paint", ShaderKind::Lit); });
        // Colour and gloss are set after the lookup, not inside the factory, so they hold even if
        // the library already had a material of this name.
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
        // Mirroring z reverses turns about x and y but leaves turns about z alone. With all three
        // angles set, a wrong sign on one of them gives another world rotation.
        arm->transform()->SetLocalEulerAngles({-30.0f, 20.0f, 5.0f});
        arm->transform()->SetLocalScale({1, 1.5f, 1});
        arm->AddComponent<MeshFilter>("model_test_arm");
        arm->AddComponent<MeshRenderer>()->SetSharedMaterials({paint, steel});
        // A bare frame with no mesh. It sits below the arm's y scale of 1.5, so its offset of 3
        // becomes 4.5 along the arm, and a scale lost in the file would show in its world
        // position.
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
    // The four nodes are Rig, Body, Boom and Hitch. Paint is used by both Body and Boom but must
    // be stored once, which leaves two materials.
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
        // The dot product is the cosine of half the angle between the poses, so 0.9999 allows
        // about 1.6 degrees. It also needs equal signs: a negated quaternion is the same rotation
        // but would fail here.
        EXPECT_GT(Quaternion::Dot(a->rotation(), b->rotation()), 0.9999f);
    }
    EXPECT_EQ(FindNode(copy->transform(), "Stick"), nullptr);

    // The arm's mesh: the same points, two submeshes, faces wound as before (outward normals).
    const Mesh* original = MeshLibrary::Find("model_test_arm");
    const Mesh* read = FindNode(copy->transform(), "Boom")->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->vertices.size(), original->vertices.size());
    ASSERT_EQ(read->subMeshCount(), 2);
    // Points are compared index by index, so the round trip must keep the vertex order as well as
    // the positions. Every seventh vertex is sampled.
    for (std::size_t i = 0; i < read->vertices.size(); i += 7) {
        EXPECT_LT(Vector3::Distance(read->vertices[i], original->vertices[i]), 1e-5f) << i;
        EXPECT_GT(Vector3::Dot(read->normals[i], original->normals[i]), 0.999f) << i;
    }
    // The stored normals could be right while the triangles are wound the wrong way. Recomputing
    // them on a copy derives them from the winding, so flipped faces would give a dot product near
    // -1.
    Mesh rewound = *read;
    rewound.RecalculateNormals();
    EXPECT_GT(Vector3::Dot(rewound.normals[0], original->normals[0]), 0.9f);

    // Materials per submesh, with colour and gloss.
    auto* renderer = FindNode(copy->transform(), "Boom")->GetComponent<MeshRenderer>();
    const std::vector<Material*> slots = renderer->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    // InstantiateModel puts the model's name before the material's, which keeps the copy's
    // materials apart from those the rig uses. InstantiateChildren, tested further down, looks
    // them up by the bare name instead.
    EXPECT_EQ(slots[0]->name, "rig/model_test_paint");
    EXPECT_NEAR(slots[0]->color.r, 0.9f, 1e-5f);
    EXPECT_NEAR(slots[0]->smoothness, 0.45f, 1e-5f);
    EXPECT_EQ(slots[1]->name, "rig/model_test_steel");
    EXPECT_EQ(FindNode(copy->transform(), "Hitch")->GetComponent<MeshFilter>(), nullptr);
}

TEST_F(ModelAssetTest, TheCommittedModelsLoadWithTheirNamedParts) {
    // Each file's part groups (the frames the builders put them on) and parts they look for.
    const struct {
        const char* prefix;
        // Root nodes the model must have or, for a kind with a single part, the model names that
        // are allowed.
        std::vector<const char*> groups;
        std::vector<const char*> parts;
    } kinds[] = {
        {"truck_",
         {"Truck", "Trailer", "WheelL", "WheelR", "TailLights"},
         {"Cab", "Hitch", "Drawbar", "Windscreen", "MirrorL", "MirrorR", "SandLoad", "Tyre"}},
        {"excavator", {"Look"}, {"Boom", "Stick", "Bucket", "BucketTool", "BucketSand", "Track"}},
        {"bulldozer",
         {"Hull", "TrackL", "TrackR", "LiftArm", "Blade"},
         {"Cab", "Plate", "VeryHalf", "StoneFull"}},
        {"rock_breaker", {"BreakerTool", "DrillBit"}, {"BreakerHousing", "Chisel"}},
        {"traffic_wheel", {"Wheel"}, {"Tyre", "Rim"}},
        {"traffic_", {"Body", "LftIndicator", "RhtIndicator"}, {"Cabin", "Windscreen"}},
        {"conifer_", {"conifer_0", "conifer_1", "conifer_2"}, {"Look"}},
        {"broadleaf_", {"broadleaf_0", "broadleaf_1", "broadleaf_2"}, {"Look"}},
        {"rock_", {"rock_0", "rock_1", "rock_2", "rock_3"}, {"Look"}},
        {"building_",
         {"Walls", "GroundFloor", "Storey", "Roof"},
         {"Walls", "Windows", "Door", "Roof"}},
        {"family_house", {"House"}, {"Roof", "Window", "Door", "Chimney", "Porch"}},
        {"family_", {"Look"}, {"Figure", "Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}},
    };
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
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // starts-with test.
            return asset.name.rfind(k.prefix, 0) == 0;
        });
        // This must stop the test, not just record a failure, because kind is dereferenced on the
        // next line.
        ASSERT_NE(kind, std::end(kinds)) << "a model no builder reads";
        const bool oneOf = kind->parts.size() == 1;  // the scenery: one group, the file's own
        if (oneOf) {
            // A model named conifer_3 would match the prefix conifer_ but is not in the list, so a
            // new variant has to be added to the table.
            EXPECT_NE(std::find(kind->groups.begin(), kind->groups.end(), asset.name),
                      kind->groups.end());
        } else {
            for (const char* group : kind->groups)
                EXPECT_GE(FindRoot(asset, group), 0) << group;
        }
        // Instances from earlier files stay in the world, but each search starts at this
        // instance's own root, so a part of another model cannot satisfy it.
        GameObject* go = InstantiateModel(world, asset);
        for (const char* part : kind->parts)
            EXPECT_NE(FindNode(go->transform(), part), nullptr) << part;
    }
    // Without a lower bound, a folder with no models would pass, since the loop would have checked
    // nothing.
    EXPECT_GE(files, 29);
}

TEST_F(ModelAssetTest, PartsSharingAMeshKeepTheirOwnMaterialsTexturesAndVisibility) {
    MeshLibrary::GetOrCreate("model_test_box", [] { return MeshBuilder::Box({1, 1, 1}); });
    // Name and shader count only when the material is first created, while the colour is set on
    // each call.
    auto material = [](const char* name, Color c, ShaderKind shader) {
        Material* m = MaterialLibrary::GetOrCreate(name, [&] { return Material(name, shader); });
        m->color = c;
        return m;
    };
    Material* paint = material("model_test_paint2", {0.9f, 0.2f, 0.1f, 1}, ShaderKind::Lit);
    Material* glass =
        material("model_test_glass2", {0.2f, 0.3f, 0.4f, 0.5f}, ShaderKind::Transparent);
    Material* treads = material("model_test_treads", {0.5f, 0.5f, 0.5f, 1}, ShaderKind::Lit);
    treads->mainTexture = "track_treads";
    treads->mainTextureScale = {1.0f, 6.0f};
    GameObject* root = Create("Group");
    // Paint appears at both ends, so the file has to cope with a repeated material as well as a
    // repeated mesh.
    Material* parts[] = {paint, glass, treads, paint};
    for (int i = 0; i < 4; ++i) {
        GameObject* part = Create("Part" + std::to_string(i), root);
        part->AddComponent<MeshFilter>("model_test_box");
        part->AddComponent<MeshRenderer>()->SetSharedMaterial(parts[i]);
    }
    FindNode(root->transform(), "Part1")->gameObject()->SetActive(false);
    const std::filesystem::path path = Temp("shared_mesh.glb");
    std::string error;
    ASSERT_TRUE(SaveModel(ModelFromObject(*root, "shared_mesh"), path.string(), &error)) << error;

    ModelAsset asset;
    ASSERT_TRUE(LoadModel(path.string(), asset, &error)) << error;
    // Into a parent of our own, materials by their names: these are the library's own.
    GameObject* parent = Create("Parent");
    // Only what lies below Group is created, directly under the given parent. That is why the
    // parent has four children and not a single Group.
    InstantiateChildren(world, asset, FindRoot(asset, "Group"), parent->transform());
    ASSERT_EQ(parent->transform()->childCount(), 4);
    const Mesh* shared = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* part =
            parent->transform()->children()[static_cast<std::size_t>(i)]->gameObject();
        EXPECT_EQ(part->name, "Part" + std::to_string(i));
        EXPECT_EQ(part->activeSelf(), i != 1);
        // Compares pointers: a new material with equal values would fail, because the name has to
        // lead back to the library's own object.
        EXPECT_EQ(part->GetComponent<MeshRenderer>()->sharedMaterial(), parts[i]);
        const Mesh* mesh = part->GetComponent<MeshFilter>()->mesh();
        ASSERT_NE(mesh, nullptr);
        if (shared) {
            EXPECT_EQ(mesh, shared) << "one mesh for the four parts";
        }
        shared = mesh;
    }
    // Materials missing from the library are made from the file: colour, texture, shader.
    for (ModelMaterial& m : asset.materials)
        m.name += "_fresh";
    GameObject* fresh = Create("Fresh");
    InstantiateChildren(world, asset, FindRoot(asset, "Group"), fresh->transform());
    // Children keep the order of the parts array, so index 2 is the treads and index 1, below, the
    // glass.
    const Material* t =
        fresh->transform()->children()[2]->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "model_test_treads_fresh");
    EXPECT_EQ(t->mainTexture, "track_treads");
    EXPECT_EQ(t->mainTextureScale, Vector2(1.0f, 6.0f));
    const Material* g =
        fresh->transform()->children()[1]->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(g->shader, ShaderKind::Transparent);
    EXPECT_FLOAT_EQ(g->color.a, 0.5f);
}

TEST_F(ModelAssetTest, BrokenFilesAreRefusedWithAReason) {
    // One case for each stage of reading: text that does not parse, a child index of 5 where only
    // node 0 exists, and a primitive without positions.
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
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadModel opens the file.
        std::ofstream(path) << c.text;
        ModelAsset asset;
        // A marker that shows whether a failed load leaves the caller's asset as it was.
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
    // The node refers to a mesh by a name the library does not hold. Saving must fail and give
    // that name in the reason, so that the culprit can be found.
    noMesh.nodes.push_back(
        {"n", {}, Quaternion::identity(), Vector3::one(), "no_such_mesh", {}, {}});
    noMesh.roots = {0};
    EXPECT_FALSE(SaveModel(noMesh, Temp("x.glb").string(), &error));
    EXPECT_NE(error.find("no_such_mesh"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::testing
