/*
 * Supplies the meshes, materials and small objects that scene builders put machines, vehicles,
 * trees and rocks together from. Scenery meshes are asked for by variant: the model cache is tried
 * first, and the matching kit function makes the shape when the cache has none. Machine parts take
 * the same route through Parts, which runs the caller's kit when the group cannot be read and,
 * while recording, stores what the kit built under the group's name. Meshes and materials live in
 * shared libraries keyed by name, so repeated calls reuse one entry and a change to a material
 * reaches whatever else uses it.
 */
#include "scenes/builders/models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_cache.h"
#include "engine/render/renderer.h"

namespace kestrel::scenes::models {

// Two callers giving the same name get the same material, and the later call's shader, colour and
// texture win for both. Only the fields assigned here are reset, so a smoothness set earlier
// survives.
Material* SharedMaterial(const std::string& name, Color color, ShaderKind shader,
                         const std::string& texture, Vector2 textureScale) {
    // Set up in place: replacing a library material would leave renderers of a scene built
    // before pointing at the old one.
    Material* m = MaterialLibrary::GetOrCreate(name, [&] { return Material(name, shader); });
    m->shader = shader;
    m->color = color;
    m->mainTexture = texture;
    m->mainTextureScale = textureScale;
    m->mainTextureOffset = Vector2::zero();
    return m;
}

// The mesh is looked up on each call, so it is made again if the library no longer has it. The
// returned name is a string literal and can be kept for as long as needed.
const char* UnitBox() {
    MeshLibrary::GetOrCreate("unit_box", [] { return MeshBuilder::Box(Vector3::one()); });
    return "unit_box";
}
const char* UnitCylinder() {
    // Radius 0.5 and height 1 make a part's scale read directly as diameter and length.
    MeshLibrary::GetOrCreate("unit_cylinder", [] { return MeshBuilder::Cylinder(0.5f, 1.0f, 20); });
    return "unit_cylinder";
}
const char* UnitSphere() {
    MeshLibrary::GetOrCreate("unit_sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 8); });
    return "unit_sphere";
}
const char* UnitCone() {
    MeshLibrary::GetOrCreate("unit_cone", [] { return MeshBuilder::Cone(0.5f, 1.0f, 20); });
    return "unit_cone";
}
const char* UnitArrow() {
    MeshLibrary::GetOrCreate("unit_arrow",
                             [] { return MeshBuilder::Arrow(1.0f, 0.28f, 0.7f, 0.45f); });
    return "unit_arrow";
}

namespace {

// Deterministic noise for shapes, in -1..1.
float Jitter(int a, int b) {
    // The arithmetic is done unsigned so that large products wrap round; signed overflow would be
    // undefined. The same pair gives the same value on each run, which keeps exported shapes
    // repeatable.
    std::uint32_t h =
        static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits, 0 to 65535, divided by 32767.5 give 0 to 2, and taking off 1 centres the
    // range on zero.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Factors above 1 brighten and nothing is clamped here; alpha is set to 1 whatever the input had.
Color Shade(Color c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, 1.0f);
}

}  // namespace

/// Adds `part` to `into` in one submesh: moved, scaled, coloured, its normals recomputed from
/// its faces so each face is flat (the low-poly look, lit evenly across the face).
void AddFaceted(Mesh& into, const Mesh& part, Vector3 offset, Vector3 scale, Color color) {
    // Vertices are written out three per triangle and not shared, because neighbouring faces need
    // different normals at the same corner. The bound t + 2 drops an incomplete triangle at the
    // end of the index list.
    for (std::size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3 v = part.vertices[static_cast<std::size_t>(part.triangles[t + k])];
            p[k] = Vector3(v.x * scale.x, v.y * scale.y, v.z * scale.z) + offset;
        }
        // Clockwise from the front in a left-handed frame: the normal is (b - a) × (c - a).
        Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        const float len = n.magnitude();
        // The cross product's length is twice the triangle's area. A collapsed triangle has no
        // direction, and dividing by its length would put infinities or NaNs into the normals.
        if (len < 1e-9f)
            continue;
        n = n / len;
        for (int k = 0; k < 3; ++k) {
            into.triangles.push_back(static_cast<int>(into.vertices.size()));
            into.vertices.push_back(p[k]);
            into.normals.push_back(n);
            into.uv.push_back(Vector2::zero());
            into.colors.push_back(color);
        }
    }
}

void AddQuad(Mesh& into, Vector3 centre, Vector3 halfRight, Vector3 halfUp, Vector3 facing,
             Color color) {
    // The corners run round the rectangle from lower left. With halfRight along +x and halfUp
    // along +y the cross product points to -z, so a quad facing -z keeps the first index order and
    // one facing +z takes the flipped order.
    const Vector3 corners[4] = {centre - halfRight - halfUp, centre - halfRight + halfUp,
                                centre + halfRight + halfUp, centre + halfRight - halfUp};
    // Clockwise seen from the front: the normal (b - a) × (c - a) points to the viewer.
    const bool flip = Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]),
                                   facing) < 0.0f;
    // Lighting uses the caller's facing while the winding comes from the corners, so facing must
    // not be zero and should be perpendicular to the rectangle for the two to agree.
    const Vector3 normal = facing.normalized();
    const int first = static_cast<int>(into.vertices.size());
    for (const Vector3& c : corners) {
        into.vertices.push_back(c);
        into.normals.push_back(normal);
        into.uv.push_back(Vector2::zero());
        into.colors.push_back(color);
    }
    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (int k : order[flip ? 1 : 0])
        into.triangles.push_back(first + k);
}

