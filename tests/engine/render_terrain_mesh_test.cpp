// The terrain surface mesh is built in one pass into arrays sized up front. It must stay the mesh
// of its plain definition, bit for bit: a grid of (res - 1)² cells lifted to the heights, normals
// from central differences (one-sided at the edges), two triangles a cell turned to face the way
// their vertex normals point. The definition is written out here the long way and compared.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace kestrel::testing {
namespace {

Mesh PlainTerrain(const MeshBuilder::Heightfield& field, float uvTiling) {
    const int res = std::max(field.resolution, 2);
    const int cells = res - 1;
    Mesh m;
    for (int iz = 0; iz < res; ++iz) {
        for (int ix = 0; ix < res; ++ix) {
            const float x =
                0.0f + field.size.x * static_cast<float>(ix) / static_cast<float>(cells);
            const float z =
                0.0f + field.size.z * static_cast<float>(iz) / static_cast<float>(cells);
            m.vertices.push_back({x, field.SampleHeight(ix, iz), z});
            m.uv.push_back({uvTiling * static_cast<float>(ix) / static_cast<float>(cells),
                            uvTiling * static_cast<float>(iz) / static_cast<float>(cells)});
            const float hx = field.SampleHeight(ix + 1, iz) - field.SampleHeight(ix - 1, iz);
            const float hz = field.SampleHeight(ix, iz + 1) - field.SampleHeight(ix, iz - 1);
            const float sx = (ix == 0 || ix == cells) ? 1.0f : 2.0f;
            const float sz = (iz == 0 || iz == cells) ? 1.0f : 2.0f;
            const float dx = field.size.x / static_cast<float>(cells);
            const float dz = field.size.z / static_cast<float>(cells);
            m.normals.push_back(Vector3(-hx / (sx * dx), 1.0f, -hz / (sz * dz)).normalized());
        }
    }
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const int a = iz * res + ix, b = a + res, c = a + res + 1, d = a + 1;
            m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
        }
    }
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(m.triangles[i]);
        const auto b = static_cast<std::size_t>(m.triangles[i + 1]);
        const auto c = static_cast<std::size_t>(m.triangles[i + 2]);
        const Vector3 face =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.0f)
            std::swap(m.triangles[i + 1], m.triangles[i + 2]);
    }
    m.RecalculateBounds();
    return m;
}

/// How many triangles the plain build turned round (the steep cases must turn some).
int Turned(const Mesh& m, int res) {
    int turned = 0;
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const int a = m.triangles[i];
        // Unturned, the second corner of each triangle is the one a row up (first of a cell) or
        // the corner diagonally across (second).
        const bool first = (i / 3) % 2 == 0;
        if (m.triangles[i + 1] != (first ? a + res : a + res + 1))
            ++turned;
    }
    return turned;
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

MeshBuilder::Heightfield Field(int res, Vector3 size, float (*height)(int, int, int)) {
    MeshBuilder::Heightfield f;
    f.resolution = res;
    f.size = size;
    for (int iz = 0; iz < res; ++iz) {
        for (int ix = 0; ix < res; ++ix)
            f.heights.push_back(height(ix, iz, res));
    }
    return f;
}

TEST(TerrainMeshTest, OnePassBuildIsThePlainGridBitForBit) {
    struct Case {
        const char* what;
        MeshBuilder::Heightfield field;
        float uvTiling;
        bool turns;  // the field is steep and jagged enough that some triangles turn
    };
    std::vector<Case> cases;
    cases.push_back({"gentle hills, square",
                     Field(65, {200.0f, 30.0f, 200.0f},
                           [](int x, int z, int) {
                               return 0.5f + 0.4f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
                           }),
                     1.0f, false});
    cases.push_back({"jagged spikes on a long narrow field",
                     Field(41, {30.0f, 80.0f, 300.0f},
                           [](int x, int z, int) {
                               const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^
                                                  (static_cast<unsigned>(z) * 19349663u);
                               return static_cast<float>(h % 1000u) / 999.0f;
                           }),
                     10.0f, true});
    cases.push_back({"a knife-edge ridge",
                     Field(33, {16.0f, 40.0f, 16.0f},
                           [](int x, int z, int) { return ((x + z) % 2 == 0) ? 1.0f : 0.0f; }),
                     3.0f, true});
    // Fewer samples than the grid needs: the missing ones read as 0.
    MeshBuilder::Heightfield shortData =
        Field(9, {10.0f, 5.0f, 10.0f}, [](int x, int, int) { return 0.1f * x; });
    shortData.heights.resize(40);
    cases.push_back({"short height data", shortData, 1.0f, false});
    // A resolution under 2 builds the smallest grid.
    MeshBuilder::Heightfield tiny;
    tiny.resolution = 1;
    tiny.size = {4.0f, 2.0f, 4.0f};
    tiny.heights = {0.5f};
    cases.push_back({"resolution 1", tiny, 1.0f, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh plain = PlainTerrain(c.field, c.uvTiling);
        const Mesh built = MeshBuilder::Terrain(c.field, c.uvTiling);
        EXPECT_TRUE(SameBits(built.vertices, plain.vertices));
        EXPECT_TRUE(SameBits(built.normals, plain.normals));
        EXPECT_TRUE(SameBits(built.uv, plain.uv));
        EXPECT_EQ(built.triangles, plain.triangles);
        EXPECT_EQ(std::memcmp(&built.bounds, &plain.bounds, sizeof(Bounds)), 0);
        EXPECT_TRUE(built.IsValid());
        if (c.turns) {
            EXPECT_GT(Turned(plain, std::max(c.field.resolution, 2)), 0);
        }
    }
}

}  // namespace
}  // namespace kestrel::testing
