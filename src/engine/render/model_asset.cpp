/*
 * Moves models between glTF files, the in-memory ModelAsset and live GameObject trees. Reading
 * turns glTF buffers into engine meshes and a flat node list linked by index; LoadModel also
 * registers the meshes in MeshLibrary, and nodes refer to them by name. Saving looks meshes up by
 * those names, so they must be registered before SaveModel runs. AppendObject and ModelFromObject
 * capture a live tree into an asset, while InstantiateModel and InstantiateChildren build objects
 * from one. Positions, normals and rotations are mirrored in z, and texture v is flipped, once on
 * each crossing between file and engine.
 */
#include "engine/render/model_asset.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace kestrel {

namespace {

// Callers may pass a null error when they only want the result. The message is all this sets; each
// caller still has to return false itself.
void Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
}

// The z mirror between glTF's right-handed frame and the engine's left-handed one.
Vector3 Mirror(Vector3 v) {
    // Applying it twice gives the input back, so reading and writing share it. Index order is
    // copied unchanged in both directions, so this mirror alone reverses a triangle's apparent
    // winding.
    return {v.x, v.y, -v.z};
}
// Mirroring z leaves a turn about z as it was and reverses turns about x and y. For example, 90
// degrees about x, (0.707, 0, 0, 0.707), becomes (-0.707, 0, 0, 0.707).
Quaternion Mirror(Quaternion q) {
    return {-q.x, -q.y, q.z, q.w};
}

/// The float components of an accessor, `components` per element; empty when it is not
/// float data of that size or lies outside its buffer.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components) {
    // ReadMesh passes -1 for an attribute the primitive lacks, so a missing attribute and an
    // unreadable one both come back empty. The caller decides whether that is an error.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        return {};
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components ||
        a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return {};
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return {};
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t elementBytes = sizeof(float) * static_cast<std::size_t>(components);
    // A zero byteStride means the elements are tightly packed. Interleaved data has a larger
    // stride: with positions and normals alternating it is 24 while elementBytes is 12, so ten
    // elements end at 24 * 9 + 12 = 228. The check below therefore counts full strides for all but
    // the last element.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementBytes;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // Inside its view, and the view inside its buffer.
    if (a.count == 0 || a.byteOffset + stride * (a.count - 1) + elementBytes > view.byteLength ||
        view.byteOffset + view.byteLength > data.size())
        return {};
    std::vector<float> out(a.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < a.count; ++i) {
        // Copying bytes works at whatever alignment the data has in the buffer, and steps over
        // other attributes interleaved between the elements.
        std::memcpy(&out[i * static_cast<std::size_t>(components)], &data[start + i * stride],
                    elementBytes);
    }
    return out;
}

// Widens 8, 16 or 32 bit indices to int and gives an empty vector for an accessor it cannot read,
// -1 included. Values are not compared with a vertex count here; ReadMesh does that. A 32 bit
// value too large for int comes out negative, which ReadMesh also rejects.
std::vector<int> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        return {};
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return {};
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return {};
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    std::size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        // Float and signed component types end here and count as unreadable.
        default:
            return {};
    }
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : size;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The zero test has to come first: count is unsigned, so count - 1 would wrap around to a huge
    // number.
    if (a.count == 0 || start + stride * (a.count - 1) + size > data.size())
        return {};
    std::vector<int> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        // Must start at zero, because the copy fills only the low bytes for the narrower types.
        // The two bytes 0x34 0x12 give 0x1234, or 4660, with the upper half left zero.
        std::uint32_t v = 0;
        std::memcpy(&v, &data[start + i * stride], size);  // little-endian, as glTF is
        out[i] = static_cast<int>(v);
    }
    return out;
}

