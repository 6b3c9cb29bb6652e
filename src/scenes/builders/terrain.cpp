#include "scenes/builders/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "scenes/builders/models.h"

namespace kestrel::scenes::terrain {

namespace {

/// Heights of every field built so far, by name (0..1 samples, row-major by z).
std::map<std::string, std::vector<float>, std::less<>>& FieldCache() {
    static std::map<std::string, std::vector<float>, std::less<>> cache;
    return cache;
}

const std::vector<float>& SamplesOf(const FieldSpec& spec) {
    auto& cache = FieldCache();
    if (auto it = cache.find(spec.name); it != cache.end())
        return it->second;
    const int res = std::max(spec.resolution, 2);
    std::vector<float> samples(static_cast<std::size_t>(res) * static_cast<std::size_t>(res));
    for (int iz = 0; iz < res; ++iz) {
        for (int ix = 0; ix < res; ++ix) {
            const float x = spec.origin.x + spec.size.x * static_cast<float>(ix) / (res - 1);
            const float z = spec.origin.z + spec.size.z * static_cast<float>(iz) / (res - 1);
            const float y = spec.height(x, z);
            samples[static_cast<std::size_t>(iz * res + ix)] =
                std::clamp((y - spec.origin.y) / spec.size.y, 0.0f, 1.0f);
        }
    }
    return cache.emplace(spec.name, std::move(samples)).first->second;
}

float Hash(int x, int z) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float Noise(float x, float z) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = Smooth(x - fx), tz = Smooth(z - fz);
    const float a = Mathf::LerpUnclamped(Hash(ix, iz), Hash(ix + 1, iz), tx);
    const float b = Mathf::LerpUnclamped(Hash(ix, iz + 1), Hash(ix + 1, iz + 1), tx);
    return Mathf::LerpUnclamped(a, b, tz);
}

GameObject* BuildField(World& world, const FieldSpec& spec) {
    const int res = std::max(spec.resolution, 2);
    const std::vector<float>& samples = SamplesOf(spec);
    const std::string meshName = spec.name + "_surface";
    MeshLibrary::GetOrCreate(meshName, [&] {
        MeshBuilder::Heightfield field;
        field.resolution = res;
        field.size = spec.size;
        field.heights = samples;
        Mesh mesh = MeshBuilder::Terrain(field, 1.0f);
        mesh.colors.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 p = spec.origin + mesh.vertices[i];
            const float slope = 1.0f - std::clamp(mesh.normals[i].y, 0.0f, 1.0f);
            mesh.colors[i] = spec.color ? spec.color(p, slope) : Color::white();
        }
        mesh.name = meshName;
        return mesh;
    });

    GameObject* go = world.CreateGameObject(spec.name);
    go->transform()->SetPosition(spec.origin);
    go->AddComponent<TerrainCollider>()->SetHeights(res, samples, spec.size);
    go->AddComponent<MeshFilter>(meshName);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(models::SharedMaterial("terrain_ground", Color::white()));
    return go;
}

GameObject* Water(World& world, const std::string& name, Vector3 center, Vector2 size) {
    const std::string mesh = name + "_mesh";
    MeshLibrary::GetOrCreate(mesh, [&] { return MeshBuilder::WaterSurface(size.x, size.y, 8); });
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(center);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(models::SharedMaterial(
        "terrain_water", {0.35f, 0.58f, 0.80f, 0.78f}, ShaderKind::Transparent, "water_waves"));
    return go;
}

GameObject* GuidanceArrow(World& world, const std::string& name, Vector3 position, float yaw,
                          float pitch, float length, float thickness) {
    Material* m = models::SharedMaterial("guidance_arrow", {0.25f, 1.0f, 0.35f, 1.0f},
                                         ShaderKind::Unlit, "arrow_stripes");
    GameObject* root = models::Pivot(world, name, nullptr, position, {pitch, yaw, 0.0f});
    // The arrow mesh starts at its base: centre it on the root.
    models::Part(world, "Arrow", root->transform(), models::UnitArrow(),
                 {0.0f, 0.0f, -length * 0.5f}, {length, length * thickness, length}, m);
    return root;
}

GameObject* TriggerVolume(World& world, const std::string& name, Vector3 center, Vector3 size,
                          Transform* parent) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return go;
}

GameObject* Tree(World& world, const std::string& name, Vector3 groundPoint, float size) {
    Material* trunk = models::SharedMaterial("scenery_trunk", {0.42f, 0.30f, 0.20f, 1.0f});
    Material* leaves = models::SharedMaterial("scenery_leaves", {0.20f, 0.45f, 0.20f, 1.0f});
    GameObject* root = models::Pivot(world, name, nullptr, groundPoint);
    models::Part(world, "Trunk", root->transform(), models::UnitCylinder(), {0, 0.9f * size, 0},
                 {0.35f * size, 1.8f * size, 0.35f * size}, trunk);
    models::Part(world, "Crown", root->transform(), models::UnitCone(), {0, 1.2f * size, 0},
                 {2.2f * size, 3.6f * size, 2.2f * size}, leaves);
    // Solid at the trunk and the crown's core: a vehicle stops against it, the camera sees it.
    auto* solid = root->AddComponent<CapsuleCollider>();
    solid->radius = 0.3f * size;
    solid->height = 3.0f * size;
    solid->center = {0.0f, 1.5f * size, 0.0f};
    return root;
}

GameObject* Rock(World& world, const std::string& name, Vector3 groundPoint, Vector3 size) {
    Material* stone = models::SharedMaterial("scenery_rock", {0.52f, 0.50f, 0.48f, 1.0f});
    GameObject* rock = models::Part(world, name, nullptr, models::UnitSphere(), groundPoint, size,
                                    stone, {0.0f, groundPoint.x * 7.0f, 0.0f});
    // A box in the (unit-diameter, scaled) sphere: its faces inside the look and only its corners
    // a little outside, so a vehicle meets the rock about where the rock is seen.
    rock->AddComponent<BoxCollider>()->size = {0.65f, 0.7f, 0.65f};
    return rock;
}

GameObject* SolidBox(World& world, const std::string& name, Vector3 center, Vector3 size,
                     Color color, float yaw) {
    const std::string material = "scenery_" + std::to_string(static_cast<int>(color.r * 255)) +
                                 "_" + std::to_string(static_cast<int>(color.g * 255)) + "_" +
                                 std::to_string(static_cast<int>(color.b * 255));
    GameObject* root = models::Pivot(world, name, nullptr, center, {0.0f, yaw, 0.0f});
    root->AddComponent<BoxCollider>()->size = size;
    models::Box(world, "Look", root->transform(), Vector3::zero(), size,
                models::SharedMaterial(material, color));
    return root;
}

}  // namespace kestrel::scenes::terrain
