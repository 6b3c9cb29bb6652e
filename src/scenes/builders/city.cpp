#include "scenes/builders/city.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"

namespace kestrel::scenes::city {

namespace {

constexpr Color kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
constexpr Color kGrass{0.30f, 0.46f, 0.22f, 1.0f};
constexpr Color kPavement{0.62f, 0.61f, 0.58f, 1.0f};
constexpr Color kKerb{0.78f, 0.77f, 0.74f, 1.0f};
constexpr Color kLine{0.92f, 0.90f, 0.80f, 1.0f};
constexpr Color kPole{0.25f, 0.27f, 0.30f, 1.0f};

// Facade colours of the buildings.
constexpr Color kFacades[] = {{0.80f, 0.74f, 0.64f, 1.0f}, {0.62f, 0.36f, 0.28f, 1.0f},
                              {0.70f, 0.72f, 0.74f, 1.0f}, {0.86f, 0.82f, 0.70f, 1.0f},
                              {0.45f, 0.50f, 0.58f, 1.0f}, {0.76f, 0.58f, 0.42f, 1.0f}};

constexpr float kPavementWidth = 4.0f;

/// A deterministic number in 0..1 for a block and a slot.
float Hash01(int i, int j, int k) {
    unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u ^
                 static_cast<unsigned>(k) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Material* Flat(const std::string& name, Color c) {
    return models::SharedMaterial(name, c);
}

// ---- Buildings ----------------------------------------------------------------------------
// Three building types, each a model file of four modules made for a footprint of
// kModuleFootprint metres square: "Walls" (the shell, one unit high), "GroundFloor" (its
// windows, the canopy over the front door and the "Door", on the south side), "Storey" (one
// floor's windows round all four sides, kStorey high) and "Roof" (cornice, parapet, roof and
// what stands on it). A plot's building stretches them to its footprint and height: the walls
// to the whole building, the ground floor at the foot, as many storeys as fit above it, the roof
// on top, and turns the building so its door faces the plot's street.

constexpr float kModuleFootprint = 23.0f;
constexpr float kGroundFloor = 4.0f;
constexpr float kStorey = 3.5f;

struct BuildingType {
    const char* model;
    /// Windows on each side of a storey, their size and sill height (metres).
    int windows;
    float windowWidth, windowHeight, sill;
    /// Offices: one glass band round the floor, divided by mullions, instead of windows.
    bool ribbon;
    Color glass, frame;
};

constexpr BuildingType kBuildingTypes[] = {
    {"building_flats",
     6,
     1.4f,
     1.6f,
     0.9f,
     false,
     {0.20f, 0.27f, 0.34f, 1.0f},
     {0.93f, 0.92f, 0.88f, 1.0f}},
    {"building_offices",
     8,
     0.0f,
     2.3f,
     0.6f,
     true,
     {0.26f, 0.38f, 0.48f, 1.0f},
     {0.22f, 0.23f, 0.25f, 1.0f}},
    {"building_shops",
     5,
     1.6f,
     1.9f,
     0.8f,
     false,
     {0.22f, 0.28f, 0.33f, 1.0f},
     {0.85f, 0.80f, 0.70f, 1.0f}},
};

constexpr Color kStone{0.78f, 0.76f, 0.72f, 1.0f};
constexpr Color kRoofFelt{0.28f, 0.28f, 0.30f, 1.0f};

/// One side of the footprint: the way it faces and the way along it (its right seen from
/// outside).
struct Side {
    Vector3 out, along;
};
constexpr Side kSides[] = {{{0, 0, -1}, {1, 0, 0}},   // south, the front
                           {{-1, 0, 0}, {0, 0, -1}},  // west
                           {{1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {-1, 0, 0}}};
/// The sides with windows: the two a corner plot shows its streets (the others face the
/// neighbours across the block, blank as party walls are).
constexpr std::size_t kStreetSides = 2;

/// A module's mesh drawn in metres on the footprint, made one unit square (the building it is
/// used on stretches it back to its own footprint).
Mesh ToUnitFootprint(Mesh m) {
    for (Vector3& v : m.vertices) {
        v.x /= kModuleFootprint;
        v.z /= kModuleFootprint;
    }
    m.RecalculateBounds();
    return m;
}

/// A box's size `along` a side, `height` up and `out` across it.
Vector3 Extent(const Side& side, float along, float height, float out) {
    return Vector3(std::fabs(side.along.x) * along + std::fabs(side.out.x) * out, height,
                   std::fabs(side.along.z) * along + std::fabs(side.out.z) * out);
}

/// A point on side `side`, `along` from its middle, `y` up and `proud` out of the wall.
Vector3 OnSide(const Side& side, float along, float y, float proud) {
    return side.out * (kModuleFootprint * 0.5f + proud) + side.along * along + Vector3(0, y, 0);
}

/// A window on a side: its frame, the glass with a mullion, and the sill's front.
void AddWindow(Mesh& m, const BuildingType& t, const Side& side, float along, float bottom,
               float width, float height) {
    const Vector3 up{0, 1, 0};
    const float mid = bottom + height * 0.5f;
    models::AddQuad(m, OnSide(side, along, mid, 0.03f), side.along * (width * 0.5f + 0.12f),
                    up * (height * 0.5f + 0.12f), side.out, t.frame);
    models::AddQuad(m, OnSide(side, along, mid, 0.05f), side.along * (width * 0.5f),
                    up * (height * 0.5f), side.out, t.glass);
    models::AddQuad(m, OnSide(side, along, mid, 0.06f), side.along * 0.05f, up * (height * 0.5f),
                    side.out, t.frame);
    models::AddQuad(m, OnSide(side, along, bottom - 0.1f, 0.08f),
                    side.along * (width * 0.5f + 0.2f), up * 0.07f, side.out, kStone);
}

/// A floor's windows on one side, `bottom` up from the floor; on the front, the bays within
/// `skip` of the middle are left for the door.
void AddSideWindows(Mesh& m, const BuildingType& t, const Side& side, float bottom, float skip) {
    const float bay = kModuleFootprint / static_cast<float>(t.windows);
    if (t.ribbon) {
        // One glass band along the side with mullions at each bay.
        const float half = kModuleFootprint * 0.5f - 0.5f;
        const float mid = bottom + t.windowHeight * 0.5f;
        auto band = [&](float from, float to) {
            if (to - from < 0.5f)
                return;
            models::AddQuad(m, OnSide(side, (from + to) * 0.5f, mid, 0.04f),
                            side.along * ((to - from) * 0.5f), Vector3(0, t.windowHeight * 0.5f, 0),
                            side.out, t.glass);
        };
        if (skip > 0.0f) {
            band(-half, -skip);
            band(skip, half);
        } else {
            band(-half, half);
        }
        for (int k = 0; k <= t.windows; ++k) {
            const float a = -kModuleFootprint * 0.5f + bay * static_cast<float>(k);
            if (std::fabs(a) < skip || std::fabs(a) > half + 0.1f)
                continue;
            models::AddQuad(m, OnSide(side, a, mid, 0.07f), side.along * 0.12f,
                            Vector3(0, t.windowHeight * 0.5f + 0.15f, 0), side.out, t.frame);
        }
        // The ledge under the band.
        models::AddQuad(m, OnSide(side, 0.0f, bottom - 0.1f, 0.08f), side.along * (half + 0.3f),
                        Vector3(0, 0.1f, 0), side.out, t.frame);
        return;
    }
    for (int k = 0; k < t.windows; ++k) {
        const float a = -kModuleFootprint * 0.5f + bay * (static_cast<float>(k) + 0.5f);
        if (std::fabs(a) - t.windowWidth * 0.5f < skip && skip > 0.0f)
            continue;
        AddWindow(m, t, side, a, bottom, t.windowWidth, t.windowHeight);
    }
}

/// The mesh of one storey's windows on the street sides (vertex-coloured, one draw).
const char* KitStoreyMesh(int type) {
    static const char* const names[] = {"model_storey_flats", "model_storey_offices",
                                        "model_storey_shops"};
    MeshLibrary::GetOrCreate(names[type], [type] {
        const BuildingType& t = kBuildingTypes[type];
        Mesh m;
        m.name = names[type];
        for (std::size_t s = 0; s < kStreetSides; ++s)
            AddSideWindows(m, t, kSides[s], t.sill, 0.0f);
        return ToUnitFootprint(std::move(m));
    });
    return names[type];
}

/// The ground floor's windows: as a storey's on the west side; on the front, round the door
/// (offices: a glass lobby; shops: display windows under a striped fascia).
const char* KitGroundFloorMesh(int type) {
    static const char* const names[] = {"model_ground_floor_flats", "model_ground_floor_offices",
                                        "model_ground_floor_shops"};
    MeshLibrary::GetOrCreate(names[type], [type] {
        const BuildingType& t = kBuildingTypes[type];
        Mesh m;
        m.name = names[type];
        AddSideWindows(m, t, kSides[1], t.sill + 0.3f, 0.0f);
        const Side& front = kSides[0];
        const Vector3 up{0, 1, 0};
        if (type == 2) {
            // Display windows either side of the door, low and wide, and the shop's fascia.
            for (const float a : {-7.5f, -3.6f, 3.6f, 7.5f}) {
                models::AddQuad(m, OnSide(front, a, 1.65f, 0.03f), front.along * 1.85f, up * 1.35f,
                                front.out, t.frame);
                models::AddQuad(m, OnSide(front, a, 1.65f, 0.05f), front.along * 1.7f, up * 1.2f,
                                front.out, t.glass);
            }
            models::AddQuad(m, OnSide(front, 0.0f, 3.45f, 0.05f),
                            front.along * (kModuleFootprint * 0.5f - 0.4f), up * 0.32f, front.out,
                            {0.16f, 0.38f, 0.26f, 1.0f});
        } else if (t.ribbon) {
            // A glass lobby round the door, the ribbon either side of it.
            models::AddQuad(m, OnSide(front, 0.0f, 1.7f, 0.04f), front.along * 4.2f, up * 1.7f,
                            front.out, t.glass);
            for (const float a : {-4.2f, -2.1f, 2.1f, 4.2f})
                models::AddQuad(m, OnSide(front, a, 1.7f, 0.07f), front.along * 0.1f, up * 1.7f,
                                front.out, t.frame);
            AddSideWindows(m, t, front, t.sill + 0.3f, 4.6f);
        } else {
            AddSideWindows(m, t, front, t.sill + 0.3f, 1.6f);
        }
        // The canopy over the door and the front step.
        const Mesh box = MeshBuilder::Box(Vector3::one());
        models::AddFaceted(m, box, OnSide(front, 0.0f, 3.0f, 0.6f),
                           Extent(front, 3.4f, 0.18f, 1.2f), kStone);
        models::AddFaceted(m, box, OnSide(front, 0.0f, 0.08f, 0.45f),
                           Extent(front, 3.2f, 0.16f, 0.9f), kStone);
        return ToUnitFootprint(std::move(m));
    });
    return names[type];
}

/// The roof: a cornice round the top, a parapet, the roof's felt and what stands on it (flats:
/// a stair housing and a water tank; offices: the lift housing and air-conditioning units;
/// shops: chimney stacks).
const char* KitRoofMesh(int type) {
    static const char* const names[] = {"model_roof_flats", "model_roof_offices",
                                        "model_roof_shops"};
    MeshLibrary::GetOrCreate(names[type], [type] {
        Mesh m;
        m.name = names[type];
        const Mesh box = MeshBuilder::Box(Vector3::one());
        const float f = kModuleFootprint;
        const float h = f * 0.5f;
        for (const Side& side : kSides) {
            models::AddFaceted(m, box, side.out * h + Vector3(0, -0.2f, 0),
                               Extent(side, f + 0.3f, 0.4f, 0.3f), kStone);
            models::AddFaceted(m, box, side.out * (h - 0.175f) + Vector3(0, 0.45f, 0),
                               Extent(side, f, 0.9f, 0.35f), kStone);
        }
        models::AddQuad(m, {0, 0.03f, 0}, {h - 0.35f, 0, 0}, {0, 0, h - 0.35f}, {0, 1, 0},
                        kRoofFelt);
        const Color housing{0.64f, 0.62f, 0.58f, 1.0f};
        const Color metal{0.58f, 0.60f, 0.62f, 1.0f};
        if (type == 0) {
            models::AddFaceted(m, box, {-5.0f, 1.2f, 4.0f}, {3.2f, 2.4f, 3.6f}, housing);
            models::AddFaceted(m, MeshBuilder::Cylinder(0.5f, 1.0f, 10), {5.0f, 1.4f, -4.0f},
                               {2.4f, 1.6f, 2.4f}, metal);
            for (const float sx : {-0.8f, 0.8f})
                models::AddFaceted(m, box, {5.0f + sx, 0.3f, -4.0f}, {0.15f, 0.6f, 0.15f}, metal);
        } else if (type == 1) {
            models::AddFaceted(m, box, {0.0f, 1.6f, 3.0f}, {5.0f, 3.2f, 4.0f}, housing);
            for (int k = 0; k < 3; ++k) {
                models::AddFaceted(m, box, {-6.0f + 3.0f * static_cast<float>(k), 0.6f, -5.0f},
                                   {2.0f, 1.2f, 1.6f}, metal);
            }
        } else {
            for (const float x : {-7.0f, 2.0f, 7.5f})
                models::AddFaceted(m, box, {x, 0.9f, 6.0f}, {0.9f, 1.8f, 1.8f},
                                   {0.55f, 0.30f, 0.24f, 1.0f});
        }
        return ToUnitFootprint(std::move(m));
    });
    return names[type];
}

/// Building `type` on a plot: its walls in facade colour `facade`, the solid box of `size` on
/// the ground at `centre`, turned by `yaw` (a quarter turn or more) so its front and west
/// sides face the plot's streets.
void Building(World& world, const std::string& name, Vector3 centre, Vector3 worldSize, int facade,
              int type, float yaw) {
    const BuildingType& t = kBuildingTypes[type];
    // The footprint in the building's own frame: a quarter turn swaps its sides.
    const bool across = std::fabs(std::sin(yaw * Mathf::Deg2Rad)) > 0.5f;
    const Vector3 size = across ? Vector3(worldSize.z, worldSize.y, worldSize.x) : worldSize;
    GameObject* b = models::Pivot(world, name, nullptr, centre + Vector3(0, size.y * 0.5f, 0),
                                  {0.0f, yaw, 0.0f});
    b->AddComponent<BoxCollider>()->size = size;
    Transform* bt = b->transform();
    const Vector3 foot{0.0f, -size.y * 0.5f, 0.0f};
    const Vector3 plot{size.x, 1.0f, size.z};
    Material* walls = Flat("city_facade_" + std::to_string(facade), kFacades[facade]);
    Material* look = models::VertexColourMaterial();
    models::ScaledParts(world, bt, t.model, "Walls",
                        [&] {
                            models::Box(world, "Walls", bt, {0, 0.5f, 0}, Vector3::one(), walls);
                        },
                        foot, size, {{"city_facade", walls}});
    models::ScaledParts(
        world, bt, t.model, "GroundFloor",
        [&] {
            models::Part(world, "Windows", bt, KitGroundFloorMesh(type), Vector3::zero(),
                         Vector3::one(), look);
            const float z = -0.5f - 0.04f / kModuleFootprint;
            models::Box(world, "Door", bt, {0, 1.3f, z},
                        {2.0f / kModuleFootprint, 2.6f, 0.08f / kModuleFootprint},
                        models::SharedMaterial("city_door", {0.36f, 0.22f, 0.14f, 1.0f}));
        },
        foot, plot);
    const int storeys = std::max(0, static_cast<int>((size.y - kGroundFloor - 1.2f) / kStorey));
    for (int f = 0; f < storeys; ++f) {
        models::ScaledParts(
            world, bt, t.model, "Storey",
            [&] {
                models::Part(world, "Windows", bt, KitStoreyMesh(type), Vector3::zero(),
                             Vector3::one(), look);
            },
            foot + Vector3(0, kGroundFloor + kStorey * static_cast<float>(f), 0), plot);
    }
    models::ScaledParts(
        world, bt, t.model, "Roof",
        [&] {
            models::Part(world, "Roof", bt, KitRoofMesh(type), Vector3::zero(), Vector3::one(),
                         look);
        },
        foot + Vector3(0, size.y, 0), plot);
}

void LampPost(World& world, const std::string& name, Vector3 ground, float yaw) {
    GameObject* post = terrain::SolidBox(world, name, ground + Vector3(0, 3.0f, 0),
                                         {0.18f, 6.0f, 0.18f}, kPole, yaw);
    Material* lamp = Flat("city_lamp", {1.0f, 0.95f, 0.75f, 1.0f});
    lamp->emissionColor = Color(0.6f, 0.55f, 0.35f, 1.0f);
    // The arm and its lamp in one part, reaching out over the road.
    models::Box(world, "Lamp", post->transform(), {0, 2.85f, 0.8f}, {0.3f, 0.15f, 1.6f}, lamp);
}

void Bench(World& world, const std::string& name, Vector3 ground, float yaw) {
    terrain::SolidBox(world, name, ground + Vector3(0, 0.45f, 0), {1.8f, 0.9f, 0.6f},
                      {0.50f, 0.34f, 0.20f, 1.0f}, yaw);
}

void Bin(World& world, const std::string& name, Vector3 ground) {
    terrain::SolidBox(world, name, ground + Vector3(0, 0.5f, 0), {0.6f, 1.0f, 0.6f},
                      {0.20f, 0.42f, 0.24f, 1.0f});
}

/// The pavement of a block: a slab with rounded corners (a cross of two boxes and four corner
/// discs) and the kerb stones on its edges.
void Pavement(World& world, const Layout& l, int i, int j, Transform* parent) {
    const float w = l.West(i), e = l.East(i), s = l.South(j), n = l.North(j);
    const float r = l.kerbRadius;
    const float h = l.kerbHeight;
    const Vector3 centre{(w + e) * 0.5f, h * 0.5f, (s + n) * 0.5f};
    Material* slab = Flat("city_pavement", kPavement);
    Material* kerb = Flat("city_kerb", kKerb);
    auto solid = [&](const char* name, Vector3 c, Vector3 size, Material* m) {
        GameObject* go = models::Pivot(world, name, parent, c);
        go->AddComponent<BoxCollider>()->size = size;
        models::Box(world, "Look", go->transform(), Vector3::zero(), size, m);
    };
    solid("PavementNS", centre, {e - w - 2.0f * r, h, n - s}, slab);
    solid("PavementEW", centre, {e - w, h, n - s - 2.0f * r}, slab);
    const float cx[] = {w + r, e - r};
    const float cz[] = {s + r, n - r};
    for (float x : cx) {
        for (float z : cz) {
            // The rounded corners are look only: the two boxes carry what drives onto them.
            models::Part(world, "PavementCorner", parent, models::UnitCylinder(), {x, h * 0.5f, z},
                         {2.0f * r, h, 2.0f * r}, slab);
        }
    }
    // Kerb stones along the straight edges, a little proud of the slab.
    const float k = 0.25f;
    models::Box(world, "KerbW", parent, {w + k * 0.5f, h * 0.5f + 0.01f, centre.z},
                {k, h + 0.02f, n - s - 2.0f * r}, kerb);
    models::Box(world, "KerbE", parent, {e - k * 0.5f, h * 0.5f + 0.01f, centre.z},
                {k, h + 0.02f, n - s - 2.0f * r}, kerb);
    models::Box(world, "KerbS", parent, {centre.x, h * 0.5f + 0.01f, s + k * 0.5f},
                {e - w - 2.0f * r, h + 0.02f, k}, kerb);
    models::Box(world, "KerbN", parent, {centre.x, h * 0.5f + 0.01f, n - k * 0.5f},
                {e - w - 2.0f * r, h + 0.02f, k}, kerb);
}

}  // namespace

void BuildStreets(World& world, const Layout& l) {
    const float x0 = l.RoadX(0) - l.road * 0.5f, x1 = l.RoadX(l.blocksX) + l.road * 0.5f;
    const float z0 = l.RoadZ(0) - l.road * 0.5f, z1 = l.RoadZ(l.blocksZ) + l.road * 0.5f;
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    terrain::SolidBox(world, "CityRoads", {cx, -0.5f, cz}, {x1 - x0, 1.0f, z1 - z0}, kAsphalt);
    terrain::SolidBox(world, "CityGround", {cx, -0.53f, cz},
                      {x1 - x0 + 400.0f, 1.0f, z1 - z0 + 400.0f}, kGrass);
    // Centre lines along every road between the junctions.
    Material* line = Flat("city_line", kLine);
    GameObject* lines = world.CreateGameObject("CentreLines");
    const float seg = l.block - 2.0f * l.kerbRadius;
    for (int i = 0; i <= l.blocksX; ++i) {
        for (int j = 0; j < l.blocksZ; ++j) {
            models::Box(world, "Line", lines->transform(),
                        {l.RoadX(i), 0.01f, (l.South(j) + l.North(j)) * 0.5f}, {0.18f, 0.02f, seg},
                        line);
        }
    }
    for (int j = 0; j <= l.blocksZ; ++j) {
        for (int i = 0; i < l.blocksX; ++i) {
            models::Box(world, "Line", lines->transform(),
                        {(l.West(i) + l.East(i)) * 0.5f, 0.01f, l.RoadZ(j)}, {seg, 0.02f, 0.18f},
                        line);
        }
    }
}

void BuildBlock(World& world, const Layout& l, int i, int j) {
    const std::string id = std::to_string(i) + "_" + std::to_string(j);
    GameObject* root = world.CreateGameObject("Block" + id);
    Pavement(world, l, i, j, root->transform());
    // Buildings on a 2 × 2 plot grid inside the pavement, each set back a little by chance.
    const float w = l.West(i) + kPavementWidth, e = l.East(i) - kPavementWidth;
    const float s = l.South(j) + kPavementWidth, n = l.North(j) - kPavementWidth;
    const float pw = (e - w) * 0.5f, pd = (n - s) * 0.5f;
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            const int k = a * 2 + b;
            const float height = 9.0f + 30.0f * Hash01(i, j, k) * Hash01(j, i, k + 7);
            const float inset = 1.0f + 2.0f * Hash01(i, j, k + 3);
            const Vector3 centre{w + pw * (static_cast<float>(a) + 0.5f), l.kerbHeight,
                                 s + pd * (static_cast<float>(b) + 0.5f)};
            const int facade = static_cast<int>(Hash01(j, i, k + 11) * 5.99f);
            const int type = static_cast<int>(Hash01(i, j, k + 19) * 2.99f);
            // The turn that puts the building's front and west sides on the plot's streets:
            // south and west, west and north, north and east, east and south.
            const float yaws[2][2] = {{0.0f, 90.0f}, {270.0f, 180.0f}};
            Building(world, "Building" + id + "_" + std::to_string(k), centre,
                     {pw - inset - 1.0f, height, pd - inset - 1.0f}, facade, type, yaws[a][b]);
        }
    }
    // Furniture on the pavement: lamps at the middle of each side, a tree, a bench and a bin.
    const float y = l.kerbHeight;
    const float mx = (l.West(i) + l.East(i)) * 0.5f, mz = (l.South(j) + l.North(j)) * 0.5f;
    LampPost(world, "Lamp" + id + "W", {l.West(i) + 0.8f, y, mz}, -90.0f);
    LampPost(world, "Lamp" + id + "E", {l.East(i) - 0.8f, y, mz}, 90.0f);
    LampPost(world, "Lamp" + id + "S", {mx, y, l.South(j) + 0.8f}, 180.0f);
    LampPost(world, "Lamp" + id + "N", {mx, y, l.North(j) - 0.8f}, 0.0f);
    terrain::Tree(world, "Tree" + id + "A", {mx - 14.0f, y, l.North(j) - 1.6f}, 1.1f);
    terrain::Tree(world, "Tree" + id + "B", {mx + 14.0f, y, l.South(j) + 1.6f}, 1.1f);
    Bench(world, "Bench" + id, {l.West(i) + 2.2f, y, mz + 8.0f}, 90.0f);
    Bin(world, "Bin" + id, {l.East(i) - 1.4f, y, mz - 6.0f});
}

GameObject* BuildWorkSite(World& world, const Layout& l, int i, int j, float gateWidth) {
    const std::string id = std::to_string(i) + "_" + std::to_string(j);
    GameObject* root = world.CreateGameObject("WorkSite" + id);
    const float w = l.West(i) + 1.0f, e = l.East(i) - 1.0f;
    const float s = l.South(j) + 1.0f, n = l.North(j) - 1.0f;
    const float mx = (w + e) * 0.5f;
    // Gravel ground at road height.
    models::Box(world, "SiteGround", root->transform(), {mx, 0.01f, (s + n) * 0.5f},
                {e - w, 0.02f, n - s}, Flat("city_gravel", {0.55f, 0.50f, 0.42f, 1.0f}));
    // The fence: three closed sides and the north side either side of the gate.
    const Color fence{0.85f, 0.55f, 0.12f, 1.0f};
    terrain::SolidBox(world, "FenceW" + id, {w, 1.0f, (s + n) * 0.5f}, {0.2f, 2.0f, n - s}, fence);
    terrain::SolidBox(world, "FenceE" + id, {e, 1.0f, (s + n) * 0.5f}, {0.2f, 2.0f, n - s}, fence);
    terrain::SolidBox(world, "FenceS" + id, {mx, 1.0f, s}, {e - w, 2.0f, 0.2f}, fence);
    const float half = gateWidth * 0.5f;
    const float leftLen = (mx - half) - w, rightLen = e - (mx + half);
    terrain::SolidBox(world, "FenceNW" + id, {w + leftLen * 0.5f, 1.0f, n}, {leftLen, 2.0f, 0.2f},
                      fence);
    terrain::SolidBox(world, "FenceNE" + id, {e - rightLen * 0.5f, 1.0f, n}, {rightLen, 2.0f, 0.2f},
                      fence);
    // Site cabins along the east fence, a stack of bricks and the tower crane in the south-west.
    const Color cabin{0.90f, 0.90f, 0.86f, 1.0f};
    terrain::SolidBox(world, "Cabin1_" + id, {e - 3.0f, 1.3f, n - 8.0f}, {4.0f, 2.6f, 6.0f}, cabin);
    terrain::SolidBox(world, "Cabin2_" + id, {e - 3.0f, 1.3f, n - 15.0f}, {4.0f, 2.6f, 6.0f},
                      cabin);
    terrain::SolidBox(world, "Bricks" + id, {e - 4.0f, 0.6f, s + 6.0f}, {3.0f, 1.2f, 2.0f},
                      {0.66f, 0.30f, 0.22f, 1.0f});
    const Color crane{0.95f, 0.78f, 0.10f, 1.0f};
    const Vector3 base{w + 6.0f, 0.0f, s + 6.0f};
    terrain::SolidBox(world, "CraneMast" + id, base + Vector3(0, 18.0f, 0), {1.6f, 36.0f, 1.6f},
                      crane);
    terrain::SolidBox(world, "CraneJib" + id, base + Vector3(10.0f, 36.5f, 10.0f),
                      {1.0f, 1.0f, 40.0f}, crane, 45.0f);
    // The tower's first floors beside the crane.
    terrain::SolidBox(world, "TowerCore" + id, {w + 14.0f, 4.0f, s + 16.0f}, {12.0f, 8.0f, 12.0f},
                      {0.66f, 0.66f, 0.64f, 1.0f});
    return root;
}

GameObject* BuildMarketSquare(World& world, const Layout& l, int i, int j) {
    return BuildMarketSquare(world, l, i, j, MarketSquareSpec{});
}

GameObject* BuildMarketSquare(World& world, const Layout& l, int i, int j,
                              const MarketSquareSpec& spec) {
    const std::string id = std::to_string(i) + "_" + std::to_string(j);
    GameObject* root = world.CreateGameObject("MarketSquare" + id);
    Pavement(world, l, i, j, root->transform());
    const float y = l.kerbHeight;
    const float bx = (l.West(i) + l.East(i)) * 0.5f, bz = (l.South(j) + l.North(j)) * 0.5f;
    const float mx = bx + spec.marketOffset.x, mz = bz + spec.marketOffset.z;
    // Whether a piece of `size` (seen from above) round `at` stays out of every kept-clear box.
    auto clear = [&](Vector3 at, Vector3 size) {
        for (const auto& [c, s] : spec.keepClear) {
            if (std::fabs(at.x - c.x) < (size.x + s.x) * 0.5f &&
                std::fabs(at.z - c.z) < (size.z + s.z) * 0.5f)
                return false;
        }
        return true;
    };
    // The square's paving, a shade warmer than the pavement.
    models::Box(world, "Paving", root->transform(), {bx, y + 0.01f, bz},
                {l.East(i) - l.West(i) - 2.0f * kPavementWidth, 0.02f,
                 l.North(j) - l.South(j) - 2.0f * kPavementWidth},
                Flat("city_paving", {0.72f, 0.64f, 0.54f, 1.0f}));
    // The fountain: a basin, its water and a column.
    if (clear({mx, 0, mz}, {7.0f, 0, 7.0f})) {
        terrain::SolidBox(world, "FountainBasin" + id, {mx, y + 0.4f, mz}, {7.0f, 0.8f, 7.0f},
                          {0.70f, 0.70f, 0.68f, 1.0f});
        models::Box(world, "FountainWater", root->transform(), {mx, y + 0.82f, mz},
                    {6.2f, 0.04f, 6.2f}, Flat("city_water", {0.25f, 0.50f, 0.70f, 1.0f}));
        terrain::SolidBox(world, "FountainColumn" + id, {mx, y + 2.0f, mz}, {0.8f, 2.4f, 0.8f},
                          {0.80f, 0.78f, 0.74f, 1.0f});
    }
    // Two rows of stalls either side of the fountain, awnings in turn red, green, blue, yellow.
    const Color awnings[] = {{0.85f, 0.20f, 0.18f, 1.0f},
                             {0.20f, 0.60f, 0.30f, 1.0f},
                             {0.20f, 0.40f, 0.80f, 1.0f},
                             {0.95f, 0.78f, 0.15f, 1.0f}};
    int n = 0;
    for (float row : {-12.0f, 12.0f}) {
        for (int k = -2; k <= 2; ++k, ++n) {
            const Vector3 at{mx + 7.0f * static_cast<float>(k), y, mz + row};
            if (!clear(at, {4.4f, 0, 3.0f}))
                continue;
            const std::string stall = "Stall" + id + "_" + std::to_string(n);
            terrain::SolidBox(world, stall, at + Vector3(0, 0.5f, 0), {4.0f, 1.0f, 2.2f},
                              {0.55f, 0.40f, 0.26f, 1.0f});
            models::Box(world, "Awning", nullptr, at + Vector3(0, 2.5f, 0), {4.4f, 0.15f, 3.0f},
                        Flat("city_awning_" + std::to_string(n % 4), awnings[n % 4]));
        }
    }
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            const std::string k = id + (sx < 0 ? "W" : "E") + (sz < 0 ? "S" : "N");
            const Vector3 tree{mx + sx * 20.0f, y, mz + sz * 20.0f};
            if (clear(tree, {3.0f, 0, 3.0f}))
                terrain::Tree(world, "SquareTree" + k, tree, 1.2f);
            const Vector3 bench{mx + sx * 14.0f, y, mz + sz * 20.0f};
            if (clear(bench, {1.8f, 0, 0.6f}))
                Bench(world, "SquareBench" + k, bench, 0.0f);
        }
    }
    const Vector3 lampW{l.West(i) + 0.8f, y, bz}, lampE{l.East(i) - 0.8f, y, bz};
    if (clear(lampW, {1.0f, 0, 1.0f}))
        LampPost(world, "Lamp" + id + "W", lampW, -90.0f);
    if (clear(lampE, {1.0f, 0, 1.0f}))
        LampPost(world, "Lamp" + id + "E", lampE, 90.0f);
    return root;
}

