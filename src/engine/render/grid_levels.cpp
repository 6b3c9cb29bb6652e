/*
 * Recognises meshes that are regular grids and cuts them into pieces that can be drawn at several
 * levels of detail. GridOf() verifies the layout and files each triangle under its cell, and
 * AppendGridPiece() emits one piece at a given stride from those cells or from newly made
 * triangles. CutGridIntoPieces() runs it for every piece and level, appending coarse levels to the
 * index list at once and writing the regrouped fine triangles back last. Only indices change; the
 * vertices are shared by all levels.
 */
#include "engine/render/grid_levels.h"

#include <algorithm>
#include <optional>

namespace kestrel {

namespace {

/// The vertices of a regular grid (row after row along z, each along x) and, per cell, its two
/// triangles as the mesh has them.
struct GridLayout {
    int cols = 0;
    int rows = 0;
    // Six indices per cell: the first triangle met fills slots 0 to 2, the second 3 to 5, each in
    // the mesh's own winding.
    std::vector<std::array<std::uint32_t, 6>> cells;
    // The sign of a triangle's area in the ground plan for the mesh's winding.
    bool clockwiseInPlan = false;
};

/// The mesh's grid when its vertices and `range`'s triangles are one (two triangles per cell
/// of neighbouring vertices); nullopt for any other mesh.
std::optional<GridLayout> GridOf(const Mesh& mesh, SubMesh range,
                                 const std::vector<std::uint32_t>& ix) {
    const std::vector<Vector3>& v = mesh.vertices;
    const std::size_t n = v.size();
    GridLayout g;
    // The first row ends where z first differs from the first vertex. The comparison is exact, so
    // rows with even slightly uneven z are not taken for a grid.
    while (static_cast<std::size_t>(g.cols) < n && v[static_cast<std::size_t>(g.cols)].z == v[0].z)
        ++g.cols;
    // The column test comes first and also stops an empty mesh, whose zero columns would otherwise
    // be a divisor.
    if (g.cols < 3 || n % static_cast<std::size_t>(g.cols) != 0)
        return std::nullopt;
    g.rows = static_cast<int>(n / static_cast<std::size_t>(g.cols));
    const auto cols = static_cast<std::size_t>(g.cols);
    // For example, 5 × 5 vertices make 16 cells and need exactly 96 indices.
    const std::size_t cellCount = (cols - 1) * static_cast<std::size_t>(g.rows - 1);
    if (g.rows < 3 || range.indexStart != 0 ||
        static_cast<std::size_t>(range.indexCount) != cellCount * 6)
        return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t col = i % cols, row = i / cols;
        // Each vertex must repeat the x of its column and the z of its row, and both must strictly
        // increase below, so that a vertex's index alone gives its place in the grid.
        if (v[i].x != v[col].x || v[i].z != v[row * cols].z)
            return std::nullopt;
        if ((col > 0 && !(v[i].x > v[i - 1].x)) || (row > 0 && !(v[i].z > v[i - cols].z)))
            return std::nullopt;
    }
    g.cells.assign(cellCount, {});
    std::vector<int> filled(cellCount, 0);
    for (std::size_t t = 0; t < cellCount * 2; ++t) {
        const std::uint32_t* tri = &ix[t * 3];
        // The lowest index is taken as the cell's corner with the smallest x and z; a corner in
        // the last column or row has no cell beyond it.
        const std::uint32_t a = std::min({tri[0], tri[1], tri[2]});
        const std::size_t col = a % cols, row = a / cols;
        if (col + 1 >= cols || row + 1 >= static_cast<std::size_t>(g.rows))
            return std::nullopt;
        for (int k = 0; k < 3; ++k) {
            // Only cells split along the diagonal through that lowest corner pass. With 5 columns,
            // triangle 1, 5, 6 has differences 0, 4 and 5, and the 4 rejects the mesh.
            const std::uint32_t d = tri[k] - a;
            if (d != 0 && d != 1 && d != cols && d != cols + 1)
                return std::nullopt;
        }
        const std::size_t cell = row * (cols - 1) + col;
        // There are exactly twice as many triangles as cells, so refusing a third one in a cell
        // also proves that no cell is left short.
        if (filled[cell] == 2)
            return std::nullopt;
        std::copy_n(tri, 3, g.cells[cell].begin() + filled[cell] * 3);
        ++filled[cell];
    }
    const Vector3 p0 = v[ix[0]], p1 = v[ix[1]], p2 = v[ix[2]];
    // The first triangle stands for the whole mesh. Corners (0, 0), (0, 1), (1, 1) in x and z give
    // 1 · 1 - 0 · 1 = 1, so true.
    g.clockwiseInPlan = (p1.z - p0.z) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.z - p0.z) > 0.0f;
    return g;
}

