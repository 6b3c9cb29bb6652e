// Coarser levels of a grid mesh: which meshes count as grids, and that pieces drawn at any mix
// of levels still cover the ground once, facing up, without gaps between them.

#include "engine/render/grid_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace kestrel::testing {
namespace {

// Builds a bumpy terrain whose heights stay between 0.1 and 0.9. Samples are stored row by row, x
// running fastest, at index z * resolution + x; resolution counts samples, so there is one cell
// fewer along each side.
Mesh Hills(int resolution, Vector3 size) {
    MeshBuilder::Heightfield field;
    field.resolution = resolution;
    field.size = size;
    field.heights.resize(static_cast<std::size_t>(resolution * resolution));
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            field.heights[static_cast<std::size_t>(z * resolution + x)] =
                0.5f + 0.4f * std::sin(x * 0.7f) * std::cos(z * 0.45f);
        }
    }
    return MeshBuilder::Terrain(field);
}

// Works on a copy because cutting changes the index list, and the tests still need the mesh's own
// triangles to compare with.
std::vector<std::uint32_t> IndicesOf(const Mesh& mesh) {
    return {mesh.triangles.begin(), mesh.triangles.end()};
}

// Signed area seen from above, half the y part of the cross product of two edges. Height plays no
// part, so the areas of a full cover add up to the ground's. The sign follows the winding: a at
// the origin, b at z = 1 and c at x = 1 give +0.5.
float PlanArea(const Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
    return 0.5f * ((pb.z - pa.z) * (pc.x - pa.x) - (pb.x - pa.x) * (pc.z - pa.z));
}

TEST(GridLevelsTest, PiecesAtAnyMixOfLevelsCoverTheGroundOnceWithoutGaps) {
    // 41 × 41 samples in pieces of 16 cells: pieces of 16 and 8 cells, blocks cut at the end.
    const Mesh mesh = Hills(41, {80.0f, 10.0f, 60.0f});
    std::vector<std::uint32_t> indices = IndicesOf(mesh);
    const std::vector<GridPiece> pieces = CutGridIntoPieces(mesh, mesh.GetSubMesh(0), indices, 16);
    // 40 cells a side split into 16 + 16 + 8, so three pieces each way. It is an ASSERT because
    // each mix below has nine entries, one per piece.
    ASSERT_EQ(pieces.size(), 9u);
    const float originalSign = PlanArea(mesh, indices[0], indices[1], indices[2]) > 0 ? 1 : -1;

    // Every piece at one level, then neighbours at levels far apart.
    const std::vector<std::vector<int>> mixes = {std::vector<int>(9, 0),
                                                 std::vector<int>(9, 1),
                                                 std::vector<int>(9, 2),
                                                 {0, 2, 0, 2, 0, 2, 0, 2, 0},
                                                 {2, 1, 0, 1, 0, 2, 0, 2, 1}};
    for (const std::vector<int>& mix : mixes) {
        SCOPED_TRACE(::testing::PrintToString(mix));
        // Counts how many triangles use each edge. The smaller index goes first in the key, so two
        // neighbours that run along an edge in opposite directions count as the same edge.
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        float area = 0.0f;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const SubMesh r = pieces[p].levels[static_cast<std::size_t>(mix[p])];
            for (int i = r.indexStart; i < r.indexStart + r.indexCount; i += 3) {
                const std::uint32_t t[3] = {indices[static_cast<std::size_t>(i)],
                                            indices[static_cast<std::size_t>(i + 1)],
                                            indices[static_cast<std::size_t>(i + 2)]};
                const float a = PlanArea(mesh, t[0], t[1], t[2]);
                ASSERT_GT(a * originalSign, 0.0f) << "a triangle faces down or is flat";
                area += std::fabs(a);
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t u = t[k], v = t[(k + 1) % 3];
                    ++edges[{std::min(u, v), std::max(u, v)}];
                }
            }
        }
        // With no triangle turned over, overlaps would push the sum above 4800 and holes would
        // pull it below.
        EXPECT_NEAR(area, 80.0f * 60.0f, 0.01f);
        // Inside edges are shared by two triangles; only the grid's outline has edges of one.
        for (const auto& [edge, uses] : edges) {
            const Vector3 a = mesh.vertices[edge.first], b = mesh.vertices[edge.second];
            const bool outline = (a.x == b.x && (a.x == 0.0f || a.x == 80.0f)) ||
                                 (a.z == b.z && (a.z == 0.0f || a.z == 60.0f));
            // This is what finds cracks between levels. If a coarse piece kept one long border
            // edge a-c where its finer neighbour has a-b and b-c, all three would be used once
            // inside the grid and fail.
            EXPECT_EQ(uses, outline ? 1 : 2) << "edge " << edge.first << "-" << edge.second;
        }
    }
}