GameObject* BuildBridge(World& world, const std::string& name, Vector3 from, Vector3 to,
                        float width, float height, float rampLength) {
    GameObject* root = world.CreateGameObject(name);
    Vector3 d = to - from;
    d.y = 0.0f;
    const float length = d.magnitude();
    if (length < 2.0f * rampLength + 1.0f) {
        Debug::LogWarning("[city] bridge " + name + " is too short for its ramps");
        return root;
    }
    const Vector3 dir = d / length;
    const float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    const Color concrete{0.66f, 0.65f, 0.62f, 1.0f};
    Material* deckLook = Flat("city_bridge_deck", kAsphalt);
    Material* side = Flat("city_bridge_side", concrete);
    constexpr float kThick = 0.6f;
    auto slab = [&](const std::string& part, Vector3 centre, float len, float pitch) {
        GameObject* go =
            models::Pivot(world, name + part, root->transform(), centre, {pitch, yaw, 0.0f});
        go->AddComponent<BoxCollider>()->size = {width, kThick, len};
        models::Box(world, "Look", go->transform(), Vector3::zero(), {width, kThick, len},
                    deckLook);
        // Railings on both edges.
        for (float sx : {-1.0f, 1.0f}) {
            GameObject* rail = models::Pivot(world, "Railing", go->transform(),
                                             {sx * (width * 0.5f - 0.15f), 0.8f, 0.0f});
            rail->AddComponent<BoxCollider>()->size = {0.3f, 1.0f, len};
            models::Box(world, "Look", rail->transform(), Vector3::zero(), {0.3f, 1.0f, len}, side);
        }
    };
    // A ramp climbs `height` over `rampLength`: its slab is pitched and centred halfway up.
    const float rampLen = std::sqrt(rampLength * rampLength + height * height);
    const float pitch = std::atan2(height, rampLength) * Mathf::Rad2Deg;
    const Vector3 down{0.0f, -kThick * 0.5f, 0.0f};
    slab("RampUp", from + dir * (rampLength * 0.5f) + Vector3(0, height * 0.5f, 0) + down, rampLen,
         -pitch);
    slab("Deck", from + dir * (length * 0.5f) + Vector3(0, height, 0) + down,
         length - 2.0f * rampLength + 0.2f, 0.0f);
    slab("RampDown", to - dir * (rampLength * 0.5f) + Vector3(0, height * 0.5f, 0) + down, rampLen,
         pitch);
    // Piers under the deck every 20 m.
    const float span = length - 2.0f * rampLength;
    const int piers = std::max(1, static_cast<int>(span / 20.0f));
    for (int k = 1; k <= piers; ++k) {
        const Vector3 at = from + dir * (rampLength + span * static_cast<float>(k) /
                                                          static_cast<float>(piers + 1));
        terrain::SolidBox(world, name + "Pier" + std::to_string(k),
                          at + Vector3(0, (height - kThick) * 0.5f, 0),
                          {width * 0.6f, height - kThick, 1.5f}, concrete, yaw);
    }
    return root;
}