/// The triangles of grid cells [x0, x1) × [z0, z1) drawn with every `stride`-th grid line:
/// blocks of stride × stride cells as two triangles, except along the piece's sides towards
/// other pieces, which keep every vertex (a fan around a vertex inside the block), so a
/// neighbour drawn at any stride meets it without gaps.
void AppendGridPiece(const Mesh& mesh, const GridLayout& g, int x0, int z0, int x1, int z1,
                     int stride, std::vector<std::uint32_t>& out) {
    const auto vertex = [&g](int x, int z) { return static_cast<std::uint32_t>(z * g.cols + x); };
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 pa = mesh.vertices[a], pb = mesh.vertices[b], pc = mesh.vertices[c];
        const bool clockwise = (pb.z - pa.z) * (pc.x - pa.x) - (pb.x - pa.x) * (pc.z - pa.z) > 0.0f;
        // Swapping two corners turns the triangle over to match the mesh's winding, so the calls
        // below need not care which way round they list corners.
        if (clockwise != g.clockwiseInPlan)
            std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    };
    for (int bz = z0; bz < z1; bz += stride) {
        // Blocks at the far edge may be smaller than the stride: 10 cells at stride 4 split into
        // 4, 4 and 2.
        const int h = std::min(stride, z1 - bz);
        for (int bx = x0; bx < x1; bx += stride) {
            const int w = std::min(stride, x1 - bx);
            // A block under two cells wide or deep has no inner vertex to fan around, so it keeps
            // its original triangles, as does everything at stride 1.
            if (stride == 1 || w < 2 || h < 2) {
                for (int z = bz; z < bz + h; ++z) {
                    for (int x = bx; x < bx + w; ++x) {
                        const auto& cell = g.cells[static_cast<std::size_t>(z * (g.cols - 1) + x)];
                        out.insert(out.end(), cell.begin(), cell.end());
                    }
                }
                continue;
            }
            // A side counts as shared only on the piece's border and away from the mesh's outer
            // edge, where no neighbour has to be met.
            const bool left = bx == x0 && x0 > 0;
            const bool right = bx + w == x1 && x1 < g.cols - 1;
            const bool bottom = bz == z0 && z0 > 0;
            const bool top = bz + h == z1 && z1 < g.rows - 1;
            if (!left && !right && !bottom && !top) {
                triangle(vertex(bx, bz), vertex(bx, bz + h), vertex(bx + w, bz + h));
                triangle(vertex(bx, bz), vertex(bx + w, bz + h), vertex(bx + w, bz));
                continue;
            }
            // The block's outline once round, corners always, every vertex on a shared side.
            std::vector<std::uint32_t> ring;
            // Each of the four loops leaves out its end corner, which the next loop adds, so no
            // vertex repeats. A 2 × 2 block with only its left side shared gets 2 + 1 + 1 + 1 = 5
            // ring vertices and so 5 triangles instead of 8.
            for (int z = bz; z < bz + h; z += left ? 1 : h)
                ring.push_back(vertex(bx, z));
            for (int x = bx; x < bx + w; x += top ? 1 : w)
                ring.push_back(vertex(x, bz + h));
            for (int z = bz + h; z > bz; z -= right ? 1 : h)
                ring.push_back(vertex(bx + w, z));
            for (int x = bx + w; x > bx; x -= bottom ? 1 : w)
                ring.push_back(vertex(x, bz));
            // Both sizes are at least 2 here, so the halves fall strictly inside the block, even
            // for 3, which gives 1.
            const std::uint32_t centre = vertex(bx + w / 2, bz + h / 2);
            for (std::size_t k = 0; k < ring.size(); ++k)
                triangle(centre, ring[k], ring[(k + 1) % ring.size()]);
        }
    }
}

}  // namespace

std::vector<GridPiece> CutGridIntoPieces(const Mesh& mesh, SubMesh range,
                                         std::vector<std::uint32_t>& indices, int pieceCells) {
    const std::optional<GridLayout> layout = GridOf(mesh, range, indices);
    if (!layout || pieceCells < 1)
        return {};
    const GridLayout& g = *layout;
    std::vector<std::uint32_t> fine;
    fine.reserve(static_cast<std::size_t>(range.indexCount));
    std::vector<GridPiece> pieces;
    const int cellsX = g.cols - 1, cellsZ = g.rows - 1;
    for (int z0 = 0; z0 < cellsZ; z0 += pieceCells) {
        for (int x0 = 0; x0 < cellsX; x0 += pieceCells) {
            const int x1 = std::min(x0 + pieceCells, cellsX);
            const int z1 = std::min(z0 + pieceCells, cellsZ);
            GridPiece piece;
            // The start is counted as if the fine triangles already lay in the range, which holds
            // once the copy at the end has run.
            piece.levels[0].indexStart = range.indexStart + static_cast<int>(fine.size());
            AppendGridPiece(mesh, g, x0, z0, x1, z1, 1, fine);
            piece.levels[0].indexCount =
                range.indexStart + static_cast<int>(fine.size()) - piece.levels[0].indexStart;
            for (int level = 1; level < kGridLevels; ++level) {
                const auto start = indices.size();
                // Strides are 2 and 4 for levels 1 and 2.
                AppendGridPiece(mesh, g, x0, z0, x1, z1, 1 << level, indices);
                piece.levels[static_cast<std::size_t>(level)] = {
                    static_cast<int>(start), static_cast<int>(indices.size() - start)};
            }
            Vector3 lo = mesh.vertices[static_cast<std::size_t>(z0 * g.cols + x0)], hi = lo;
            // The upper bounds are included because n cells have n + 1 lines of vertices. Coarser
            // levels use a subset of these vertices, so one box fits every level.
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    const Vector3 p = mesh.vertices[static_cast<std::size_t>(z * g.cols + x)];
                    lo = Vector3::Min(lo, p);
                    hi = Vector3::Max(hi, p);
                }
            }
            piece.localBounds = BoundsFromMinMax(lo, hi);
            pieces.push_back(piece);
        }
    }
    // Every cell belongs to one piece and brings six indices, so the copy fills the range exactly
    // and leaves the appended levels untouched.
    std::copy(fine.begin(), fine.end(),
              indices.begin() + static_cast<std::ptrdiff_t>(range.indexStart));
    return pieces;
}

}  // namespace kestrel
