#include "scenes/builders/terrain.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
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

// The water depth texture's range: from this far above the surface (dry shore) to this much
// below it, metres.
constexpr float kWaterDepthAbove = 0.5f;
constexpr float kWaterDepthRange = 4.5f;

}  // namespace

Color GroundColorOf(const GroundMix& mix) {
    const float grass = std::max(1.0f - mix.dirt - mix.rock - mix.sand - mix.asphalt, 0.0f);
    Color c = kGrassColor * grass + kDirtColor * mix.dirt + kRockColor * mix.rock +
              kSandColor * mix.sand + kAsphaltColor * mix.asphalt;
    c.a = 1.0f;
    return c;
}

GroundMix GroundMixOf(Color color, float slope) {
    GroundMix mix;
    const float hi = std::max({color.r, color.g, color.b});
    const float lo = std::min({color.r, color.g, color.b});
    const float saturation = hi > 1e-4f ? (hi - lo) / hi : 0.0f;
    const float green = color.g - std::max(color.r, color.b);
    const float grass = SmoothStep(-0.02f, 0.06f, green);
    const float grey = 1.0f - SmoothStep(0.08f, 0.2f, saturation);
    const float asphalt = grey * (1.0f - SmoothStep(0.32f, 0.45f, hi));
    const float sand = (1.0f - grass) * SmoothStep(0.65f, 0.78f, color.r) *
                       SmoothStep(0.55f, 0.65f, color.g) * (1.0f - grey);
    mix.rock = SmoothStep(0.3f, 0.55f, slope);
    const float flat = 1.0f - mix.rock;
    mix.asphalt = flat * asphalt;
    mix.sand = flat * (1.0f - asphalt) * sand;
    mix.dirt = flat * (1.0f - asphalt) * (1.0f - sand) * (1.0f - grass);
    return mix;
}

namespace {

/// A field BuildField made and the world it is in. Height look-ups (FieldHeightAt, water
/// finding its floor) read these instead of searching every object of the world for its
/// terrain, which in a large scene cost more than the look-ups themselves.
struct BuiltField {
    const World* world;
    Ref<TerrainCollider> collider;
};

std::vector<BuiltField>& BuiltFields() {
    static std::vector<BuiltField> fields;
    return fields;
}

/// The world's fields, found once, for many height look-ups.
struct FieldSampler {
    struct Field {
        Vector3 at;
        const TerrainCollider* collider;
    };
    std::vector<Field> fields;

    /// The world's fields reaching into x0..x1, z0..z1 (no other can cover a point in there),
    /// as GetComponent finds them: a collider being destroyed is left out.
    FieldSampler(const World& world, float x0, float z0, float x1, float z1) {
        for (const BuiltField& built : BuiltFields()) {
            const TerrainCollider* field = built.collider.get();
            if (built.world != &world || !field || field->destroyPending() ||
                field->resolution() < 2)
                continue;
            const Vector3 at = field->transform()->position();
            const Vector3 size = field->size();
            if (at.x > x1 || at.z > z1 || at.x + size.x < x0 || at.z + size.z < z0)
                continue;
            fields.push_back({at, field});
        }
    }