/// The engine mesh of a glTF mesh: its triangle primitives one after another, one submesh each.
bool ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source, Mesh& mesh,
              std::vector<int>& materials, std::string* error) {
    // Primitives sharing their vertices (one per material over the same points) read them once.
    std::map<int, std::pair<int, std::size_t>> shared;  // position accessor: first vertex, count
    for (const tinygltf::Primitive& p : source.primitives) {
        // An unset mode counts as triangles, the glTF default. A skipped primitive adds neither a
        // submesh nor a material, so mesh.submeshes and materials stay in step, entry for entry.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            continue;
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        // If an earlier primitive stored 24 vertices from position accessor 4, another one over
        // accessor 4 adds only its indices and a submesh. A missing POSITION looks up -1, which is
        // never a key, because such a primitive fails below before it is stored.
        if (auto it = shared.find(attribute("POSITION")); it != shared.end()) {
            const std::vector<int> indices = ReadIndices(model, p.indices);
            const std::size_t count = it->second.second;
            if (indices.empty() || indices.size() % 3 != 0 ||
                std::any_of(indices.begin(), indices.end(), [count](int i) {
                    return i < 0 || static_cast<std::size_t>(i) >= count;
                })) {
                Fail(error, "mesh \"" + source.name + "\" has indices out of range");
                return false;
            }
            const int start = static_cast<int>(mesh.triangles.size());
            for (int i : indices)
                mesh.triangles.push_back(it->second.first + i);
            mesh.submeshes.push_back({start, static_cast<int>(indices.size())});
            materials.push_back(p.material);
            continue;
        }
        // Positions are the one attribute a primitive must have. A failure here or below can leave
        // mesh and materials partly filled, so the caller has to discard both.
        const std::vector<float> positions = ReadFloats(model, attribute("POSITION"), 3);
        if (positions.empty()) {
            Fail(error, "mesh \"" + source.name + "\" has a primitive without float positions");
            return false;
        }
        const std::size_t count = positions.size() / 3;
        const std::vector<float> normals = ReadFloats(model, attribute("NORMAL"), 3);
        const std::vector<float> uvs = ReadFloats(model, attribute("TEXCOORD_0"), 2);
        // Four float components are the one color layout accepted; any other comes back empty and
        // is treated as if the primitive had no colors.
        std::vector<float> colors = ReadFloats(model, attribute("COLOR_0"), 4);
        std::vector<int> indices;
        if (p.indices >= 0) {
            indices = ReadIndices(model, p.indices);
            if (indices.empty()) {
                Fail(error, "mesh \"" + source.name + "\" has unreadable indices");
                return false;
            }
        } else {
            // Without an index accessor the vertices are taken in order, three to a triangle, so
            // the count check below also rejects a vertex count that is not a multiple of three.
            for (std::size_t i = 0; i < count; ++i)
                indices.push_back(static_cast<int>(i));
        }
        // Checked against this primitive's own vertex count, before base is added. After the
        // offset, a bad index could land on another primitive's vertices and go unnoticed.
        if (indices.size() % 3 != 0 || std::any_of(indices.begin(), indices.end(), [count](int i) {
                return i < 0 || static_cast<std::size_t>(i) >= count;
            })) {
            Fail(error, "mesh \"" + source.name + "\" has indices out of range");
            return false;
        }
        // File indices start from zero in each primitive, while the engine mesh has one vertex
        // array. With 24 vertices already stored, index 2 of this primitive becomes 26.
        const int base = static_cast<int>(mesh.vertices.size());
        shared[attribute("POSITION")] = {base, count};
        const bool first = mesh.vertices.empty();
        // Each optional array must end up either empty or as long as the vertices. A primitive
        // adds normals only if it has one per vertex and every block before it had them too;
        // otherwise the array is cleared. If the first block has normals, the second none and the
        // third has them again, the second clears the array and the third, finding it empty while
        // vertices exist, adds nothing. UVs and colors follow the same rule.
        const bool withNormals = normals.size() == count * 3 && (first || !mesh.normals.empty());
        const bool withUv = uvs.size() == count * 2 && (first || !mesh.uv.empty());
        const bool withColors = colors.size() == count * 4 && (first || !mesh.colors.empty());
        if (!withNormals)
            mesh.normals.clear();
        if (!withUv)
            mesh.uv.clear();
        if (!withColors)
            mesh.colors.clear();
        for (std::size_t i = 0; i < count; ++i) {
            mesh.vertices.push_back(
                Mirror(Vector3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2])));
            if (withNormals)
                mesh.normals.push_back(
                    Mirror(Vector3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2])));
            // The v axis runs the other way in the engine, so 0.25 in the file becomes 0.75 here;
            // WriteMesh applies the same flip again.
            if (withUv)
                mesh.uv.push_back({uvs[i * 2], 1.0f - uvs[i * 2 + 1]});
            if (withColors)
                mesh.colors.push_back(
                    {colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], colors[i * 4 + 3]});
        }
        const int start = static_cast<int>(mesh.triangles.size());
        for (int i : indices)
            mesh.triangles.push_back(base + i);
        // A submesh is a start and a length in the index array, not in triangles: two triangles
        // give a count of 6.
        mesh.submeshes.push_back({start, static_cast<int>(indices.size())});
        materials.push_back(p.material);
    }
    // Reached when every primitive was skipped as something other than triangles, or when the mesh
    // has none. ReadModel then fails the whole file.
    if (mesh.vertices.empty()) {
        Fail(error, "mesh \"" + source.name + "\" has no triangles");
        return false;
    }
    // Runs after the loop, since one primitive without normals drops them for the whole mesh and
    // they can only be rebuilt once all triangles are in place.
    if (mesh.normals.empty())
        mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return true;
}

