// Height look-ups over the fields a scene built: the highest live field of the world counts,
// fields of a scene that is gone do not, and a body of water's depth map is the depth over the
// floor those look-ups find at each texel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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

// The line cells may leave a segment out of a cell only where it can never be the nearest: the
// first nearest segment over the cell's list is the first nearest over the whole line, at every
// point on a fine lattice over the grid and beyond its edges.
TEST(TerrainLineCellsTest, CellsKeepTheNearestSegmentEverywhere) {
    struct Case {
        const char* name;
        std::vector<Vector2> line;
        float cell;
    };
    const Case cases[] = {
        {"switchbacks",
         {{-70, -20},
          {-70, 0},
          {50, 14},
          {64, 20},
          {70, 31},
          {62, 42},
          {-50, 52},
          {-64, 58},
          {-70, 69},
          {-62, 80},
          {60, 84},
          {80, 86},
          {90, 96}},
         8.0f},
        {"zero-length segment", {{0, -30}, {0, 45}, {0, 45}, {-14, 80}, {-18, 110}}, 8.0f},
        {"short segments in a tight bend",
         {{0, 0}, {3, 1}, {5, 4}, {5, 8}, {2, 10}, {-1, 9}},
         5.0f},
    };
    const auto distance = [](const std::vector<Vector2>& line, std::size_t i, Vector2 p) {
        const Vector2 a = line[i], ab = line[i + 1] - a;
        const float len2 = Vector2::Dot(ab, ab);
        const float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
        return Vector2::Distance(p, a + ab * t);
    };
    for (const Case& c : cases) {
        const Vector2 min{-100.0f, -50.0f}, max{110.0f, 130.0f};
        const terrain::LineCells cells(c.line, min, max, c.cell);
        for (float z = min.y - 10.0f; z <= max.y + 10.0f; z += 0.37f) {
            for (float x = min.x - 10.0f; x <= max.x + 10.0f; x += 0.37f) {
                std::size_t all = 0, kept = 0;
                float bestAll = 1e9f, bestKept = 1e9f;
                for (std::size_t i = 0; i + 1 < c.line.size(); ++i) {
                    const float d = distance(c.line, i, {x, z});
                    if (d < bestAll) {
                        bestAll = d;
                        all = i;
                    }
                }
                const auto* near = cells.Near(x, z);
                if (!near)
                    continue;
                for (const std::uint16_t i : *near) {
                    const float d = distance(c.line, i, {x, z});
                    if (d < bestKept) {
                        bestKept = d;
                        kept = i;
                    }
                }
                ASSERT_EQ(kept, all) << c.name << " at " << x << ", " << z;
                ASSERT_EQ(bestKept, bestAll) << c.name << " at " << x << ", " << z;
            }
        }
    }
}

}  // namespace
}  // namespace kestrel::testing