GameObject* BuildHarbour(World& world, float quayZ, float fromX, float toX, float depth) {
    GameObject* root = world.CreateGameObject("Harbour");
    const float len = toX - fromX, mx = (fromX + toX) * 0.5f;
    const float waterWidth = 160.0f;
    // The basin: its floor, the water's surface below the quay, and the quay wall.
    terrain::SolidBox(world, "HarbourFloor", {mx, -depth - 4.5f, quayZ + waterWidth * 0.5f},
                      {len, 1.0f, waterWidth}, {0.30f, 0.28f, 0.24f, 1.0f});
    terrain::Water(world, "HarbourWater", {mx, -depth, quayZ + waterWidth * 0.5f},
                   {len, waterWidth});
    terrain::SolidBox(world, "QuayWall", {mx, -depth * 0.5f - 2.0f, quayZ - 0.5f},
                      {len, depth + 4.0f, 1.0f}, {0.50f, 0.49f, 0.46f, 1.0f});
    models::Box(world, "QuayEdge", root->transform(), {mx, 0.06f, quayZ - 0.4f}, {len, 0.12f, 0.8f},
                Flat("city_quay_edge", {0.85f, 0.75f, 0.20f, 1.0f}));
    // Bollards along the edge every 12 m.
    int n = 0;
    for (float x = fromX + 6.0f; x < toX; x += 12.0f) {
        terrain::SolidBox(world, "Bollard" + std::to_string(++n), {x, 0.4f, quayZ - 1.2f},
                          {0.5f, 0.8f, 0.5f}, {0.18f, 0.18f, 0.20f, 1.0f});
    }
    // Containers stacked two high back from the edge, in the shipping lines' colours.
    const Color boxes[] = {{0.75f, 0.18f, 0.14f, 1.0f},
                           {0.12f, 0.35f, 0.62f, 1.0f},
                           {0.20f, 0.55f, 0.30f, 1.0f},
                           {0.85f, 0.55f, 0.12f, 1.0f}};
    int c = 0;
    for (float x = fromX + 10.0f; x + 12.0f < toX && c < 16; x += 13.0f) {
        for (int level = 0; level < 2; ++level) {
            ++c;
            terrain::SolidBox(world, "Container" + std::to_string(c),
                              {x, 1.3f + 2.6f * static_cast<float>(level), quayZ - 14.0f},
                              {12.0f, 2.6f, 2.5f}, boxes[(c + level) % 4]);
        }
    }
    // A gantry crane over the edge.
    const Color crane{0.20f, 0.45f, 0.75f, 1.0f};
    const float cx = fromX + len * 0.7f;
    for (float sz : {-8.0f, 0.0f}) {
        for (float sx : {-5.0f, 5.0f}) {
            terrain::SolidBox(world, "GantryLeg" + std::to_string(static_cast<int>(sz + sx)),
                              {cx + sx, 9.0f, quayZ + sz - 1.5f}, {0.9f, 18.0f, 0.9f}, crane);
        }
    }
    terrain::SolidBox(world, "GantryBoom", {cx, 18.5f, quayZ + 6.0f}, {11.0f, 1.2f, 34.0f}, crane);
    return root;
}