// Appends bytes to the one buffer and gives the view over them.
int AddView(tinygltf::Model& model, const void* bytes, std::size_t size, int target) {
    // Buffer 0 must already exist. The padding starts each view on a multiple of 4, as float and
    // 32 bit index data need: after 6 bytes, two zeros are added and the view begins at 8. The
    // padding lies before the offset and is not part of the view's length.
    std::vector<unsigned char>& data = model.buffers[0].data;
    while (data.size() % 4 != 0)
        data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* b = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), b, b + size);
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

// Describes a whole view as count typed elements, starting at the view's first byte, and returns
// the accessor's index. The min and max may stay empty except for positions, for which glTF
// requires them.
int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count,
                std::vector<double> min = {}, std::vector<double> max = {}) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.minValues = std::move(min);
    a.maxValues = std::move(max);
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
}

/// A glTF mesh of an engine mesh: shared vertex data, one primitive per submesh.
int WriteMesh(tinygltf::Model& model, const Mesh& mesh, const std::vector<int>& materials) {
    std::vector<float> positions, normals, uvs, colors;
    // The mesh must have at least one vertex, which SaveModel checks before calling. The bounds
    // are taken after mirroring because negating z swaps its ends: engine z from 1 to 3 is -3 to
    // -1 in the file.
    Vector3 lo = Mirror(mesh.vertices.front()), hi = lo;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = Mirror(mesh.vertices[i]);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        // An optional array is written only when it matches the vertex count; one of another
        // length is left out whole, since glTF needs the attributes of a primitive to have equal
        // counts.
        if (mesh.normals.size() == mesh.vertices.size()) {
            const Vector3 n = Mirror(mesh.normals[i]);
            normals.insert(normals.end(), {n.x, n.y, n.z});
        }
        if (mesh.uv.size() == mesh.vertices.size())
            uvs.insert(uvs.end(), {mesh.uv[i].x, 1.0f - mesh.uv[i].y});
        if (mesh.colors.size() == mesh.vertices.size()) {
            const Color c = mesh.colors[i];
            colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
        }
    }
    const std::size_t n = mesh.vertices.size();
    tinygltf::Mesh out;
    out.name = mesh.name;
    std::map<std::string, int> attributes;
    attributes["POSITION"] =
        AddAccessor(model,
                    AddView(model, positions.data(), positions.size() * sizeof(float),
                            TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n, {lo.x, lo.y, lo.z},
                    {hi.x, hi.y, hi.z});
    if (!normals.empty()) {
        attributes["NORMAL"] =
            AddAccessor(model,
                        AddView(model, normals.data(), normals.size() * sizeof(float),
                                TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
    }
    if (!uvs.empty()) {
        attributes["TEXCOORD_0"] = AddAccessor(
            model,
            AddView(model, uvs.data(), uvs.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER),
            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
    }
    if (!colors.empty()) {
        attributes["COLOR_0"] =
            AddAccessor(model,
                        AddView(model, colors.data(), colors.size() * sizeof(float),
                                TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n);
    }
    // The primitives all point at the same attribute accessors and differ in indices and material.
    // ReadMesh recognizes this by the shared position accessor and stores the vertices once.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh range = mesh.GetSubMesh(s);
        std::vector<std::uint32_t> indices;
        for (int i = range.indexStart; i < range.indexStart + range.indexCount; ++i)
            indices.push_back(
                static_cast<std::uint32_t>(mesh.triangles[static_cast<std::size_t>(i)]));
        // An empty range gets no primitive, because ReadIndices treats zero indices as unreadable
        // and the file could not be loaded again.
        if (indices.empty())
            continue;
        tinygltf::Primitive p;
        p.attributes = attributes;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.indices =
            AddAccessor(model,
                        AddView(model, indices.data(), indices.size() * 4,
                                TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
        // Submeshes past the end of the list get -1, which is glTF's way of having no material.
        p.material = static_cast<std::size_t>(s) < materials.size()
                         ? materials[static_cast<std::size_t>(s)]
                         : -1;
        out.primitives.push_back(p);
    }
    model.meshes.push_back(out);
    return static_cast<int>(model.meshes.size()) - 1;
}

/// What glTF's core material cannot say and the engine draws with: the built-in texture, its
/// tiling and the shader.
tinygltf::Value MaterialExtras(const ModelMaterial& m) {
    tinygltf::Value::Object extras;
    if (!m.texture.empty()) {
        extras["texture"] = tinygltf::Value(m.texture);
        extras["textureScale"] = tinygltf::Value(
            tinygltf::Value::Array{tinygltf::Value(static_cast<double>(m.textureScale.x)),
                                   tinygltf::Value(static_cast<double>(m.textureScale.y))});
    }
    // A negative shader means none was chosen. It is left out, and MakeMaterial then picks one
    // from the alpha after loading.
    if (m.shader >= 0)
        extras["shader"] = tinygltf::Value(m.shader);
    return extras.empty() ? tinygltf::Value() : tinygltf::Value(extras);
}

// Reads back what MaterialExtras wrote. Each value is checked on its own, and one that is absent
// or of the wrong type leaves the field of m as it was, so foreign extras do not fail a load.
void ReadMaterialExtras(const tinygltf::Value& extras, ModelMaterial& m) {
    if (!extras.IsObject())
        return;
    if (extras.Has("texture") && extras.Get("texture").IsString())
        m.texture = extras.Get("texture").Get<std::string>();
    if (extras.Has("textureScale")) {
        const tinygltf::Value& scale = extras.Get("textureScale");
        if (scale.IsArray() && scale.ArrayLen() == 2 && scale.Get(0).IsNumber() &&
            scale.Get(1).IsNumber())
            m.textureScale = Vector2(static_cast<float>(scale.Get(0).GetNumberAsDouble()),
                                     static_cast<float>(scale.Get(1).GetNumberAsDouble()));
    }
    if (extras.Has("shader") && extras.Get("shader").IsNumber()) {
        const int shader = static_cast<int>(extras.Get("shader").GetNumberAsDouble());
        // MakeMaterial casts this number to ShaderKind, so one outside the range is dropped here
        // and the choice by alpha applies.
        if (shader >= 0 && shader <= static_cast<int>(ShaderKind::Transparent))
            m.shader = shader;
    }
}

/// A material of the asset's values (ShaderKind from the asset, else see-through by alpha).
Material MakeMaterial(const std::string& name, const ModelMaterial& m) {
    // An explicit shader wins even over a low alpha. Without one, alpha 0.5 gives Transparent and
    // alpha 1 gives Lit; the margin below 1 absorbs rounding.
    const ShaderKind shader = m.shader >= 0        ? static_cast<ShaderKind>(m.shader)
                              : m.color.a < 0.999f ? ShaderKind::Transparent
                                                   : ShaderKind::Lit;
    Material material(name, shader);
    material.color = m.color;
    material.emissionColor = m.emission;
    material.smoothness = m.smoothness;
    material.mainTexture = m.texture;
    material.mainTextureScale = m.textureScale;
    return material;
}

}  // namespace

// Reads first and registers afterwards, so a file that fails to read adds nothing to MeshLibrary
// and leaves out unchanged.
bool LoadModel(const std::string& path, ModelAsset& out, std::string* error) {
    std::vector<Mesh> meshes;
    if (!ReadModel(path, out, meshes, error))
        return false;
    for (Mesh& mesh : meshes) {
        // Copied out first because the mesh is moved in the same call, and its name could already
        // be gone when the first argument is read.
        std::string name = mesh.name;
        MeshLibrary::Add(std::move(name), std::move(mesh));
    }
    return true;
}

// Parses a file into an asset and a list of meshes without touching MeshLibrary. The asset is
// built in a local and moved to out at the very end, so out keeps its old value on failure; meshes
// is cleared at once and may then hold some of the file's meshes.
bool ReadModel(const std::string& path, ModelAsset& out, std::vector<Mesh>& meshes,
               std::string* error) {
    meshes.clear();
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = std::filesystem::path(path).extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        Fail(error, path + ": " + (err.empty() ? "not a glTF file" : err));
        return false;
    }
    ModelAsset asset;
    asset.name = std::filesystem::path(path).stem().string();
    for (const tinygltf::Material& m : model.materials) {
        // One entry is added per glTF material, in file order, so the material indices stored on
        // primitives can be used directly in asset.materials.
        ModelMaterial mm;
        mm.name = m.name;
        const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            mm.color = Color(static_cast<float>(c[0]), static_cast<float>(c[1]),
                             static_cast<float>(c[2]), static_cast<float>(c[3]));
        if (m.emissiveFactor.size() == 3)
            mm.emission = Color(static_cast<float>(m.emissiveFactor[0]),
                                static_cast<float>(m.emissiveFactor[1]),
                                static_cast<float>(m.emissiveFactor[2]), 1.0f);
        // Smoothness is the complement of roughness: 0.75 in the file gives 0.25 here. The clamp
        // keeps out-of-range files within 0 to 1.
        mm.smoothness = std::clamp(
            1.0f - static_cast<float>(m.pbrMetallicRoughness.roughnessFactor), 0.0f, 1.0f);
        ReadMaterialExtras(m.extras, mm);
        asset.materials.push_back(mm);
    }
    // Meshes into the library, under the asset's name.
    std::vector<std::string> meshNames(model.meshes.size());
    std::vector<std::vector<int>> meshMaterials(model.meshes.size());
    // Meshes over the same data (one per set of materials) are one engine mesh.
    std::map<std::vector<int>, std::string> byData;
    std::map<std::string, int> taken;
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        // The key lists the position and index accessors of each primitive in turn. Two meshes
        // that both give {0, 3} differ at most in their materials, so the second takes over the
        // first one's name and no new mesh is made. This undoes the split SaveModel makes for
        // nodes with different materials.
        std::vector<int> data;
        for (const tinygltf::Primitive& p : model.meshes[i].primitives) {
            auto position = p.attributes.find("POSITION");
            data.push_back(position == p.attributes.end() ? -1 : position->second);
            data.push_back(p.indices);
        }
        if (auto same = byData.find(data); same != byData.end()) {
            meshNames[i] = same->second;
            for (const tinygltf::Primitive& p : model.meshes[i].primitives) {
                // The same test as in ReadMesh, so a reused mesh gets one material per submesh,
                // just like one that was read.
                if (p.mode == -1 || p.mode == TINYGLTF_MODE_TRIANGLES)
                    meshMaterials[i].push_back(p.material);
            }
            continue;
        }
        Mesh mesh;
        if (!ReadMesh(model, model.meshes[i], mesh, meshMaterials[i], error)) {
            if (error)
                *error = path + ": " + *error;
            return false;
        }
        // An unnamed mesh is called after its position in the file, such as "mesh2". Repeated
        // names get a number: three meshes called "Box" in a model "crate" become "crate/Box",
        // "crate/Box#1" and "crate/Box#2".
        std::string base =
            model.meshes[i].name.empty() ? "mesh" + std::to_string(i) : model.meshes[i].name;
        if (const int n = taken[base]++; n > 0)
            base += "#" + std::to_string(n);
        meshNames[i] = asset.name + "/" + base;
        byData.emplace(data, meshNames[i]);
        mesh.name = meshNames[i];
        meshes.push_back(std::move(mesh));
    }
    std::vector<bool> isChild(model.nodes.size(), false);
    for (const tinygltf::Node& n : model.nodes) {
        ModelNode node;
        node.name = n.name;
        if (n.translation.size() == 3)
            node.position = Mirror(Vector3(static_cast<float>(n.translation[0]),
                                           static_cast<float>(n.translation[1]),
                                           static_cast<float>(n.translation[2])));
        if (n.rotation.size() == 4)
            node.rotation = Mirror(
                Quaternion(static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                           static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])));
        if (n.scale.size() == 3)
            node.scale = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                 static_cast<float>(n.scale[2]));
        // The flag is stored inverted and only for inactive nodes, so a file without it keeps the
        // node's default.
        if (n.extras.IsObject() && n.extras.Has("hidden") && n.extras.Get("hidden").IsBool())
            node.active = !n.extras.Get("hidden").Get<bool>();
        if (n.mesh >= 0 && n.mesh < static_cast<int>(meshNames.size())) {
            node.mesh = meshNames[static_cast<std::size_t>(n.mesh)];
            node.materials = meshMaterials[static_cast<std::size_t>(n.mesh)];
        }
        // A child that is out of range or already claimed fails the load, so each node has at most
        // one parent. A walk down from a root therefore meets no node twice and always ends, which
        // the recursion in InstantiateModel depends on.
        for (int c : n.children) {
            if (c < 0 || c >= static_cast<int>(model.nodes.size()) ||
                isChild[static_cast<std::size_t>(c)]) {
                Fail(error, path + ": node \"" + n.name + "\" has a bad child");
                return false;
            }
            isChild[static_cast<std::size_t>(c)] = true;
            node.children.push_back(c);
        }
        asset.nodes.push_back(node);
    }
    // Roots are the nodes that no other node lists as a child; the scenes in the file are not
    // consulted.
    for (std::size_t i = 0; i < asset.nodes.size(); ++i) {
        if (!isChild[i])
            asset.roots.push_back(static_cast<int>(i));
    }
    out = std::move(asset);
    return true;
}

