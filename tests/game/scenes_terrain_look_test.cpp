// The terrain builder's look data: the ground materials read from a field's colours and slopes,
// the heights water finds under it, and the depth map a body of water draws its depth colour
// and shore from.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "scenes/builders/terrain.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

using scenes::terrain::GroundMix;

TEST(GroundMixTest, MaterialsAreReadFromColourAndSlope) {
    const struct {
        const char* what;
        Color color;
        float slope;
        float dirt, rock, sand, asphalt;  // grass is the rest
    } cases[] = {
        {"green flat is grass", scenes::terrain::kGrassColor, 0.0f, 0, 0, 0, 0},
        {"brown flat is dirt", scenes::terrain::kDirtColor, 0.0f, 1, 0, 0, 0},
        {"dark grey flat is asphalt", scenes::terrain::kAsphaltColor, 0.0f, 0, 0, 0, 1},
        {"pale yellow flat is sand", scenes::terrain::kSandColor, 0.0f, 0, 0, 1, 0},
        {"green on a steep slope is rock", scenes::terrain::kGrassColor, 0.8f, 0, 1, 0, 0},
        {"brown on a steep slope is rock", scenes::terrain::kDirtColor, 0.7f, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GroundMix m = scenes::terrain::GroundMixOf(c.color, c.slope);
        EXPECT_NEAR(m.dirt, c.dirt, 0.05f);
        EXPECT_NEAR(m.rock, c.rock, 0.05f);
        EXPECT_NEAR(m.sand, c.sand, 0.05f);
        EXPECT_NEAR(m.asphalt, c.asphalt, 0.05f);
        EXPECT_LE(m.dirt + m.rock + m.sand + m.asphalt, 1.0001f);
    }
    // A mix's colour is its materials' colours in their shares.
    const Color half = scenes::terrain::GroundColorOf({0.5f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(half.r, (scenes::terrain::kGrassColor.r + scenes::terrain::kDirtColor.r) * 0.5f,
                1e-4f);
}

class TerrainLookTest : public ScenesFixture {
protected:
    /// A 40 m field falling from 0 at x = -20 to -4 at x = 20, built as scenes build theirs.
    void BuildSlope(const std::string& name) {
        scenes::terrain::FieldSpec spec;
        spec.name = name;
        spec.origin = {-20.0f, -5.0f, -20.0f};
        spec.size = {40.0f, 6.0f, 40.0f};
        spec.resolution = 41;
        spec.height = [](float x, float) { return -(x + 20.0f) * 0.1f; };
        spec.ground = [](Vector3 p, float) {
            GroundMix m;
            m.asphalt = p.z > 0.0f ? 1.0f : 0.0f;
            return m;
        };
        scenes::terrain::BuildField(world, spec);
    }
};

TEST_F(TerrainLookTest, FieldMeshCarriesTheGroundMaterialsAndColours) {
    BuildSlope("look_test_field");
    const Mesh* mesh = MeshLibrary::Find("look_test_field_surface");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->weights.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); i += 97) {
        const bool road = mesh->vertices[i].z - 20.0f > 0.0f;
        EXPECT_FLOAT_EQ(mesh->weights[i].w, road ? 1.0f : 0.0f) << i;
        // Without a colour function the colour is the materials' own.
        EXPECT_NEAR(mesh->colors[i].r,
                    road ? scenes::terrain::kAsphaltColor.r : scenes::terrain::kGrassColor.r,
                    1e-4f);
    }
    auto* terrain = GameObject::Find("look_test_field")->GetComponent<MeshRenderer>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->sharedMaterial()->shader, ShaderKind::Terrain);
}

TEST_F(TerrainLookTest, WaterFindsItsDepthFromTheFieldBelowAndFadesAtTheShore) {
    BuildSlope("look_test_shore");
    EXPECT_NEAR(scenes::terrain::FieldHeightAt(world, 10.0f, 0.0f, 99.0f), -3.0f, 0.05f);
    EXPECT_EQ(scenes::terrain::FieldHeightAt(world, 30.0f, 0.0f, 99.0f), 99.0f);  // off the field

    // Water at -1.5 m: dry ground at the left, the shore at x = -5, 2.5 m deep at the right.
    scenes::terrain::WaterSpec spec;
    spec.name = "LookTestLake";
    spec.center = {0.0f, -1.5f, 0.0f};
    spec.size = {40.0f, 40.0f};
    GameObject* water = scenes::terrain::BuildWater(world, spec);
    auto* renderer = water->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const Material* m = renderer->sharedMaterial();
    EXPECT_EQ(m->shader, ShaderKind::Water);
    const Texture2D* depth = TextureLibrary::Find(m->mainTexture);
    ASSERT_NE(depth, nullptr);
    // The map holds 0.5 m above the water (0) to 4 m below it (255).
    auto depthAt = [&](float x) {
        const int px = static_cast<int>((x + 20.0f) / 40.0f * static_cast<float>(depth->width));
        return static_cast<float>(depth->GetPixel(px, depth->height / 2).r) / 255.0f * 4.5f - 0.5f;
    };
    EXPECT_NEAR(depthAt(-18.0f), -0.5f, 0.05f);  // dry: clamped at the map's top
    EXPECT_NEAR(depthAt(-5.0f), 0.0f, 0.15f);    // the shore line
    EXPECT_NEAR(depthAt(15.0f), 2.0f, 0.15f);
    // The floor is kept per vertex too, for water that rises.
    const Mesh* mesh = water->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->weights.size(), mesh->vertices.size());
    EXPECT_FLOAT_EQ(mesh->weights.front().y, -1.5f);
    EXPECT_NEAR(mesh->weights.back().x, -4.0f, 0.05f);
}

}  // namespace
}  // namespace kestrel::testing