std::vector<Vector3> BlockLoopPoints(const Layout& l, int i, int j, int startSide) {
    const float off = l.road * 0.5f - l.laneOffset;  // lane centre from the kerb
    const float r = l.kerbRadius;
    const float R = r + off;
    const float w = l.West(i), e = l.East(i), s = l.South(j), n = l.North(j);
    const float lw = w - off, le = e + off, ls = s - off, ln = n + off;
    // Each side from its middle round the next bend, clockwise: west (heading north), north
    // (east), east (south), south (west). Points every 12 m or so, four on each bend.
    std::vector<std::vector<Vector3>> sides(4);
    auto straight = [](std::vector<Vector3>& out, Vector3 a, Vector3 b) {
        const float len = Vector3::Distance(a, b);
        const int steps = std::max(1, static_cast<int>(std::ceil(len / 12.0f)));
        for (int k = 1; k <= steps; ++k)
            out.push_back(Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)));
    };
    auto bend = [&](std::vector<Vector3>& out, Vector3 centre, float from) {
        for (int k = 1; k <= 4; ++k)
            out.push_back(Arc(centre, R, from + 22.5f * static_cast<float>(k)));
    };
    const float mz = (s + n) * 0.5f, mx = (w + e) * 0.5f;
    // West side, north-bound, then the north-west bend (centre inside the block's corner).
    straight(sides[0], {lw, 0, mz}, {lw, 0, n - r});
    bend(sides[0], {w + r, 0, n - r}, -90.0f);
    straight(sides[0], {w + r, 0, ln}, {mx, 0, ln});
    straight(sides[1], {mx, 0, ln}, {e - r, 0, ln});
    bend(sides[1], {e - r, 0, n - r}, 0.0f);
    straight(sides[1], {le, 0, n - r}, {le, 0, mz});
    straight(sides[2], {le, 0, mz}, {le, 0, s + r});
    bend(sides[2], {e - r, 0, s + r}, 90.0f);
    straight(sides[2], {e - r, 0, ls}, {mx, 0, ls});
    straight(sides[3], {mx, 0, ls}, {w + r, 0, ls});
    bend(sides[3], {w + r, 0, s + r}, 180.0f);
    straight(sides[3], {lw, 0, s + r}, {lw, 0, mz});
    // From the middle of the start side: the first point a little on, the last the middle.
    std::vector<Vector3> out;
    for (int k = 0; k < 4; ++k) {
        const auto& side = sides[static_cast<std::size_t>((startSide + k) % 4)];
        out.insert(out.end(), side.begin(), side.end());
    }
    // The loop ends on the middle of the start side, where it began: the reset point.
    return out;
}

