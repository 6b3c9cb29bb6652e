#pragma once
/// Procedural meshes, all CPU data, with normals, uvs and bounds filled in. Every shape is
/// centred on the origin unless it says otherwise; y is up.

#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

namespace kestrel::MeshBuilder {

/// A box of the given full size; 24 vertices (flat faces), uv 0..1 per face.
Mesh Box(Vector3 size = Vector3::one());
/// A cylinder along y, `height` tall, with caps.
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// A uv sphere.
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
/// A capsule along y: `height` is the full height including the two half-spheres
/// (at least 2 × radius).
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
/// A flat grid in the xz plane facing up, width along x and depth along z, subdivided into
/// `subdivisions` × `subdivisions` cells; uv 0..1 over the whole plane.
Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
/// A cone along y with its base at y = 0 and the tip at y = height.
Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// An arrow pointing along +z: a shaft box and a cone head, total `length`, base at z = 0.
Mesh Arrow(float length = 2.0f, float shaftWidth = 0.3f, float headWidth = 0.8f,
           float headLength = 0.8f);

/// A heightfield: `resolution` × `resolution` samples, row-major (row = z index, column = x),
/// each 0..1 and scaled by size.y; the grid covers x 0..size.x and z 0..size.z from the
/// origin (its corner, not its centre). Fewer samples than needed read as 0.
struct Heightfield {
    int resolution = 2;
    Vector3 size{100.0f, 10.0f, 100.0f};
    std::vector<float> heights;

    /// Height in world units at sample (ix, iz), clamped into the grid.
    float SampleHeight(int ix, int iz) const;
    /// Bilinear height in world units at a local (x, z) inside the grid; clamped at the edges.
    float HeightAt(float x, float z) const;
};

/// The terrain surface of a heightfield; uv repeats `uvTiling` times across it.
Mesh Terrain(const Heightfield& field, float uvTiling = 10.0f);
/// As Terrain, from `resolution` × `resolution` samples (0..1, row-major by z) read in place,
/// for a caller that keeps its samples elsewhere; `resolution` must be at least 2.
Mesh TerrainSamples(int resolution, Vector3 size, const float* heights, float uvTiling = 10.0f);
/// A water surface: a flat grid like Plane with uv in world units / `uvScale` so a scrolled
/// texture keeps its size whatever the surface size.
Mesh WaterSurface(float width, float depth, int subdivisions = 8, float uvScale = 4.0f);

}  // namespace kestrel::MeshBuilder