const char* KitConifer(int variant) {
    static const char* const names[] = {"model_conifer_0", "model_conifer_1", "model_conifer_2"};
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 2, and so picks the last shape.
    const int v = ((variant % 3) + 3) % 3;
    // The lambda runs only when the library has no mesh of that name. It can use the names table
    // without capturing it because the table is static.
    MeshLibrary::GetOrCreate(names[v], [v] {
        Mesh m;
        m.name = names[v];
        const Color bark{0.40f, 0.28f, 0.18f, 1.0f};
        const Color needles[] = {
            {0.16f, 0.38f, 0.18f, 1.0f}, {0.20f, 0.44f, 0.20f, 1.0f}, {0.13f, 0.33f, 0.17f, 1.0f}};
        // Centred at 0.16 and 0.32 tall, the trunk stands on y = 0 and ends inside the lowest
        // tier, which starts at 0.2.
        AddFaceted(m, MeshBuilder::Cylinder(0.5f, 1.0f, 7), {0, 0.16f, 0}, {0.09f, 0.32f, 0.09f},
                   bark);
        // Three tiers, each narrower and higher, a little turned against the one below.
        const float lean = 0.015f * static_cast<float>(v - 1);
        // The tiers overlap so that no gap shows: the first runs from 0.2 to 0.67 and the second
        // starts at 0.43. Variant 0 leans a little to -x, 1 stands upright and 2 leans to +x, the
        // shift growing with height.
        for (int tier = 0; tier < 3; ++tier) {
            const float k = 1.0f - 0.26f * static_cast<float>(tier);
            const float base = 0.2f + 0.23f * static_cast<float>(tier);
            Mesh cone = MeshBuilder::Cone(0.5f, 1.0f, 8 - tier);
            AddFaceted(m, cone, {lean * tier, base, 0.0f},
                       {0.62f * k, 0.42f * k + 0.05f, 0.62f * k},
                       Shade(needles[v], 0.9f + 0.1f * static_cast<float>(tier)));
        }
        m.RecalculateBounds();
        return m;
    });
    return names[v];
}