BlockTraffic AddBlockTraffic(World& world, const Layout& l, int i, int j, int cars, int seed,
                             int startSide, const traffic::CarTuning& tuning) {
    BlockTraffic out;
    const std::string id = std::to_string(i) + "_" + std::to_string(j);
    const std::vector<Vector3> points = BlockLoopPoints(l, i, j, startSide);
    out.loop = traffic::BuildTrafficLoop(world, "TrafficLoop" + id, points);
    // Zones at each bend: right indicator on 10 m before it, off and a speed zone after it.
    const float off = l.road * 0.5f - l.laneOffset;
    const float w = l.West(i), e = l.East(i), s = l.South(j), n = l.North(j);
    const float lw = w - off, le = e + off, ls = s - off, ln = n + off;
    const float r = l.kerbRadius;
    const Vector3 lane{3.0f, 3.0f, 3.0f};
    struct Bend {
        Vector3 before, after;
    };
    const Bend bends[] = {{{lw, 1, n - r - 10.0f}, {w + r + 6.0f, 1, ln}},
                          {{e - r - 10.0f, 1, ln}, {le, 1, n - r - 6.0f}},
                          {{le, 1, s + r + 10.0f}, {e - r - 6.0f, 1, ls}},
                          {{w + r + 10.0f, 1, ls}, {lw, 1, s + r + 6.0f}}};
    int k = 0;
    for (const Bend& b : bends) {
        const std::string z = id + "_" + std::to_string(k++);
        traffic::Zone(world, "IndicatorOn" + z, "Traffic_RightIndicator", b.before, lane);
        traffic::Zone(world, "IndicatorOff" + z, "Traffic_OFFIndicator", b.after, lane);
        traffic::Zone(world, "SpeedZone" + z, "Increase", b.after + Vector3(0, 0, 0), lane);
    }
    const int n0 = static_cast<int>(points.size());
    for (int c = 0; c < cars && n0 > 0; ++c) {
        const int start = 1 + (c * n0) / std::max(1, cars);
        const int pick = seed + c;
        out.cars.push_back(traffic::BuildTrafficCar(
            world, "TrafficCar" + id + "_" + std::to_string(c),
            static_cast<traffic::BodyStyle>(pick % traffic::kBodyStyleCount), pick * 3 + c,
            out.loop, start, tuning));
    }
    return out;
}