    float HeightAt(float x, float z, float fallback) const {
        bool found = false;
        float best = fallback;
        for (const Field& f : fields) {
            const Vector3 size = f.collider->size();
            const float lx = x - f.at.x, lz = z - f.at.z;
            if (lx < 0.0f || lz < 0.0f || lx > size.x || lz > size.z)
                continue;
            const float h = f.at.y + f.collider->SampleHeight(lx, lz);
            best = found ? std::max(best, h) : h;
            found = true;
        }
        return best;
    }
};

/// Where a grid line meets a field along one axis, worked out once for the whole line: whether
/// the field covers it, and the sample cell and the share across it that
/// TerrainCollider::SampleHeight finds there (`zero` where SampleHeight gives 0).
struct FieldAxis {
    bool covers = false;
    bool zero = true;
    int cell = 0;
    float t = 0.0f;
};

FieldAxis AxisOf(float local, float size, int resolution) {
    FieldAxis a;
    a.covers = !(local < 0.0f) && !(local > size);
    const float f = local / size * static_cast<float>(resolution - 1);
    a.zero = !(f >= 0.0f) || f > resolution - 1;
    if (!a.zero) {
        a.cell = std::min(static_cast<int>(f), resolution - 2);
        a.t = f - a.cell;
    }
    return a;
}

/// The heights FieldSampler::HeightAt finds at every point of a grid (columns at `xs`, rows at
/// `zs`), bit for bit, with each column's and row's part of the interpolation done once instead
/// of at every point.
class FieldGrid {
public:
    FieldGrid(const FieldSampler& sampler, const std::vector<float>& xs,
              const std::vector<float>& zs)
        : columns(xs.size()) {
        for (const FieldSampler::Field& f : sampler.fields) {
            Layer layer;
            layer.at = f.at;
            layer.res = f.collider->resolution();
            layer.scale = f.collider->size().y;
            layer.heights = f.collider->heights().data();
            const Vector3 size = f.collider->size();
            for (float x : xs)
                layer.columns.push_back(AxisOf(x - f.at.x, size.x, layer.res));
            for (float z : zs)
                layer.rows.push_back(AxisOf(z - f.at.z, size.z, layer.res));
            layers.push_back(std::move(layer));
        }
    }

    /// The heights along one row of the grid into `out` (one per column).
    void Row(std::size_t row, float fallback, std::vector<float>& out,
             std::vector<char>& found) const {
        out.assign(columns, fallback);
        int covering = 0;
        for (const Layer& l : layers)
            covering += l.rows[row].covers ? 1 : 0;
        if (covering > 1)
            found.assign(columns, 0);
        for (const Layer& l : layers) {
            const FieldAxis& cz = l.rows[row];
            if (!cz.covers)
                continue;
            const auto res = static_cast<std::size_t>(l.res);
            const float* below = l.heights + static_cast<std::size_t>(cz.cell) * res;
            const float* above = below + res;
            const FieldAxis* cx = l.columns.data();
            for (std::size_t c = 0; c < columns; ++c) {
                if (!cx[c].covers)
                    continue;
                float sample = 0.0f;
                if (!cx[c].zero && !cz.zero) {
                    const auto x0 = static_cast<std::size_t>(cx[c].cell);
                    const float t = cx[c].t;
                    const float h0 = below[x0] + (below[x0 + 1] - below[x0]) * t;
                    const float h1 = above[x0] + (above[x0 + 1] - above[x0]) * t;
                    sample = (h0 + (h1 - h0) * cz.t) * l.scale;
                }
                const float h = l.at.y + sample;
                // One field over the row: its height; more: the highest of those covering.
                if (covering == 1) {
                    out[c] = h;
                } else {
                    out[c] = found[c] ? std::max(out[c], h) : h;
                    found[c] = 1;
                }
            }
        }
    }

private:
    struct Layer {
        Vector3 at;
        int res = 0;
        float scale = 0.0f;
        const float* heights = nullptr;
        std::vector<FieldAxis> columns, rows;
    };
    std::size_t columns = 0;
    std::vector<Layer> layers;
};

}  // namespace

float FieldHeightAt(World& world, float x, float z, float fallback) {
    return FieldSampler(world, x - 1.0f, z - 1.0f, x + 1.0f, z + 1.0f).HeightAt(x, z, fallback);
}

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
        Mesh mesh = MeshBuilder::TerrainSamples(res, spec.size, samples.data(), 1.0f);
        mesh.colors.resize(mesh.vertices.size());
        mesh.weights.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 p = spec.origin + mesh.vertices[i];
            const float slope = 1.0f - std::clamp(mesh.normals[i].y, 0.0f, 1.0f);
            GroundMix mix;
            if (spec.ground)
                mix = spec.ground(p, slope);
            const Color c = spec.color ? spec.color(p, slope) : GroundColorOf(mix);
            if (!spec.ground)
                mix = GroundMixOf(c, slope);
            mesh.colors[i] = c;
            mesh.weights[i] = {mix.dirt, mix.rock, mix.sand, mix.asphalt};
        }
        mesh.name = meshName;
        return mesh;
    });

    GameObject* go = world.CreateGameObject(spec.name);
    go->transform()->SetPosition(spec.origin);
    auto* collider = go->AddComponent<TerrainCollider>();
    collider->SetHeights(res, samples, spec.size);
    // Fields of unloaded scenes are dropped from the look-up list as new ones join it.
    std::erase_if(BuiltFields(), [](const BuiltField& f) { return !f.collider; });
    BuiltFields().push_back({&world, collider});
    go->AddComponent<MeshFilter>(meshName);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(
        models::SharedMaterial("terrain_ground", Color::white(), ShaderKind::Terrain));
    // The ground receives shadows; its own would cost a large mesh in the shadow map for
    // little (the hills are gentle), so it casts none.
    renderer->castShadows = false;
    return go;
}