const char* KitBroadleaf(int variant) {
    static const char* const names[] = {"model_broadleaf_0", "model_broadleaf_1",
                                        "model_broadleaf_2"};
    const int v = ((variant % 3) + 3) % 3;
    MeshLibrary::GetOrCreate(names[v], [v] {
        Mesh m;
        m.name = names[v];
        const Color bark{0.36f, 0.27f, 0.19f, 1.0f};
        const Color leaves[] = {
            {0.27f, 0.50f, 0.20f, 1.0f}, {0.33f, 0.52f, 0.18f, 1.0f}, {0.24f, 0.45f, 0.22f, 1.0f}};
        AddFaceted(m, MeshBuilder::Cylinder(0.5f, 1.0f, 7), {0, 0.25f, 0}, {0.1f, 0.5f, 0.1f},
                   bark);
        const Mesh clump = MeshBuilder::Sphere(0.5f, 7, 4);
        // The first clump is the large one in the middle and the other three sit round it 2.4
        // radians apart. Adding v turns the crown from one variant to the next. Swapping the
        // arguments of Jitter gives size and height separate noise wherever i and v differ.
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 2.4f + static_cast<float>(v);
            const float r = i == 0 ? 0.0f : 0.17f;
            const float size = (i == 0 ? 0.55f : 0.38f) * (1.0f + 0.1f * Jitter(v, i));
            AddFaceted(
                m, clump,
                {std::cos(a) * r, i == 0 ? 0.68f : 0.58f + 0.06f * Jitter(i, v), std::sin(a) * r},
                {size, size * 0.85f, size}, Shade(leaves[v], 0.88f + 0.06f * i));
        }
        m.RecalculateBounds();
        return m;
    });
    return names[v];
}

const char* KitRockMesh(int variant) {
    static const char* const names[] = {"model_rock_0", "model_rock_1", "model_rock_2",
                                        "model_rock_3"};
    const int v = ((variant % 4) + 4) % 4;
    MeshLibrary::GetOrCreate(names[v], [v] {
        // A coarse sphere pushed in and out by noise over its directions, flat underneath.
        Mesh sphere = MeshBuilder::Sphere(0.5f, 9, 6);
        // Noise is looked up by position rounded to eighths, not by vertex index, so vertices that
        // share a place, as along a sphere's seam, get the same push and the surface does not
        // split open. Each point moves to between 0.78 and 1.22 of its distance from the centre.
        for (Vector3& p : sphere.vertices) {
            const int qx = static_cast<int>(std::lround(p.x * 8.0f));
            const int qy = static_cast<int>(std::lround(p.y * 8.0f));
            const int qz = static_cast<int>(std::lround(p.z * 8.0f));
            const float k = 1.0f + 0.22f * Jitter(qx * 31 + qz + v * 101, qy);
            p = p * k;
            // The cut comes after the push. Even the smallest push leaves the lowest point at
            // -0.39, so there is always something to flatten at -0.32.
            p.y = std::max(p.y, -0.32f);
        }
        Mesh m;
        m.name = names[v];
        const float grey = 0.42f + 0.04f * static_cast<float>(v);
        // The pushed sphere's own normals no longer fit its shape; AddFaceted ignores them and
        // works out new ones.
        AddFaceted(m, sphere, Vector3::zero(), Vector3::one(),
                   {grey, grey * 0.97f, grey * 0.92f, 1.0f});
        m.RecalculateBounds();
        return m;
    });
    return names[v];
}

namespace {

/// The mesh of a one-part scenery model (its first mesh), else the kit's.
const char* SceneryMesh(const std::string& model, const char* (*kit)(int), int variant) {
    // Only the mesh name is taken, so a pose on the model's node has no effect on the scenery.
    if (const ModelAsset* asset = ModelCache::Get(model)) {
        for (const ModelNode& node : asset->nodes) {
            if (!node.mesh.empty()) {
                // Names handed out stay valid however often the cache is read again.
                static std::set<std::string, std::less<>> names;
                // A set's elements stay where they are when others are inserted, which keeps
                // earlier c_str() pointers good; strings in a growing vector could move.
                return names.insert(node.mesh).first->c_str();
            }
        }
    }
    // Reached both when the cache has no such model and when none of its nodes carries a mesh.
    return kit(variant);
}

}  // namespace