bool OnRoad(const Layout& l, Vector3 p, float margin) {
    const float x0 = l.RoadX(0) - l.road * 0.5f, x1 = l.RoadX(l.blocksX) + l.road * 0.5f;
    const float z0 = l.RoadZ(0) - l.road * 0.5f, z1 = l.RoadZ(l.blocksZ) + l.road * 0.5f;
    if (p.x < x0 + margin || p.x > x1 - margin || p.z < z0 + margin || p.z > z1 - margin)
        return false;
    for (int i = 0; i < l.blocksX; ++i) {
        const float w = l.West(i) - margin, e = l.East(i) + margin;
        if (p.x <= w || p.x >= e)
            continue;
        for (int j = 0; j < l.blocksZ; ++j) {
            const float s = l.South(j) - margin, n = l.North(j) + margin;
            if (p.z <= s || p.z >= n)
                continue;
            // Inside the block's box: on the road only in a rounded-off corner.
            const float r = l.kerbRadius + margin;
            const float cx = std::clamp(p.x, w + r, e - r);
            const float cz = std::clamp(p.z, s + r, n - r);
            const float dx = p.x - cx, dz = p.z - cz;
            if (dx * dx + dz * dz <= r * r)
                return false;
        }
    }
    return true;
}

Vector3 Arc(Vector3 centre, float radius, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return {centre.x + radius * std::sin(a), 0.0f, centre.z + radius * std::cos(a)};
}

}  // namespace kestrel::scenes::city