GameObject* BuildWater(World& world, const WaterSpec& spec) {
    // The depth under the surface is sampled at build time into a texture across the surface
    // (half a metre a texel, so a steep bank still fades smoothly), 0..4 m in 0..1 with a
    // little room above the shore; the mesh is a coarser grid that heaves. The names say which
    // water and where, so a rebuilt scene reuses both.
    const std::string key = spec.name + "_" + std::to_string(static_cast<int>(spec.center.x)) +
                            "_" + std::to_string(static_cast<int>(spec.center.z));
    const std::string mesh = "water_mesh_" + key;
    const std::string depthTexture = "water_depth_" + key;
    const float fallback = spec.center.y - spec.depth;
    // Every point sampled lies on the surface; the fields reaching a metre round it are all
    // that can be under it.
    const float halfX = std::fabs(spec.size.x) * 0.5f + 1.0f;
    const float halfZ = std::fabs(spec.size.y) * 0.5f + 1.0f;
    const FieldSampler fields(world, spec.center.x - halfX, spec.center.z - halfZ,
                              spec.center.x + halfX, spec.center.z + halfZ);
    auto floorAt = [&](float x, float z) {
        return spec.floor ? spec.floor(x, z) : fields.HeightAt(x, z, fallback);
    };
    if (!TextureLibrary::Has(depthTexture)) {
        const int w = std::clamp(static_cast<int>(std::ceil(spec.size.x * 2.0f)), 2, 512);
        const int h = std::clamp(static_cast<int>(std::ceil(spec.size.y * 2.0f)), 2, 512);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         4);
        std::vector<float> xs(static_cast<std::size_t>(w)), zs(static_cast<std::size_t>(h));
        for (int x = 0; x < w; ++x)
            xs[static_cast<std::size_t>(x)] = spec.center.x + spec.size.x * ((x + 0.5f) / w - 0.5f);
        for (int y = 0; y < h; ++y)
            zs[static_cast<std::size_t>(y)] = spec.center.z + spec.size.y * ((y + 0.5f) / h - 0.5f);
        const FieldGrid grid(fields, xs, zs);
        std::vector<float> floors;
        std::vector<char> found;
        std::uint8_t* out = pixels.data();
        for (std::size_t y = 0; y < zs.size(); ++y) {
            if (spec.floor) {
                floors.resize(xs.size());
                for (std::size_t x = 0; x < xs.size(); ++x)
                    floors[x] = spec.floor(xs[x], zs[y]);
            } else {
                grid.Row(y, fallback, floors, found);
            }
            for (std::size_t x = 0; x < xs.size(); ++x) {
                const float depth = spec.center.y - floors[x];
                const auto v = static_cast<std::uint32_t>(static_cast<std::uint8_t>(
                    std::clamp((depth + kWaterDepthAbove) / kWaterDepthRange, 0.0f, 1.0f) * 255.0f +
                    0.5f));
                // Grey v, opaque: the bytes v, v, v, 255 in memory order, in one store.
                const std::uint32_t rgba = std::endian::native == std::endian::little
                                               ? (v | v << 8 | v << 16 | 0xff000000u)
                                               : (v << 24 | v << 16 | v << 8 | 0xffu);
                std::memcpy(out, &rgba, 4);
                out += 4;
            }
        }
        TextureLibrary::Add(depthTexture, w, h, std::move(pixels), TextureWrap::Clamp);
    }
    const int cellsX =
        std::clamp(static_cast<int>(std::ceil(spec.size.x / 2.0f)), 1, std::max(spec.maxCells, 1));
    const int cellsZ =
        std::clamp(static_cast<int>(std::ceil(spec.size.y / 2.0f)), 1, std::max(spec.maxCells, 1));
    MeshLibrary::GetOrCreate(mesh, [&] {
        Mesh m;
        m.name = mesh;
        const auto vertexCount =
            static_cast<std::size_t>(cellsX + 1) * static_cast<std::size_t>(cellsZ + 1);
        m.vertices.reserve(vertexCount);
        m.normals.reserve(vertexCount);
        m.uv.reserve(vertexCount);
        m.weights.reserve(vertexCount);
        m.triangles.reserve(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ) *
                            6);
        for (int iz = 0; iz <= cellsZ; ++iz) {
            for (int ix = 0; ix <= cellsX; ++ix) {
                const float u = static_cast<float>(ix) / cellsX;
                const float v = static_cast<float>(iz) / cellsZ;
                const float lx = spec.size.x * (u - 0.5f);
                const float lz = spec.size.y * (v - 0.5f);
                m.vertices.push_back({lx, 0.0f, lz});
                m.normals.push_back(Vector3::up());
                m.uv.push_back({u, v});
                m.weights.push_back(
                    {floorAt(spec.center.x + lx, spec.center.z + lz), spec.center.y, 0.0f, 0.0f});
            }
        }
        const int row = cellsX + 1;
        for (int iz = 0; iz < cellsZ; ++iz) {
            for (int ix = 0; ix < cellsX; ++ix) {
                const int a = iz * row + ix, b = a + 1, c = a + row, d = c + 1;
                // Clockwise seen from above.
                m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
            }
        }
        m.RecalculateBounds();
        // The surface heaves a little: room for it in the box.
        m.bounds.extents.y = std::max(m.bounds.extents.y, 0.2f);
        return m;
    });
    GameObject* go = world.CreateGameObject(spec.name);
    go->transform()->SetPosition(spec.center);
    go->AddComponent<MeshFilter>(mesh);
    Material* water = models::SharedMaterial("water_" + key, spec.shallow, ShaderKind::Water,
                                             depthTexture, spec.flow);
    water->emissionColor = spec.deep;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(water);
    renderer->castShadows = false;
    return go;
}