// The variant is wrapped here as well as in the kit because it becomes part of the file name: -1
// asks for conifer_2.
const char* Conifer(int variant) {
    const int v = ((variant % 3) + 3) % 3;
    return SceneryMesh("conifer_" + std::to_string(v), KitConifer, v);
}

const char* Broadleaf(int variant) {
    const int v = ((variant % 3) + 3) % 3;
    return SceneryMesh("broadleaf_" + std::to_string(v), KitBroadleaf, v);
}

const char* RockMesh(int variant) {
    const int v = ((variant % 4) + 4) % 4;
    return SceneryMesh("rock_" + std::to_string(v), KitRockMesh, v);
}

bool Parts(World& world, Transform* parent, const std::string& model, const std::string& group,
           const std::function<void()>& kit, const MaterialSlots& slots) {
    if (const ModelAsset* asset = ModelCache::Get(model)) {
        if (const int node = FindRoot(*asset, group); node >= 0) {
            InstantiateChildren(world, *asset, node, parent, slots);
            return true;
        }
        static std::set<std::string, std::less<>> reported;
        // Insertion succeeds only the first time, so a group missing from a model used many times
        // is logged once; the kit still runs on each call.
        if (reported.insert(model + "/" + group).second)
            Debug::LogError("Model \"" + model + "\" has no part group \"" + group +
                            "\": its built-in shape is drawn instead");
    }
    // The parent may already hold other objects. Counting them first lets the recording below take
    // only what the kit adds after them, so the kit must build directly under this parent.
    const std::size_t before = parent->children().size();
    kit();
    if (ModelCache::Recording()) {
        ModelAsset& asset = ModelCache::Record(model);
        // The first build of a group is the one recorded; later builds of the same group, such as
        // a second identical machine, add nothing.
        if (FindRoot(asset, group) < 0) {
            const int node = static_cast<int>(asset.nodes.size());
            ModelNode pivot;
            pivot.name = group;
            asset.nodes.push_back(pivot);
            asset.roots.push_back(node);
            const std::vector<Transform*> children = parent->children();
            // The group's node is reached by index each time, since appending objects can grow the
            // node list and leave a reference dangling.
            for (std::size_t i = before; i < children.size(); ++i) {
                const int c = AppendObject(asset, *children[i]->gameObject(), slots);
                asset.nodes[static_cast<std::size_t>(node)].children.push_back(c);
            }
        }
    }
    return false;
}

bool ScaledParts(World& world, Transform* parent, const std::string& model,
                 const std::string& group, const std::function<void()>& kit, Vector3 offset,
                 Vector3 scale, const MaterialSlots& slots) {
    // Parts records before the loop below resizes anything, so the stored model keeps its unit
    // size. The loop then treats file parts and kit parts alike and leaves the parent's earlier
    // children alone. With scale 10 and offset 3 along x, a part at 0.5 lands at 8.
    const std::size_t before = parent->children().size();
    const bool fromFile = Parts(world, parent, model, group, kit, slots);
    const std::vector<Transform*> children = parent->children();
    for (std::size_t i = before; i < children.size(); ++i) {
        Transform* t = children[i];
        t->SetLocalPosition(offset + Vector3::Scale(t->localPosition(), scale));
        t->SetLocalScale(Vector3::Scale(t->localScale(), scale));
    }
    return fromFile;
}

// Null passes straight through, so the call can be wrapped round an expression that yields a
// material.
Material* SetSmoothness(Material* material, float smoothness) {
    if (material)
        material->smoothness = smoothness;
    return material;
}