// Rebuilds a glTF model from the asset and writes it as one file. Nodes and materials keep their
// order, so the child, root and material indices carry over unchanged. It fails if a node names a
// mesh that is not in MeshLibrary or has no vertices.
bool SaveModel(const ModelAsset& asset, const std::string& path, std::string* error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Kestrel model kit";
    // AddView appends to buffer 0, so it has to exist before the first mesh is written.
    model.buffers.resize(1);
    for (const ModelMaterial& m : asset.materials) {
        tinygltf::Material out;
        out.name = m.name;
        out.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
        out.pbrMetallicRoughness.metallicFactor = 0.0;
        out.pbrMetallicRoughness.roughnessFactor = 1.0 - m.smoothness;
        out.emissiveFactor = {m.emission.r, m.emission.g, m.emission.b};
        if (m.color.a < 0.999f)
            out.alphaMode = "BLEND";
        out.extras = MaterialExtras(m);
        model.materials.push_back(out);
    }
    // A mesh shared by nodes is written once; glTF keeps materials on the mesh's primitives,
    // so nodes showing it in other materials get meshes of their own over the same data.
    std::map<std::string, int> written;
    std::map<std::string, int> variants;
    for (const ModelNode& node : asset.nodes) {
        tinygltf::Node out;
        out.name = node.name;
        const Vector3 p = Mirror(node.position);
        const Quaternion q = Mirror(node.rotation);
        out.translation = {p.x, p.y, p.z};
        out.rotation = {q.x, q.y, q.z, q.w};
        out.scale = {node.scale.x, node.scale.y, node.scale.z};
        out.children = node.children;
        if (!node.active) {
            tinygltf::Value::Object extras;
            extras["hidden"] = tinygltf::Value(true);
            out.extras = tinygltf::Value(extras);
        }
        if (!node.mesh.empty()) {
            // The vertex and index data are written for the first node that shows this mesh, with
            // that node's materials; later nodes find the entry here.
            auto it = written.find(node.mesh);
            if (it == written.end()) {
                const Mesh* mesh = MeshLibrary::Find(node.mesh);
                if (!mesh || mesh->vertices.empty()) {
                    Fail(error, "no mesh \"" + node.mesh + "\" for node \"" + node.name + "\"");
                    return false;
                }
                it = written.emplace(node.mesh, WriteMesh(model, *mesh, node.materials)).first;
            }
            // Mesh and material list together, for example "crate/Box|2|0". Nodes that agree on
            // both share one glTF mesh.
            std::string key = node.mesh;
            for (int m : node.materials)
                key += "|" + std::to_string(m);
            auto v = variants.find(key);
            if (v == variants.end()) {
                // A copy, so it stays valid when model.meshes grows below. It keeps the accessor
                // indices, so a variant costs a few primitives and no vertex data. If the first
                // node shows a mesh in material 0 and the next in material 1, the second gets its
                // own glTF mesh over the same accessors.
                tinygltf::Mesh variant = model.meshes[static_cast<std::size_t>(it->second)];
                // This form of equal also compares lengths, so a list with more or fewer entries
                // than there are primitives does not count as the same.
                const bool same =
                    std::equal(variant.primitives.begin(), variant.primitives.end(),
                               node.materials.begin(), node.materials.end(),
                               [](const tinygltf::Primitive& p, int m) { return p.material == m; });
                int index = it->second;
                if (!same) {
                    for (std::size_t i = 0; i < variant.primitives.size(); ++i)
                        variant.primitives[i].material =
                            i < node.materials.size() ? node.materials[i] : -1;
                    model.meshes.push_back(variant);
                    index = static_cast<int>(model.meshes.size()) - 1;
                }
                v = variants.emplace(key, index).first;
            }
            out.mesh = v->second;
        }
        model.nodes.push_back(out);
    }
    tinygltf::Scene scene;
    scene.name = asset.name;
    scene.nodes = asset.roots;
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    // The last flag selects binary output, whatever the extension of path. ReadModel chooses its
    // loader by extension, so only a path ending in ".glb" can be loaded again through it.
    if (!writer.WriteGltfSceneToFile(&model, path, true, true, false, true)) {
        Fail(error, "cannot write " + path);
        return false;
    }
    return true;
}