GameObject* Water(World& world, const std::string& name, Vector3 center, Vector2 size) {
    WaterSpec spec;
    spec.name = name;
    spec.center = center;
    spec.size = size;
    return BuildWater(world, spec);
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
    // Mostly conifers, a broadleaf tree now and then, the shape and shade picked by the place.
    const int pick = static_cast<int>(std::floor(groundPoint.x * 0.37f) * 7.0f +
                                      std::floor(groundPoint.z * 0.29f) * 13.0f);
    const bool broadleaf = ((pick % 5) + 5) % 5 == 0;
    GameObject* root =
        models::Pivot(world, name, nullptr, groundPoint,
                      {0.0f, static_cast<float>(((pick * 47) % 360 + 360) % 360), 0});
    const float height = broadleaf ? 4.6f * size : 5.4f * size;
    models::Part(world, "Look", root->transform(),
                 broadleaf ? models::Broadleaf(pick) : models::Conifer(pick), Vector3::zero(),
                 {height * (broadleaf ? 0.9f : 0.75f), height, height * (broadleaf ? 0.9f : 0.75f)},
                 models::VertexColourMaterial());
    // Solid at the trunk and the crown's core: a vehicle stops against it, the camera sees it.
    auto* solid = root->AddComponent<CapsuleCollider>();
    solid->radius = 0.3f * size;
    solid->height = 3.0f * size;
    solid->center = {0.0f, 1.5f * size, 0.0f};
    return root;
}

