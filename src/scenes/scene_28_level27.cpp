// Build index 28, level 27: sand for the playground of the new city park. The player's truck
// starts on Main Street with sand in its trailer's tipper, drives north between the blocks,
// east along Market Row and north again on Park Avenue (about 550 m), through the park gate,
// and stops with its trailer in the yellow zone at the sandpit's edge. The press sets the
// trailer straight on its place beside the sandpit and tips the load into it; the tipping
// clears the mission by itself.
//
// Time allowance 400 s: an expert needs about 110 s in city traffic (550 m at 6 m/s, the
// tipping's 20 s, the button), so three stars need about 160 s and two about 240 s.
//
// Markers for drivers and tests: "Waypoint1" … "Waypoint4" at the corners and the park gate,
// "TipTruckPoint" where the truck stands once its trailer is in the zone.

#include <cmath>
#include <string>

#include "game/levels/ArrowDirectionScrolling.h"
#include "game/mechanics/SandDropScript.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 400.0f;
// The streets: Main Street x = 0 (z −20 … 206), Market Row z = 200 (x 0 … 156), Park Avenue
// x = 150 (z 200 … 400), then the park north of z 380.
constexpr float kStreetHalfWidth = 7.0f;
// Where the trailer stands to tip, its rear over the sandpit.
const Vector3 kTrailerPlace{150.0f, 0.0f, 420.0f};
const Vector3 kSandpit{150.0f, 0.0f, 413.5f};
constexpr float kTrailerRestHeight = 0.6f;

bool OnStreet(float x, float z) {
    const bool main = std::fabs(x) < kStreetHalfWidth && z > -30.0f && z < 207.0f;
    const bool market = std::fabs(z - 200.0f) < kStreetHalfWidth && x > -7.0f && x < 157.0f;
    const bool avenue = std::fabs(x - 150.0f) < kStreetHalfWidth && z > 193.0f && z < 390.0f;
    return main || market || avenue;
}

bool InPark(float x, float z) {
    return x > 110.0f && x < 190.0f && z > 385.0f && z < 460.0f;
}

Color GroundColor(Vector3 p, float slope) {
    (void)slope;
    const Color asphalt{0.28f, 0.29f, 0.31f, 1.0f};
    const Color pavement{0.62f, 0.61f, 0.58f, 1.0f};
    const Color lawn{0.34f, 0.56f, 0.26f, 1.0f};
    if (OnStreet(p.x, p.z))
        return asphalt;
    if (InPark(p.x, p.z)) {
        const bool path = std::fabs(p.x - 150.0f) < 5.0f && p.z < 426.0f;
        return path ? pavement : lawn;
    }
    return pavement;
}