// Adds root and everything below it to the asset and returns the index of root's node. It does not
// touch asset.roots, so the caller decides whether the new node is a root. Can be called
// repeatedly on one asset, with materials shared between the calls.
int AppendObject(ModelAsset& asset, const GameObject& root, const MaterialSlots& slots) {
    // Materials already in the asset are found by name (a slot's name, else their own).
    auto materialIndex = [&](const Material* m) {
        std::string name = m->name;
        // A slot name replaces the material's own, so that InstantiateChildren can later swap in
        // whatever material the caller gives for that slot. If several slots hold the same
        // material, the last one wins.
        for (const auto& [slot, material] : slots) {
            if (material == m)
                name = slot;
        }
        // A match by name is enough: the values stored first are kept, even if this material's
        // differ.
        for (std::size_t i = 0; i < asset.materials.size(); ++i) {
            if (asset.materials[i].name == name)
                return static_cast<int>(i);
        }
        ModelMaterial mm;
        mm.name = name;
        mm.color = m->color;
        mm.emission = m->emissionColor;
        mm.smoothness = m->smoothness;
        mm.texture = m->mainTexture;
        mm.textureScale = m->mainTextureScale;
        mm.shader = static_cast<int>(m->shader);
        asset.materials.push_back(mm);
        return static_cast<int>(asset.materials.size()) - 1;
    };
    std::function<int(const GameObject&)> add = [&](const GameObject& go) {
        ModelNode node;
        node.name = go.name;
        node.active = go.activeSelf();
        const Transform* t = go.transform();
        node.position = t->localPosition();
        node.rotation = t->localRotation();
        node.scale = t->localScale();
        if (const auto* filter = go.GetComponent<MeshFilter>())
            node.mesh = filter->meshName;
        if (const auto* renderer = go.GetComponent<MeshRenderer>()) {
            // A null material still takes a place, as -1, so the ones after it stay on their
            // submeshes.
            for (const Material* m : renderer->sharedMaterials())
                node.materials.push_back(m ? materialIndex(m) : -1);
        }
        // The node is stored before its children, so a parent's index is lower than theirs and is
        // known before the recursion.
        const int index = static_cast<int>(asset.nodes.size());
        asset.nodes.push_back(node);
        for (const Transform* child : t->children()) {
            // The recursion can grow and reallocate asset.nodes, so the parent is looked up by
            // index again afterwards; a reference kept across the call could dangle.
            const int c = add(*child->gameObject());
            asset.nodes[static_cast<std::size_t>(index)].children.push_back(c);
        }
        return index;
    };
    return add(root);
}