void Mirrors(World& world, Transform* parent, Vector3 outer, float scale, Material* housing,
             Material* glass) {
    // Multiplying x by side mirrors the pair. The position in outer is used as given; only the
    // part sizes and the small offsets follow scale.
    for (float side : {1.0f, -1.0f}) {
        const std::string n = side > 0.0f ? "R" : "L";
        const Vector3 head{outer.x * side, outer.y, outer.z};
        // The arm from the cab's side out to the head.
        Box(world, "MirrorArm" + n, parent,
            {head.x - side * 0.12f * scale, head.y - 0.25f * scale, head.z},
            Vector3(0.28f, 0.05f, 0.05f) * scale, housing);
        Box(world, "Mirror" + n, parent, head, Vector3(0.08f, 0.42f, 0.2f) * scale, housing);
        // The glass sits on the rear face (-z). At scale 1 the housing ends 0.1 behind the head
        // and the glass reaches 0.115, so it stands proud and the two surfaces do not flicker.
        Box(world, "MirrorGlass" + n, parent, {head.x, head.y, head.z - 0.105f * scale},
            Vector3(0.06f, 0.36f, 0.02f) * scale, glass);
    }
}

// The parts hang on an unscaled pivot, so turning the pivot spins the whole wheel without
// distorting it.
GameObject* Wheel(World& world, std::string name, Transform* parent, Vector3 position,
                  float diameter, float width, bool outerOnRight, Material* tyre, Material* rim,
                  Material* hub) {
    GameObject* pivot = Pivot(world, std::move(name), parent, position);
    Transform* t = pivot->transform();
    const float side = outerOnRight ? 1.0f : -1.0f;
    CylinderX(world, "Tyre", t, Vector3::zero(), diameter, width, tyre);
    CylinderX(world, "Tread", t, Vector3::zero(), diameter * 1.02f, width * 0.7f, tyre);
    // The rim is slightly wider than the tyre and pushed outward: its outer face lies at 0.60 of
    // the width against the tyre's 0.50, while its inner face at 0.44 stays hidden inside the
    // tyre. The hub reaches further out, to 0.67.
    CylinderX(world, "Rim", t, {side * width * 0.08f, 0, 0}, diameter * 0.6f, width * 1.04f, rim);
    CylinderX(world, "Hub", t, {side * width * 0.12f, 0, 0}, diameter * 0.22f, width * 1.1f, hub);
    for (int i = 0; i < 5; ++i) {
        // 1.2566 radians is a fifth of a turn. The circle lies in y and z because the axle runs
        // along x, and its radius of 0.17 diameters falls between the hub's 0.11 and the rim's
        // 0.30.
        const float a = static_cast<float>(i) * 1.2566f;
        Box(world, "Nut", t,
            {side * width * 0.56f, std::cos(a) * diameter * 0.17f, std::sin(a) * diameter * 0.17f},
            Vector3(0.04f, 0.05f, 0.05f) * (diameter / 1.0f), hub);
    }
    return pivot;
}

Material* VertexColourMaterial() {
    return SharedMaterial("model_vertex_colour", Color::white());
}

GameObject* Part(World& world, std::string name, Transform* parent, const char* mesh,
                 Vector3 position, Vector3 size, Material* material, Vector3 euler) {
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return go;
}

GameObject* Box(World& world, std::string name, Transform* parent, Vector3 position, Vector3 size,
                Material* material, Vector3 euler) {
    return Part(world, std::move(name), parent, UnitBox(), position, size, material, euler);
}

GameObject* CylinderX(World& world, std::string name, Transform* parent, Vector3 position,
                      float diameter, float width, Material* material) {
    // The size is in the cylinder's own frame, where the length is y; the 90 degree turn about z
    // then lays that length along x.
    return Part(world, std::move(name), parent, UnitCylinder(), position,
                {diameter, width, diameter}, material, {0.0f, 0.0f, 90.0f});
}

GameObject* Pivot(World& world, std::string name, Transform* parent, Vector3 position,
                  Vector3 euler) {
    // Scale is left untouched here, so unlike a Part this object can carry children without
    // stretching them.
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

}  // namespace kestrel::scenes::models
