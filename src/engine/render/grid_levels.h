#pragma once
/// Coarser levels of a large grid mesh (a heightfield's surface), for drawing its far parts
/// with fewer triangles. Pure data, no GL.
///
/// The grid is cut into square pieces; each piece has its own triangles (level 0) and levels
/// with every second (1) and every fourth (2) grid line. Along its sides towards other pieces
/// every level keeps every vertex, so neighbouring pieces drawn at any levels meet without
/// gaps.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/mesh.h"

namespace kestrel {

inline constexpr int kGridLevels = 3;

struct GridPiece {
    /// Index ranges of each level; level 0 holds the mesh's own triangles of the piece.
    std::array<SubMesh, kGridLevels> levels{};
    /// Box around the piece's vertices, in the mesh's space.
    Bounds localBounds;
};

/// When `mesh`'s vertices are a regular grid (row after row along z, each row along x) and
/// `range` of `indices` holds its triangles, two per cell, as MeshBuilder::Terrain makes them:
/// its pieces of `pieceCells` a side. Their own triangles replace `range` (reordered piece by
/// piece) and the coarser levels are appended to `indices`. Empty, with `indices` unchanged,
/// for any other mesh.
std::vector<GridPiece> CutGridIntoPieces(const Mesh& mesh, SubMesh range,
                                         std::vector<std::uint32_t>& indices, int pieceCells);

}  // namespace kestrel