ModelAsset ModelFromObject(const GameObject& root, std::string name) {
    ModelAsset asset;
    asset.name = std::move(name);
    asset.roots.push_back(AppendObject(asset, root));
    return asset;
}

// Creates an object named after the asset and builds every root under it, so a model with several
// roots still gives one object to move or delete.
GameObject* InstantiateModel(World& world, const ModelAsset& asset, Transform* parent) {
    std::vector<Material*> materials;
    for (const ModelMaterial& m : asset.materials) {
        // Prefixed with the asset's name, so two models can each have a material called "Wood"
        // without sharing it.
        const std::string name = asset.name + "/" + m.name;
        Material* material = MaterialLibrary::GetOrCreate(name, [&] {
            return Material(name, m.color.a < 0.999f ? ShaderKind::Transparent : ShaderKind::Lit);
        });
        // Written on every call, also to a material that already exists, so a new instance resets
        // these values for earlier instances of the same model too.
        material->color = m.color;
        material->emissionColor = m.emission;
        material->smoothness = m.smoothness;
        materials.push_back(material);
    }
    GameObject* root = world.CreateGameObject(asset.name, parent);
    std::function<void(int, Transform*)> make = [&](int index, Transform* under) {
        if (index < 0 || index >= static_cast<int>(asset.nodes.size()))
            return;
        const ModelNode& node = asset.nodes[static_cast<std::size_t>(index)];
        GameObject* go = world.CreateGameObject(node.name, under);
        go->transform()->SetLocalPosition(node.position);
        go->transform()->SetLocalRotation(node.rotation);
        go->transform()->SetLocalScale(node.scale);
        if (!node.mesh.empty()) {
            go->AddComponent<MeshFilter>(node.mesh);
            std::vector<Material*> slots;
            // An index outside the list becomes null rather than being dropped, which keeps the
            // later materials in their places.
            for (int m : node.materials) {
                slots.push_back(m >= 0 && m < static_cast<int>(materials.size())
                                    ? materials[static_cast<std::size_t>(m)]
                                    : nullptr);
            }
            go->AddComponent<MeshRenderer>()->SetSharedMaterials(slots);
        }
        for (int c : node.children)
            make(c, go->transform());
    };
    for (int r : asset.roots)
        make(r, root->transform());
    return root;
}