GameObject* Rock(World& world, const std::string& name, Vector3 groundPoint, Vector3 size) {
    const int pick = static_cast<int>(std::floor(groundPoint.x * 1.3f + groundPoint.z * 0.7f));
    GameObject* rock =
        models::Part(world, name, nullptr, models::RockMesh(pick), groundPoint, size,
                     models::VertexColourMaterial(), {0.0f, groundPoint.x * 7.0f, 0.0f});
    // A box in the (unit-sized, scaled) rock: its faces inside the look and only its corners a
    // little outside, so a vehicle meets the rock about where the rock is seen.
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

float DistanceToLine(const std::vector<Vector2>& line, float x, float z) {
    // The least squared distance to a segment, and its root at the end (the root of the least
    // is the least of the roots, without a root per segment).
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], b = line[i + 1], ab = b - a;
        const float t = Mathf::Clamp01(Vector2::Dot(Vector2(x, z) - a, ab) / Vector2::Dot(ab, ab));
        const Vector2 q = a + ab * t;
        const float d = Vector2(x - q.x, z - q.y).sqrMagnitude();
        if (d < best)
            best = d;
    }
    return std::min(1e9f, std::sqrt(best));
}

LineCells::LineCells(const std::vector<Vector2>& line, Vector2 min, Vector2 max, float cell)
    : min_(min),
      cell_(cell),
      columns_(std::max(static_cast<int>(std::ceil((max.x - min.x) / cell)), 1)),
      rows_(std::max(static_cast<int>(std::ceil((max.y - min.y) / cell)), 1)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    const std::size_t segments = line.size() > 1 ? line.size() - 1 : 0;
    // From any point of a cell a segment is at most half the cell's diagonal nearer or further
    // than from its centre.
    const float reach = cell * std::sqrt(2.0f) + 1.0f;
    std::vector<float> d(segments);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const Vector2 centre{min.x + (static_cast<float>(c) + 0.5f) * cell,
                                 min.y + (static_cast<float>(r) + 0.5f) * cell};
            float nearest = std::numeric_limits<float>::infinity();
            for (std::size_t i = 0; i < segments; ++i) {
                const Vector2 a = line[i], ab = line[i + 1] - a;
                const float len2 = Vector2::Dot(ab, ab);
                const float t =
                    len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(centre - a, ab) / len2) : 0.0f;
                d[i] = Vector2::Distance(centre, a + ab * t);
                nearest = std::min(nearest, d[i]);
            }
            auto& near = cells_[static_cast<std::size_t>(r * columns_ + c)];
            for (std::size_t i = 0; i < segments; ++i) {
                if (d[i] <= nearest + reach)
                    near.push_back(static_cast<std::uint16_t>(i));
            }
        }
    }
}

const std::vector<std::uint16_t>* LineCells::Near(float x, float z) const {
    // Inside the grid both are at least 0, where truncation is the floor.
    const float c = (x - min_.x) / cell_, r = (z - min_.y) / cell_;
    if (!(c >= 0.0f && c < static_cast<float>(columns_) && r >= 0.0f &&
          r < static_cast<float>(rows_)))
        return nullptr;
    return &cells_[static_cast<std::size_t>(static_cast<int>(r) * columns_ + static_cast<int>(c))];
}

bool PointAlongLine(const std::vector<Vector2>& line, float along, Vector2& point, float& yaw) {
    float left = along;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], b = line[i + 1];
        const float len = Vector2::Distance(a, b);
        if (left > len) {
            left -= len;
            continue;
        }
        point = a + (b - a) * (left / len);
        yaw = std::atan2(b.x - a.x, b.y - a.y) * Mathf::Rad2Deg;
        return true;
    }
    return false;
}

void CornerPosts(World& world, Transform* zone, Vector3 size) {
    Material* post = models::SharedMaterial("goal_post", {1.0f, 0.78f, 0.1f, 1.0f});
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            models::Part(world, "Post", zone, models::UnitCylinder(),
                         {sx * size.x * 0.5f, -1.0f, sz * size.z * 0.5f}, {0.25f, 2.0f, 0.25f},
                         post);
        }
    }
}

}  // namespace kestrel::scenes::terrain
