#pragma once
/// Meshes: CPU vertex data for the front-end to upload.
///
/// Ownership: meshes are shared, immutable assets. The MeshLibrary owns every mesh
/// (std::unique_ptr, by name) for the whole run; a MeshFilter names its mesh and looks it up,
/// so copies of objects (Instantiate) share the mesh and nothing dangles. Scene builders create
/// their meshes once through MeshLibrary::GetOrCreate, so a reloaded scene reuses them. A mesh
/// is not changed after it has been added; the front-end caches GPU buffers by Mesh::id().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/geometry.h"

namespace kestrel {

/// A range of `Mesh::triangles` drawn with one material (material index = submesh index).
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::string name;
    std::vector<Vector3> vertices;
    /// One per vertex, or empty (RecalculateNormals fills them).
    std::vector<Vector3> normals;
    /// One per vertex, or empty.
    std::vector<Vector2> uv;
    /// One per vertex, or empty (white).
    std::vector<Color> colors;
    /// One per vertex, or empty: what a surface shader blends by. A terrain's ground materials
    /// (x dirt, y rock, z sand, w asphalt; grass takes what is left of 1); water's floor height
    /// in world units (x), from which it finds its depth.
    std::vector<Vector4> weights;
    /// Three indices per triangle, clockwise seen from the front (left-handed frame).
    std::vector<int> triangles;
    /// Empty means one submesh covering all triangles.
    std::vector<SubMesh> submeshes;
    /// Box around the vertices (RecalculateBounds).
    Bounds bounds;

    /// A fresh number for every mesh object ever made (copies get their own), never reused.
    std::uint64_t id() const { return id_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int subMeshCount() const;
    /// Index range of a submesh; an index out of range gives an empty range.
    SubMesh GetSubMesh(int index) const;

    void RecalculateBounds();
    /// Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    /// Appends another mesh's data as one more submesh (positions moved by `offset`).
    void Append(const Mesh& other, Vector3 offset = Vector3::zero());
    /// True when every triangle index names a vertex and the per-vertex arrays match in size.
    bool IsValid() const;

private:
    std::uint64_t id_ = 0;
};

/// Every mesh of the run, by name.
class MeshLibrary {
public:
    /// Adds (or replaces) a mesh under `name` and returns it. Replacing logs a warning, since
    /// filters looking the name up will see the new data.
    static const Mesh* Add(std::string name, Mesh mesh);
    /// The mesh under `name`, building it with `make` the first time.
    static const Mesh* GetOrCreate(std::string_view name, const std::function<Mesh()>& make);
    /// nullptr when there is none.
    static const Mesh* Find(std::string_view name);
    static std::vector<std::string> Names();
    /// Removes every mesh (tests; the front-end must drop its caches too).
    static void Clear();
    /// Goes up by one at each Clear, so a cache of names can tell its meshes are gone.
    static int Generation();
};

/// Names the mesh an object shows; the MeshRenderer beside it draws it.
class MeshFilter final : public Component {
    KESTREL_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;
    explicit MeshFilter(std::string mesh) : meshName(std::move(mesh)) {}

    /// Name in the MeshLibrary.
    std::string meshName;
    /// The named mesh, or nullptr when the library has none of that name.
    const Mesh* mesh() const;

    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