// Returns the node index of the first root with this name, or -1. InstantiateChildren does nothing
// for -1, so the result can be passed on unchecked.
int FindRoot(const ModelAsset& asset, std::string_view name) {
    for (int r : asset.roots) {
        if (r >= 0 && r < static_cast<int>(asset.nodes.size()) &&
            asset.nodes[static_cast<std::size_t>(r)].name == name)
            return r;
    }
    return -1;
}

// Builds the subtrees below a node directly under parent. The node itself gets no object, and its
// own transform and mesh are not applied, so parent takes its place.
void InstantiateChildren(World& world, const ModelAsset& asset, int node, Transform* parent,
                         const MaterialSlots& slots) {
    if (node < 0 || node >= static_cast<int>(asset.nodes.size()))
        return;
    // Filled as materials are asked for and kept for this call, so materials that no built node
    // uses are never created. The size is fixed here, which keeps the reference taken in the
    // lambda valid.
    std::vector<Material*> materials(asset.materials.size(), nullptr);
    auto material = [&](int m) -> Material* {
        if (m < 0 || m >= static_cast<int>(materials.size()))
            return nullptr;
        Material*& slot = materials[static_cast<std::size_t>(m)];
        if (slot)
            return slot;
        const ModelMaterial& mm = asset.materials[static_cast<std::size_t>(m)];
        // The caller's material for a slot of this name comes before the library.
        for (const auto& [name, given] : slots) {
            if (name == mm.name)
                return slot = given;
        }
        // The name has no asset prefix here, so models that use the same material name share one
        // library entry. Unlike InstantiateModel, nothing is written to the material after this.
        return slot =
                   MaterialLibrary::GetOrCreate(mm.name, [&] { return MakeMaterial(mm.name, mm); });
    };
    std::function<void(int, Transform*)> make = [&](int index, Transform* under) {
        if (index < 0 || index >= static_cast<int>(asset.nodes.size()))
            return;
        const ModelNode& n = asset.nodes[static_cast<std::size_t>(index)];
        GameObject* go = world.CreateGameObject(n.name, under);
        Transform* t = go->transform();
        t->SetLocalPosition(n.position);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        if (!n.mesh.empty()) {
            go->AddComponent<MeshFilter>(n.mesh);
            auto* renderer = go->AddComponent<MeshRenderer>();
            if (n.materials.size() == 1) {
                renderer->SetSharedMaterial(material(n.materials.front()));
            } else {
                std::vector<Material*> list;
                for (int m : n.materials)
                    list.push_back(material(m));
                renderer->SetSharedMaterials(list);
            }
        }
        // Children of an inactive node are still built, so the branch is complete if it is
        // switched on later.
        if (!n.active)
            go->SetActive(false);
        for (int c : n.children)
            make(c, t);
    };
    for (int c : asset.nodes[static_cast<std::size_t>(node)].children)
        make(c, parent);
}

// Searches depth first, testing root before its children and each child's whole branch before the
// next sibling. With duplicate names, a deep match in the first branch therefore wins over a
// direct child further on. Gives null when nothing matches.
Transform* FindNode(Transform* root, std::string_view name) {
    if (!root)
        return nullptr;
    if (root->gameObject()->name == name)
        return root;
    for (Transform* child : root->children()) {
        if (Transform* found = FindNode(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace kestrel
