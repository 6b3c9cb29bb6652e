/*
 * Holds vertex and index data in plain arrays and keeps finished meshes in one shared map by name.
 * A mesh is filled by a builder or by Append, gets its bounds and normals from the Recalculate
 * methods, and is then moved into MeshLibrary::Add, which returns a const pointer to the map's own
 * object. A MeshFilter keeps a name and goes through Find. Fresh ids on copies and the counter
 * raised by Clear let caches notice that what they hold is out of date.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"
#include "engine/render/internal/asset_library.h"

namespace kestrel {

namespace {

std::uint64_t NextMeshId() {
    return detail::NextAssetId<Mesh>();
}

detail::AssetMap<Mesh>& Meshes() {
    return detail::AssetsByName<Mesh>();
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// Copies the data but takes a fresh id, since caches are keyed by id and two objects that can
// change separately must not share one. A new data member has to be added by hand both here and in
// operator=. The defaulted moves carry the id along instead.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      weights(o.weights),
      triangles(o.triangles),
      submeshes(o.submeshes),
      bounds(o.bounds),
      id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name = o.name;
        vertices = o.vertices;
        normals = o.normals;
        uv = o.uv;
        colors = o.colors;
        weights = o.weights;
        triangles = o.triangles;
        submeshes = o.submeshes;
        bounds = o.bounds;
        // The contents have just changed, so the old id would match stale buffers. Self-assignment
        // skips this and keeps its id.
        id_ = NextMeshId();
    }
    return *this;
}

int Mesh::subMeshCount() const {
    return submeshes.empty() ? 1 : static_cast<int>(submeshes.size());
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (submeshes.empty()) {
        // With no explicit submeshes, index 0 stands for the whole index array: 36 indices give
        // {0, 36}, while index 1 gives {0, 0}.
        return index == 0 ? SubMesh{0, static_cast<int>(triangles.size())} : SubMesh{};
    }
    if (index < 0 || index >= static_cast<int>(submeshes.size()))
        return {};
    return submeshes[static_cast<std::size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Seeded from a real vertex, because starting at zero would stretch the box to the origin: x
    // values 5 and 8 must give 5 to 8, not 0 to 8.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds = BoundsFromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const int n = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with an index outside the vertex array is skipped, so this can run on a mesh
        // that IsValid would reject.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue;
        // Clockwise winding seen from the front in a left-handed frame: (b-a) x (c-a) points
        // out of the front face.
        const Vector3 face = Vector3::Cross(
            vertices[static_cast<std::size_t>(b)] - vertices[static_cast<std::size_t>(a)],
            vertices[static_cast<std::size_t>(c)] - vertices[static_cast<std::size_t>(a)]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more. For (0,0,0), (0,0,1), (1,0,0) the area is 0.5 and each
        // corner gains (0,1,0).
        normals[static_cast<std::size_t>(a)] += face;
        normals[static_cast<std::size_t>(b)] += face;
        normals[static_cast<std::size_t>(c)] += face;
    }
    for (Vector3& v : normals) {
        const float m = v.magnitude();
        // A vertex used by no triangle, or whose faces cancel out, has no direction to normalise
        // and points up.
        v = m > 1e-12f ? v / m : Vector3::up();
    }
}

void Mesh::Append(const Mesh& other, Vector3 offset) {
    // Make the existing triangles an explicit submesh first.
    if (submeshes.empty() && !triangles.empty()) {
        submeshes.push_back({0, static_cast<int>(triangles.size())});
    }
    const int base = static_cast<int>(vertices.size());
    // These flags must be read before the vertices grow. A per-vertex array can be extended if
    // this mesh already has it or has no vertices yet; otherwise the appended values would land on
    // the wrong vertices.
    const bool hadNormals = !normals.empty() || vertices.empty();
    const bool hadUv = !uv.empty() || vertices.empty();
    const bool hadColors = !colors.empty() || vertices.empty();
    const bool hadWeights = !weights.empty() || vertices.empty();
    for (const Vector3& v : other.vertices)
        vertices.push_back(v + offset);
    if (hadNormals && other.normals.size() == other.vertices.size()) {
        normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    } else {
        // When either side lacks normals the array is dropped for the whole mesh, as a half-filled
        // one would fail IsValid. The other per-vertex arrays follow the same rule.
        normals.clear();
    }
    if (hadUv && other.uv.size() == other.vertices.size()) {
        uv.insert(uv.end(), other.uv.begin(), other.uv.end());
    } else {
        uv.clear();
    }
    if (hadColors && other.colors.size() == other.vertices.size()) {
        colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    } else {
        colors.clear();
    }
    if (hadWeights && other.weights.size() == other.vertices.size()) {
        weights.insert(weights.end(), other.weights.begin(), other.weights.end());
    } else {
        weights.clear();
    }
    const int start = static_cast<int>(triangles.size());
    // Appended indices count from the other mesh's vertex 0, so they move up by the old vertex
    // count: with 24 vertices here, index 3 becomes 27.
    for (int t : other.triangles)
        triangles.push_back(t + base);
    // The appended data becomes one range even if `other` had several submeshes of its own.
    submeshes.push_back({start, static_cast<int>(other.triangles.size())});
    RecalculateBounds();
}

bool Mesh::IsValid() const {
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n)
        return false;
    if (!uv.empty() && uv.size() != n)
        return false;
    if (!colors.empty() && colors.size() != n)
        return false;
    if (!weights.empty() && weights.size() != n)
        return false;
    if (triangles.size() % 3 != 0)
        return false;
    for (int t : triangles) {
        if (t < 0 || static_cast<std::size_t>(t) >= n)
            return false;
    }
    for (const SubMesh& s : submeshes) {
        // Signs are checked before the casts, and the sum is taken in std::size_t so that a large
        // start and count cannot overflow int.
        if (s.indexStart < 0 || s.indexCount < 0 ||
            static_cast<std::size_t>(s.indexStart) + static_cast<std::size_t>(s.indexCount) >
                triangles.size()) {
            return false;
        }
    }
    return true;
}

const Mesh* MeshLibrary::Add(std::string name, Mesh mesh) {
    auto& meshes = Meshes();
    if (meshes.count(name)) {
        Debug::LogWarning("[render] mesh \"" + name + "\" replaced");
    }
    mesh.name = name;
    auto owned = std::make_unique<Mesh>(std::move(mesh));
    const Mesh* out = owned.get();
    // Assigning over an existing entry destroys the old mesh, so a pointer fetched before a
    // replacement must not be used after it.
    meshes[std::move(name)] = std::move(owned);
    return out;
}

const Mesh* MeshLibrary::GetOrCreate(std::string_view name, const std::function<Mesh()>& make) {
    if (const Mesh* m = Find(name))
        return m;
    // With an empty `make`, a mesh without vertices is stored, and later calls find that one
    // instead of building again.
    return Add(std::string(name), make ? make() : Mesh());
}

const Mesh* MeshLibrary::Find(std::string_view name) {
    auto& meshes = Meshes();
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second.get();
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, mesh] : Meshes())
        out.push_back(name);
    return out;
}

namespace {
int generation = 0;
}  // namespace

void MeshLibrary::Clear() {
    Meshes().clear();
    // Replacing a single mesh through Add leaves this counter alone.
    ++generation;
}

int MeshLibrary::Generation() {
    return generation;
}

const Mesh* MeshFilter::mesh() const {
    // Looked up afresh on each call, so a replaced mesh is picked up and no pointer is kept that
    // could dangle.
    return MeshLibrary::Find(meshName);
}

void MeshFilter::Reflect(Reflector& r) {
    Component::Reflect(r);
    KESTREL_FIELD(meshName);
}

}  // namespace kestrel