void BuildCity(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level27Ground";
    spec.origin = {-60.0f, -1.0f, -60.0f};
    spec.size = {290.0f, 2.0f, 540.0f};
    spec.resolution = 97;
    spec.height = [](float, float) { return 0.0f; };
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The blocks along the route: houses of a few storeys on both sides of each street.
    const Color walls[] = {{0.80f, 0.72f, 0.62f, 1.0f},
                           {0.66f, 0.70f, 0.76f, 1.0f},
                           {0.78f, 0.56f, 0.46f, 1.0f},
                           {0.86f, 0.84f, 0.78f, 1.0f}};
    int n = 0;
    auto block = [&](Vector3 centre, Vector3 size) {
        const Color c = walls[n % 4];
        terrain::SolidBox(world, "Block" + std::to_string(++n),
                          centre + Vector3(0, size.y * 0.5f, 0), size, c);
    };
    for (float z = 10.0f; z < 185.0f; z += 24.0f) {
        const float h = 12.0f + 6.0f * std::fabs(terrain::Noise(z * 0.1f, 1.0f));
        block({-17.0f, 0, z}, {18.0f, h, 20.0f});
        if (z > 60.0f)
            block({17.0f, 0, z - 40.0f}, {18.0f, h + 4.0f, 20.0f});
    }
    for (float x = 24.0f; x < 140.0f; x += 24.0f) {
        const float h = 10.0f + 8.0f * std::fabs(terrain::Noise(x * 0.1f, 3.0f));
        block({x, 0, 217.0f}, {20.0f, h, 18.0f});
        block({x, 0, 183.0f}, {20.0f, h + 3.0f, 18.0f});
    }
    for (float z = 222.0f; z < 372.0f; z += 26.0f) {
        const float h = 14.0f + 6.0f * std::fabs(terrain::Noise(z * 0.1f, 7.0f));
        block({133.0f, 0, z}, {18.0f, h, 22.0f});
        block({167.0f, 0, z}, {18.0f, h + 2.0f, 22.0f});
    }

    // The park: a hedge round it with a gate, trees, the playground's swings and slide.
    const Color hedge{0.18f, 0.40f, 0.18f, 1.0f};
    terrain::SolidBox(world, "HedgeWest", {118.0f, 0.8f, 386.0f}, {24.0f, 1.6f, 1.2f}, hedge);
    terrain::SolidBox(world, "HedgeEast", {182.0f, 0.8f, 386.0f}, {24.0f, 1.6f, 1.2f}, hedge);
    int tree = 0;
    for (float z = 395.0f; z < 458.0f; z += 9.0f) {
        for (float x = 114.0f; x < 188.0f; x += 9.0f) {
            if (std::fabs(x - 150.0f) < 16.0f && z < 440.0f)
                continue;  // the path and the playground
            terrain::Tree(world, "ParkTree" + std::to_string(++tree), {x, -0.2f, z},
                          1.2f + 0.4f * terrain::Noise(x, z));
        }
    }
    const Color wood{0.55f, 0.38f, 0.22f, 1.0f};
    const Color red{0.85f, 0.20f, 0.16f, 1.0f};
    terrain::SolidBox(world, "SwingFrame", {138.0f, 1.5f, 412.0f}, {0.3f, 3.0f, 5.0f}, wood);
    terrain::SolidBox(world, "SwingBar", {138.0f, 3.0f, 412.0f}, {0.3f, 0.3f, 5.0f}, red);
    terrain::SolidBox(world, "Slide", {162.0f, 1.0f, 410.0f}, {1.2f, 2.0f, 5.0f}, red, 20.0f);
    // The sandpit: a low timber frame round the place the sand goes.
    for (float side : {-3.2f, 3.2f}) {
        models::Box(world, "SandpitEdge", nullptr, kSandpit + Vector3(side, 0.15f, 0.0f),
                    {0.3f, 0.3f, 6.0f}, models::SharedMaterial("sandpit_wood", wood));
    }
    models::Box(world, "SandpitBack", nullptr, kSandpit + Vector3(0.0f, 0.15f, -3.0f),
                {6.7f, 0.3f, 0.3f}, models::SharedMaterial("sandpit_wood", wood));
}

/// A flat arrow on the road pointing the way; its stripes run and it blinks.
void RouteArrow(World& world, const std::string& name, Vector3 at, float yaw) {
    GameObject* arrow = terrain::GuidanceArrow(world, name, at, yaw, 0.0f, 4.0f, 0.12f);
    if (Transform* mesh = arrow->transform()->Find("Arrow"))
        mesh->gameObject()->AddComponent<ArrowDirectionScrolling>()->horizontalScrollSpeed = 0.0f;
}

void BuildMarkers(World& world) {
    const Vector3 points[] = {{0, 0, 195}, {145, 0, 200}, {150, 0, 300}, {150, 0, 388}};
    for (int i = 0; i < 4; ++i)
        models::Pivot(world, "Waypoint" + std::to_string(i + 1), nullptr, points[i]);
    models::Pivot(world, "TipTruckPoint", nullptr, kTrailerPlace + Vector3(0.0f, 0.0f, 8.0f));
    for (float z = 20.0f; z < 190.0f; z += 30.0f)
        RouteArrow(world, "MainArrow" + std::to_string(static_cast<int>(z)), {0.0f, 0.1f, z}, 0.0f);
    for (float x = 30.0f; x < 140.0f; x += 30.0f)
        RouteArrow(world, "MarketArrow" + std::to_string(static_cast<int>(x)), {x, 0.1f, 200.0f},
                   90.0f);
    for (float z = 230.0f; z < 380.0f; z += 30.0f)
        RouteArrow(world, "AvenueArrow" + std::to_string(static_cast<int>(z)), {150.0f, 0.1f, z},
                   0.0f);
}

}  // namespace

void BuildScene28(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level27");
    spec.failReason = ExcavatorStrings::Get("fail_level27");
    spec.truckStart = {0.0f, 0.0f, -12.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.64f, 0.78f, 0.92f, 1.0f);
    spec.fogStart = 90.0f;
    spec.description = ExcavatorStrings::Get("description_level27");
    MissionScene m = BuildMission(world, spec);
    BuildCity(world);
    BuildMarkers(world);

    // The zone: tight round the trailer's place, whose south end the trailer reaches first.
    TipZone tip =
        BuildTipZone(world, m, kTrailerPlace + Vector3(0.0f, 0.0f, 2.8f), 0.0f, {4.0f, 4.0f, 4.0f});
    GameObject* place = models::Pivot(world, "truckTempPosition", nullptr,
                                      kTrailerPlace + Vector3(0.0f, kTrailerRestHeight, 0.0f));
    tip.script->truckTempPosition = place;
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(28));
}

}  // namespace kestrel::scenes