TEST(GridLevelsTest, TheFineLevelIsTheMeshsOwnTrianglesAndCoarserOnesHaveFewer) {
    const Mesh mesh = Hills(65, {100.0f, 8.0f, 100.0f});
    std::vector<std::uint32_t> indices = IndicesOf(mesh);
    const std::vector<GridPiece> pieces = CutGridIntoPieces(mesh, mesh.GetSubMesh(0), indices, 32);
    ASSERT_EQ(pieces.size(), 4u);
    // Used as counted sets: triangles may come out in another order, but each must keep its three
    // indices in the same order and appear the same number of times.
    std::map<std::vector<std::uint32_t>, int> original, fine;
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        ++original[{static_cast<std::uint32_t>(mesh.triangles[i]),
                    static_cast<std::uint32_t>(mesh.triangles[i + 1]),
                    static_cast<std::uint32_t>(mesh.triangles[i + 2])}];
    }
    int fineIndices = 0;
    for (const GridPiece& piece : pieces) {
        const SubMesh r = piece.levels[0];
        fineIndices += r.indexCount;
        for (int i = r.indexStart; i < r.indexStart + r.indexCount; i += 3)
            ++fine[{indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(i + 1)],
                    indices[static_cast<std::size_t>(i + 2)]}];
        // At two triangles a cell, a piece of 32 × 32 cells has 6144 indices, so the limits are
        // 3686 for the middle level and 1535 for the coarsest.
        EXPECT_LT(piece.levels[1].indexCount, r.indexCount * 3 / 5);
        EXPECT_LT(piece.levels[2].indexCount, r.indexCount / 4);
        // Coarser levels lie behind the original indices, so they do not overwrite the fine ones.
        EXPECT_GE(piece.levels[1].indexStart, static_cast<int>(mesh.triangles.size()));
    }
    EXPECT_EQ(fineIndices, static_cast<int>(mesh.triangles.size()));
    EXPECT_EQ(fine, original);
}

TEST(GridLevelsTest, MeshesThatAreNotGridsAreLeftAlone) {
    Mesh shuffled = Hills(9, {10.0f, 1.0f, 10.0f});
    // The triangles still form a grid by index, but two vertices have changed places, so the
    // positions no longer run in rows.
    std::swap(shuffled.vertices[3], shuffled.vertices[40]);
    Mesh skipped = Hills(9, {10.0f, 1.0f, 10.0f});
    // Six indices are two triangles, which leaves a hole while all the vertices are still there.
    skipped.triangles.resize(skipped.triangles.size() - 6);
    for (const Mesh& mesh : {MeshBuilder::Sphere(1.0f, 24, 12), MeshBuilder::Box(), shuffled}) {
        std::vector<std::uint32_t> indices = IndicesOf(mesh);
        const std::vector<std::uint32_t> before = indices;
        EXPECT_TRUE(CutGridIntoPieces(mesh, mesh.GetSubMesh(0), indices, 4).empty()) << mesh.name;
        // A refusal must leave the index list as it was, with nothing reordered or added.
        EXPECT_EQ(indices, before);
    }
    std::vector<std::uint32_t> indices = IndicesOf(skipped);
    EXPECT_TRUE(CutGridIntoPieces(skipped, skipped.GetSubMesh(0), indices, 4).empty());
}

}  // namespace
}  // namespace kestrel::testing
