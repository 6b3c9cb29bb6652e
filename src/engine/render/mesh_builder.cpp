/*
 * Generates vertex, normal, uv and index arrays for simple solids, flat grids and height-sampled
 * ground. Most shapes are put together from the helpers Quad, Grid, SphereBand and Cap, which
 * append to one mesh, and then pass through Finish, which fixes the winding from the normals and
 * computes the bounds. Normals therefore have to be right before Finish runs, while the order in
 * which a helper lists a triangle's corners does not matter. Terrain takes its own path through
 * TerrainOf, which does the same work in presized arrays. Counts that are later divided by are
 * raised to a usable minimum at the public functions, not in the helpers.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"

namespace kestrel::MeshBuilder {

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Pushes to the three arrays together, which keeps them the same length, and returns the new
// vertex's index for use in triangles.
int AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<int>(m.vertices.size()) - 1;
}

// Makes every triangle front-facing (clockwise seen from the side its vertex normals point
// to), so the builders below only need to list the right vertices.
void OrientTriangles(Mesh& m) {
    for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(m.triangles[i]);
        const auto b = static_cast<std::size_t>(m.triangles[i + 1]);
        const auto c = static_cast<std::size_t>(m.triangles[i + 2]);
        const Vector3 face =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Swapping two corners reverses the winding. A triangle without area gives a dot product
        // of 0 and is left as listed. The normals must already exist for each vertex used here.
        if (Vector3::Dot(face, n) < 0.0f)
            std::swap(m.triangles[i + 1], m.triangles[i + 2]);
    }
}

// The corners must run around the outline in either direction, because the quad is split along the
// a-c diagonal; a crossed order would give overlapping triangles.
void Quad(Mesh& m, int a, int b, int c, int d) {
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
}

// The name set here is a default label; MeshLibrary::Add overwrites it with the library name.
Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    OrientTriangles(m);
    m.RecalculateBounds();
    return m;
}

// A grid in the xz plane from (x0, z0), facing up, with a uv per vertex from `uvOf`.
template <class UvFn>
void Grid(Mesh& m, float x0, float z0, float width, float depth, int cellsX, int cellsZ,
          UvFn uvOf) {
    // Starting from the current vertex count lets the grid be added to a mesh that already holds
    // data. Both cell counts must be at least 1, since the positions divide by them.
    const int base = static_cast<int>(m.vertices.size());
    for (int iz = 0; iz <= cellsZ; ++iz) {
        for (int ix = 0; ix <= cellsX; ++ix) {
            // Multiplying before dividing gives each column straight from its index, so no error
            // builds up: from -5 with width 10 and 2 cells, x is -5, 0 and 5.
            const float x = x0 + width * static_cast<float>(ix) / static_cast<float>(cellsX);
            const float z = z0 + depth * static_cast<float>(iz) / static_cast<float>(cellsZ);
            AddVertex(m, {x, 0.0f, z}, Vector3::up(), uvOf(ix, iz, x, z));
        }
    }
    const int row = cellsX + 1;
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            const int v = base + iz * row + ix;
            // One row further is one step in z. With 2 cells across, `row` is 3 and the first cell
            // uses vertices 0, 3, 4 and 1.
            Quad(m, v, v + row, v + row + 1, v + 1);
        }
    }
}

// A lat-long band: `rows` + 1 rings from latitude lat0 to lat1 (radians, +pi/2 = top), each
// ring a circle of the sphere radius moved by yOffset(ring).
template <class OffsetFn>
void SphereBand(Mesh& m, float radius, int segments, int rows, float lat0, float lat1, float v0,
                float v1, OffsetFn yOffset) {
    const int base = static_cast<int>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rows);
        const float lat = lat0 + (lat1 - lat0) * t;
        // The first and last vertex of a ring share a position but not a uv: u has to reach 1 at
        // the seam, or the last segment would run the texture backwards to 0.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float lon = u * kTau;
            const Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat),
                            std::cos(lat) * std::sin(lon));
            // The offset moves the position but not the normal, so a shifted half-sphere keeps its
            // shading. The texture's v runs evenly with latitude from v0 to v1.
            AddVertex(m, n * radius + Vector3(0.0f, yOffset(r), 0.0f), n, {u, v0 + (v1 - v0) * t});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int v = base + r * row + s;
            // At a pole the ring shrinks to practically one point, so one of the two triangles in
            // each quad there has next to no area and the other one forms the cap.
            Quad(m, v, v + 1, v + row + 1, v + row);
        }
    }
}

// A disc at height y facing up (+1) or down (-1).
void Cap(Mesh& m, float radius, float y, float facing, int segments) {
    const Vector3 n(0.0f, facing, 0.0f);
    // The centre and rim vertices belong to the cap alone, because the side walls need other
    // normals at the same positions; sharing them would round off the edge.
    const int centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // Listed this way the triangles face down, so OrientTriangles turns those of an upward
        // cap. The rim has segments + 1 vertices, so centre + 2 + s stays in range for the last
        // segment.
        m.triangles.insert(m.triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

}  // namespace

Mesh Box(Vector3 size) {
    Mesh m;
    const Vector3 h = size * 0.5f;
    struct Face {
        // `n` points out of the face, `u` and `v` are the directions in which the texture
        // coordinates grow.
        Vector3 n, u, v;
    };
    const Face faces[] = {
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    };
    for (const Face& f : faces) {
        // Scaling an axis by the half size picks out that axis's extent. For size (2, 4, 6) the
        // right face has its centre at (1, 0, 0), du (0, 0, 3) and dv (0, 2, 0), so its corners
        // run from (1, -2, -3) to (1, 2, 3).
        const Vector3 c = Vector3::Scale(f.n, h);
        const Vector3 du = Vector3::Scale(f.u, h);
        const Vector3 dv = Vector3::Scale(f.v, h);
        const int a = AddVertex(m, c - du - dv, f.n, {0.0f, 0.0f});
        const int b = AddVertex(m, c - du + dv, f.n, {0.0f, 1.0f});
        const int cc = AddVertex(m, c + du + dv, f.n, {1.0f, 1.0f});
        const int d = AddVertex(m, c + du - dv, f.n, {1.0f, 0.0f});
        Quad(m, a, b, cc, d);
    }
    return Finish(std::move(m), "Box");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    const float hy = height * 0.5f;
    const int base = static_cast<int>(m.vertices.size());
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? -hy : hy;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            // The side normals are horizontal, and the same unit vector times the radius gives the
            // position. With 24 segments the side has 50 vertices and each cap 26.
            const Vector3 n(std::cos(u * kTau), 0.0f, std::sin(u * kTau));
            AddVertex(m, {n.x * radius, y, n.z * radius}, n, {u, static_cast<float>(ring)});
        }
    }
    const int row = segments + 1;
    for (int s = 0; s < segments; ++s)
        Quad(m, base + s, base + s + 1, base + row + s + 1, base + row + s);
    Cap(m, radius, hy, 1.0f, segments);
    Cap(m, radius, -hy, -1.0f, segments);
    return Finish(std::move(m), "Cylinder");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // A single row would join one pole directly to the other, leaving no surface, so at least one
    // ring is needed between them.
    rings = std::max(rings, 2);
    Mesh m;
    SphereBand(m, radius, segments, rings, -Mathf::PI * 0.5f, Mathf::PI * 0.5f, 0.0f, 1.0f,
               [](int) { return 0.0f; });
    return Finish(std::move(m), "Sphere");
}

Mesh Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    height = std::max(height, 2.0f * radius);
    // Half the length of the straight part. Raising `height` to the diameter first keeps this from
    // going negative: radius 0.5 and height 2 give 0.5, and height 1 gives 0, a plain sphere.
    const float half = height * 0.5f - radius;
    Mesh m;
    SphereBand(m, radius, segments, rings, -Mathf::PI * 0.5f, 0.0f, 0.0f, 0.25f,
               [half](int) { return -half; });
    if (half > 0.0f) {
        // Both latitudes are 0, so the two rings are the same equator, pulled apart by the offset
        // into a straight wall. Its end rings repeat the half-spheres' positions and normals, so
        // the joins shade smoothly. Without a straight part it is left out, as it would have no
        // height.
        SphereBand(m, radius, segments, 1, 0.0f, 0.0f, 0.25f, 0.75f,
                   [half](int r) { return r == 0 ? -half : half; });
    }
    SphereBand(m, radius, segments, rings, 0.0f, Mathf::PI * 0.5f, 0.75f, 1.0f,
               [half](int) { return half; });
    return Finish(std::move(m), "Capsule");
}

Mesh Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Mesh m;
    Grid(m, -width * 0.5f, -depth * 0.5f, width, depth, subdivisions, subdivisions,
         [subdivisions](int ix, int iz, float, float) {
             // Taken from the cell index rather than the position, so the uv covers 0 to 1
             // whatever the size.
             return Vector2(static_cast<float>(ix) / static_cast<float>(subdivisions),
                            static_cast<float>(iz) / static_cast<float>(subdivisions));
         });
    return Finish(std::move(m), "Plane");
}

Mesh Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    // The upward part of the side normal. The side runs from (radius, 0) to (0, height), and (1,
    // radius / height) is perpendicular to it: for radius 0.5 and height 1 the normal is (1, 0.5)
    // before normalising. A height of 0 avoids the division.
    const float slope = height > 0.0f ? radius / height : 0.0f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        auto side = [slope](float a) {
            return Vector3(std::cos(a), slope, std::sin(a)).normalized();
        };
        // Each segment gets a tip vertex of its own, with the normal of the segment's middle
        // angle, since no single normal at the tip would suit all sides. Base vertices repeat
        // position and normal between neighbours, which keeps the shading smooth around the cone.
        const int tip = AddVertex(m, {0.0f, height, 0.0f}, side(am), {0.5f, 1.0f});
        const int b0 = AddVertex(m, {radius * std::cos(a0), 0.0f, radius * std::sin(a0)}, side(a0),
                                 {static_cast<float>(s) / segments, 0.0f});
        const int b1 = AddVertex(m, {radius * std::cos(a1), 0.0f, radius * std::sin(a1)}, side(a1),
                                 {static_cast<float>(s + 1) / segments, 0.0f});
        m.triangles.insert(m.triangles.end(), {tip, b0, b1});
    }
    Cap(m, radius, 0.0f, -1.0f, segments);
    return Finish(std::move(m), "Cone");
}

Mesh Arrow(float length, float shaftWidth, float headWidth, float headLength) {
    // Limits the head to the whole arrow, so the shaft cannot come out negative. `length` must not
    // be negative, since std::clamp needs its lower bound to be no greater than its upper one.
    headLength = std::clamp(headLength, 0.0f, length);
    const float shaftLength = length - headLength;
    Mesh m;
    if (shaftLength > 0.0f) {
        Mesh shaft = Box({shaftWidth, shaftWidth, shaftLength});
        // Box is centred, so half its length moves its base to z = 0. With the default sizes the
        // shaft is 1.2 long and goes from -0.6..0.6 to 0..1.2; the head then covers 1.2 to 2.
        for (Vector3& v : shaft.vertices)
            v.z += shaftLength * 0.5f;
        m = std::move(shaft);
    }
    Mesh head = Cone(headWidth * 0.5f, headLength, 16);
    // Turn the cone from +y to +z: (x, y, z) -> (x, -z, y), a proper rotation.
    auto turn = [](Vector3 v) { return Vector3(v.x, -v.z, v.y); };
    for (Vector3& v : head.vertices)
        v = turn(v) + Vector3(0.0f, 0.0f, shaftLength);
    // Normals are directions, so they are turned but not shifted.
    for (Vector3& n : head.normals)
        n = turn(n);
    // Joined by hand rather than with Mesh::Append, which would record submeshes; this way the
    // arrow stays one submesh with one material. Without a shaft the mesh is still empty and
    // `base` is 0.
    const int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), head.vertices.begin(), head.vertices.end());
    m.normals.insert(m.normals.end(), head.normals.begin(), head.normals.end());
    m.uv.insert(m.uv.end(), head.uv.begin(), head.uv.end());
    for (int t : head.triangles)
        m.triangles.push_back(t + base);
    return Finish(std::move(m), "Arrow");
}

float Heightfield::SampleHeight(int ix, int iz) const {
    const int res = std::max(resolution, 1);
    // Neighbours asked for beyond the border repeat the edge sample. For resolution 3, sample (1,
    // 2) is index 2 * 3 + 1 = 7.
    ix = std::clamp(ix, 0, res - 1);
    iz = std::clamp(iz, 0, res - 1);
    const auto i =
        static_cast<std::size_t>(iz) * static_cast<std::size_t>(res) + static_cast<std::size_t>(ix);
    return i < heights.size() ? heights[i] * size.y : 0.0f;
}

float Heightfield::HeightAt(float x, float z) const {
    const int res = std::max(resolution, 2);
    // Position measured in cells: with resolution 5 and size.x 100, x = 30 gives 0.3 * 4 = 1.2,
    // that is column 1 and a blend of 0.2. A size of 0 or less reads the first column.
    const float fx = std::clamp(size.x > 0.0f ? x / size.x : 0.0f, 0.0f, 1.0f) * (res - 1);
    const float fz = std::clamp(size.z > 0.0f ? z / size.z : 0.0f, 0.0f, 1.0f) * (res - 1);
    // At the far edge the last cell is used with a blend of 1, so x = 100 gives column 3 rather
    // than a cell that starts at the border.
    const int ix = std::min(static_cast<int>(fx), res - 2);
    const int iz = std::min(static_cast<int>(fz), res - 2);
    const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    const float h00 = SampleHeight(ix, iz), h10 = SampleHeight(ix + 1, iz);
    const float h01 = SampleHeight(ix, iz + 1), h11 = SampleHeight(ix + 1, iz + 1);
    // Blends along x on both rows, then along z. Inside an uneven cell this curved surface can
    // differ from the Terrain mesh, which has two flat triangles there.
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(h00, h10, tx),
                                Mathf::LerpUnclamped(h01, h11, tx), tz);
}

namespace {

// The terrain surface of `res` × `res` heights in world units, `at(i)` being sample i.
template <class HeightOf>
Mesh TerrainOf(int res, Vector3 size, float uvTiling, HeightOf at) {
    // One pass over the samples and one over the cells, into arrays sized up front: the same
    // vertices, normals, uvs and triangle order as a Grid of (res - 1)² cells lifted to the
    // heights and oriented by OrientTriangles.
    const int cells = res - 1;
    const auto row = static_cast<std::size_t>(res);
    const std::size_t count = row * row;

    // The grid's x and z of each column and row, their uvs, and the central differences'
    // spans (one-sided at the edges).
    std::vector<float> xs(row), zs(row), us(row), spanX(row), spanZ(row);
    // `res` must be at least 2 here, as both callers ensure; otherwise there would be no cell to
    // divide by.
    const float dx = size.x / static_cast<float>(cells);
    const float dz = size.z / static_cast<float>(cells);
    for (std::size_t i = 0; i < row; ++i) {
        const auto f = static_cast<float>(i);
        xs[i] = 0.0f + size.x * f / static_cast<float>(cells);
        zs[i] = 0.0f + size.z * f / static_cast<float>(cells);
        us[i] = uvTiling * f / static_cast<float>(cells);
        const bool edge = i == 0 || i == row - 1;
        // Distance between the two samples compared below: with 5 samples over 100 units, 50
        // inside and 25 at an edge, where one of the two is the vertex itself.
        spanX[i] = (edge ? 1.0f : 2.0f) * dx;
        spanZ[i] = (edge ? 1.0f : 2.0f) * dz;
    }

    Mesh m;
    m.vertices.resize(count);
    m.normals.resize(count);
    m.uv.resize(count);
    Vector3* p = m.vertices.data();
    Vector3* n = m.normals.data();
    Vector2* uv = m.uv.data();
    for (std::size_t iz = 0; iz < row; ++iz) {
        const std::size_t here = iz * row;
        // The rows before and after, held at the border so that `at` is not asked for a sample
        // outside the grid.
        const std::size_t below = (iz == 0 ? 0 : iz - 1) * row;
        const std::size_t above = (iz == row - 1 ? iz : iz + 1) * row;
        const float z = zs[iz], v = us[iz], sz = spanZ[iz];
        for (std::size_t ix = 0; ix < row; ++ix) {
            const std::size_t i = here + ix;
            p[i] = {xs[ix], at(i), z};
            uv[i] = {us[ix], v};
            const float hx =
                at(here + (ix == row - 1 ? ix : ix + 1)) - at(here + (ix == 0 ? 0 : ix - 1));
            const float hz = at(above + ix) - at(below + ix);
            // The normal leans away from the rise: heights 2 and 12 across a span of 50 give a
            // slope of 0.2 and (-0.2, 1, 0) before normalising. The fixed 1 keeps the length above
            // zero.
            n[i] = Vector3(-hx / spanX[ix], 1.0f, -hz / sz).normalized();
        }
    }

    // Two triangles a cell, each turned to face the way its vertex normals point.
    m.triangles.resize(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells) * 6);
    // Sized for exactly two triangles per cell, as `emit` writes through a bare pointer without a
    // bounds check: 5 samples a side make 16 cells and 96 indices. It reads normals from the next
    // row too, so the vertex pass has to be complete first.
    int* out = m.triangles.data();
    auto emit = [&](int a, int b, int c) {
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out += 3;
    };
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const int v = iz * res + ix;
            emit(v, v + res, v + res + 1);
            emit(v, v + res + 1, v + 1);
        }
    }
    m.name = "Terrain";
    m.RecalculateBounds();
    return m;
}

}  // namespace

Mesh Terrain(const Heightfield& field, float uvTiling) {
    const int res = std::max(field.resolution, 2);
    const std::size_t count = static_cast<std::size_t>(res) * static_cast<std::size_t>(res);
    // With enough samples the field's own array is read directly and no copy is made.
    if (field.resolution == res && field.heights.size() >= count)
        return TerrainSamples(res, field.size, field.heights.data(), uvTiling);
    // Short data or a resolution under 2: as SampleHeight reads it.
    std::vector<float> h(count);
    for (int iz = 0; iz < res; ++iz) {
        for (int ix = 0; ix < res; ++ix)
            h[static_cast<std::size_t>(iz) * static_cast<std::size_t>(res) +
              static_cast<std::size_t>(ix)] = field.SampleHeight(ix, iz);
    }
    // SampleHeight has already multiplied by size.y, so this goes to TerrainOf; passing through
    // TerrainSamples would scale the heights twice.
    return TerrainOf(res, field.size, uvTiling, [&h](std::size_t i) { return h[i]; });
}

// `heights` must hold resolution × resolution floats, and at least 4, since a smaller resolution
// is raised to 2. The pointer is read during the call and not kept.
Mesh TerrainSamples(int resolution, Vector3 size, const float* heights, float uvTiling) {
    const float scale = size.y;
    return TerrainOf(std::max(resolution, 2), size, uvTiling,
                     [heights, scale](std::size_t i) { return heights[i] * scale; });
}

Mesh WaterSurface(float width, float depth, int subdivisions, float uvScale) {
    subdivisions = std::max(subdivisions, 1);
    // A scale of 0 or less falls back to 1 to keep the division valid.
    const float s = uvScale > 0.0f ? uvScale : 1.0f;
    Mesh m;
    // The uv follows the local position and so is 0 at the centre: width 20 with scale 4 runs from
    // -2.5 to 2.5, and a wider surface repeats the texture more often instead of stretching it.
    Grid(m, -width * 0.5f, -depth * 0.5f, width, depth, subdivisions, subdivisions,
         [s](int, int, float x, float z) { return Vector2(x / s, z / s); });
    return Finish(std::move(m), "Water");
}

}  // namespace kestrel::MeshBuilder
