// Height look-ups over the fields a scene built: the highest live field of the world counts,
// fields of a scene that is gone do not, and a body of water's depth map is the depth over the
// floor those look-ups find at each texel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "scenes/builders/terrain.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

namespace terrain = scenes::terrain;

class TerrainFieldsTest : public ScenesFixture {
protected:
    /// A field `size` across from `origin`, rising along x by `rise` over its width.
    GameObject* Field(const std::string& name, Vector3 origin, float size, float rise) {
        terrain::FieldSpec spec;
        spec.name = name;
        spec.origin = origin;
        spec.size = {size, 10.0f, size};
        spec.resolution = 33;
        spec.height = [origin, size, rise](float x, float) {
            return origin.y + rise * (x - origin.x) / size;
        };
        return terrain::BuildField(world, spec);
    }

    /// The depth map's bytes as the water builder is meant to find them: 0.5 m above the
    /// surface (0) to 4 m below it (255), the floor read at each texel's centre.
    static std::uint8_t DepthByte(float surface, float floor) {
        return static_cast<std::uint8_t>(
            std::clamp((surface - floor + 0.5f) / 4.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

TEST_F(TerrainFieldsTest, HighestLiveFieldCountsAndGoneFieldsDoNot) {
    GameObject* low = Field("fields_test_low", {0.0f, 1.0f, 0.0f}, 20.0f, 0.0f);
    GameObject* high = Field("fields_test_high", {10.0f, 3.0f, 10.0f}, 20.0f, 2.0f);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    const struct {
        float x, z, expected;
    } cases[] = {
        {5.0f, 5.0f, 1.0f},     // the low field alone
        {15.0f, 15.0f, 3.5f},   // both: the higher one
        {25.0f, 25.0f, 4.5f},   // the high field alone
        {40.0f, 40.0f, -7.0f},  // neither: the fallback
    };
    for (const auto& c : cases)
        EXPECT_NEAR(terrain::FieldHeightAt(world, c.x, c.z, -7.0f), c.expected, 1e-3f) << c.x;

    Destroy(high);
    Step();
    EXPECT_NEAR(terrain::FieldHeightAt(world, 15.0f, 15.0f, -7.0f), 1.0f, 1e-3f);
    EXPECT_EQ(terrain::FieldHeightAt(world, 25.0f, 25.0f, -7.0f), -7.0f);

    // A scene load removes the field with everything else; a field rebuilt under the same
    // name (its heights kept from the first build) counts again.
    Load(1);
    EXPECT_EQ(terrain::FieldHeightAt(world, 5.0f, 5.0f, -7.0f), -7.0f);
    Field("fields_test_low", {0.0f, 1.0f, 0.0f}, 20.0f, 0.0f);
    EXPECT_NEAR(terrain::FieldHeightAt(world, 5.0f, 5.0f, -7.0f), 1.0f, 1e-3f);
}

TEST_F(TerrainFieldsTest, DepthMapIsTheDepthOverTheFloorAtEveryTexel) {
    Field("fields_test_bed_a", {-30.0f, -6.0f, -30.0f}, 40.0f, 5.0f);
    Field("fields_test_bed_b", {-5.0f, -4.0f, -10.0f}, 30.0f, -3.0f);
    struct Case {
        const char* what;
        terrain::WaterSpec spec;
    };
    terrain::WaterSpec overFields;
    overFields.name = "FieldsTestPond";
    overFields.center = {0.0f, -2.0f, 0.0f};
    // Past both fields on the far side: there the floor is `depth` below the surface.
    overFields.size = {70.0f, 50.5f};
    overFields.depth = 2.5f;
    terrain::WaterSpec ownFloor;
    ownFloor.name = "FieldsTestBasin";
    ownFloor.center = {3.0f, -1.0f, 4.0f};
    ownFloor.size = {12.0f, 9.0f};
    ownFloor.floor = [](float x, float z) { return -1.0f - 0.1f * x * x - 0.05f * z; };
    const Case cases[] = {{"the fields under the surface", overFields},
                          {"a floor function of its own", ownFloor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const terrain::WaterSpec& spec = c.spec;
        GameObject* water = terrain::BuildWater(world, spec);
        const Texture2D* depth = TextureLibrary::Find(
            water->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture);
        ASSERT_NE(depth, nullptr);
        int mismatches = 0;
        for (int y = 0; y < depth->height; ++y) {
            for (int x = 0; x < depth->width; ++x) {
                const float wx = spec.center.x + spec.size.x * ((x + 0.5f) / depth->width - 0.5f);
                const float wz = spec.center.z + spec.size.y * ((y + 0.5f) / depth->height - 0.5f);
                const float floor =
                    spec.floor ? spec.floor(wx, wz)
                               : terrain::FieldHeightAt(world, wx, wz, spec.center.y - spec.depth);
                const Color32 got = depth->GetPixel(x, y);
                const std::uint8_t want = DepthByte(spec.center.y, floor);
                if (got.r != want || got.g != want || got.b != want || got.a != 255)
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace
}  // namespace kestrel::testing
