// Build index 31, level 30: the river undermines the city bridge. The excavator starts in the
// works yard south of the riverside avenue, fetches rock from the yard's pile and carries three
// loads across the avenue's busy crossing to the footings of three of the bridge's piers on the
// river's edge. No dust flies here.
//
// Layout (ground level 0 south of the river): the avenue east–west at z = 0 with its crossing
// with the harbour road (x = 40) east of the works; the works yard round the pile at (−10, −22),
// worked from the south-east (every visit the same pose); the river north of z = 45 with the
// bridge's deck along it at 9 m and its piers in the water's edge at z = 46; the footings to
// fill just south of three of them, at x = 2, 16 and 30, z = 42.5.
//
// Time allowance 550 s: an expert needs about 156 s (three round trips of about 130 m at
// 3.5 m/s, three scoops and three dumps, the buttons), so three stars need about 220 s and two
// about 330 s.
//
// Stations for drivers and tests: "RockPitStation", "DropPoint1Station" … "DropPoint3Station".

#include <cmath>
#include <string>

#include "game/levels/VehicleDrop.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rock_work.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

float Height(float x, float z) {
    (void)x;
    return -3.5f * terrain::SmoothStep(44.5f, 47.0f, z);
}

Color GroundColor(Vector3 p, float slope) {
    const Color asphalt{0.27f, 0.28f, 0.30f, 1.0f};
    const Color stripe{0.92f, 0.92f, 0.88f, 1.0f};
    const Color pavement{0.63f, 0.62f, 0.59f, 1.0f};
    const Color yard{0.56f, 0.50f, 0.40f, 1.0f};
    const Color mud{0.36f, 0.31f, 0.24f, 1.0f};
    if (p.y < -0.3f || slope > 0.3f)
        return mud;
    const bool avenue = std::fabs(p.z) < 7.0f;
    const bool harbour = std::fabs(p.x - 40.0f) < 7.0f;
    if (avenue || harbour) {
        // Zebra crossings on the avenue either side of the junction.
        const bool zebra = avenue && std::fabs(std::fabs(p.x - 40.0f) - 9.5f) < 1.5f &&
                           std::fmod(std::fabs(p.z) + 0.25f, 1.2f) < 0.6f;
        return zebra ? stripe : asphalt;
    }
    if (p.z < -8.0f && p.x < 24.0f)
        return yard;
    return pavement;
}

void BuildRiverside(World& world, MissionScene& m) {
    (void)m;
    terrain::FieldSpec spec;
    spec.name = "Level30Terrain";
    spec.origin = {-90.0f, -4.0f, -80.0f};
    spec.size = {190.0f, 8.0f, 180.0f};
    spec.resolution = 91;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "RiverWater", {5.0f, -1.4f, 72.0f}, {190.0f, 52.0f})
        ->AddComponent<WaterWavesMove>();
    terrain::TriggerVolume(world, "RiverFallZone", {5.0f, -2.4f, 72.0f}, {190.0f, 2.5f, 50.0f})
        ->AddComponent<VehicleDrop>();

    // The bridge: its deck along the river on piers standing in the water's edge.
    const Color concrete{0.72f, 0.71f, 0.68f, 1.0f};
    terrain::SolidBox(world, "BridgeDeck", {10.0f, 9.5f, 49.0f}, {120.0f, 1.4f, 10.0f}, concrete);
    terrain::SolidBox(world, "BridgeParapet", {10.0f, 10.6f, 44.3f}, {120.0f, 0.8f, 0.3f},
                      concrete);
    for (float x : {-40.0f, -26.0f, -12.0f, 2.0f, 16.0f, 30.0f, 44.0f, 58.0f}) {
        terrain::SolidBox(world, "Pier", {x, 3.8f, 46.0f}, {2.2f, 11.6f, 2.6f}, concrete);
    }
    // The crossing's signal posts, on its corners away from the works.
    for (float dx : {-9.0f, 9.0f}) {
        for (float dz : {-9.0f, 9.0f}) {
            terrain::SolidBox(world, "SignalPost", {40.0f + dx, 2.2f, dz}, {0.2f, 4.4f, 0.2f},
                              {0.20f, 0.21f, 0.23f, 1.0f});
            terrain::SolidBox(world, "SignalHead", {40.0f + dx, 4.4f, dz}, {0.45f, 1.1f, 0.35f},
                              {0.10f, 0.10f, 0.10f, 1.0f});
        }
    }
    // The works yard's fence and hut; the city blocks south of it and east of the junction.
    for (float z = -60.0f; z < -10.0f; z += 4.0f)
        terrain::SolidBox(world, "YardFence", {-34.0f, 0.9f, z}, {0.15f, 1.8f, 3.8f},
                          {0.55f, 0.57f, 0.60f, 1.0f});
    terrain::SolidBox(world, "SiteHut", {-26.0f, 1.4f, -44.0f}, {6.0f, 2.8f, 3.0f},
                      {0.20f, 0.45f, 0.70f, 1.0f});
    const Color walls[] = {{0.84f, 0.76f, 0.64f, 1.0f},
                           {0.70f, 0.56f, 0.48f, 1.0f},
                           {0.88f, 0.87f, 0.82f, 1.0f},
                           {0.60f, 0.64f, 0.68f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float h = 12.0f + 5.0f * static_cast<float>(i % 2);
        terrain::SolidBox(world, "EastBlock" + std::to_string(i + 1),
                          {62.0f + 0.0f * static_cast<float>(i), h * 0.5f,
                           -50.0f + 22.0f * static_cast<float>(i)},
                          {18.0f, h, 16.0f}, walls[i % 4]);
        terrain::SolidBox(world, "SouthBlock" + std::to_string(i + 1),
                          {-60.0f + 26.0f * static_cast<float>(i), h * 0.5f, -72.0f},
                          {20.0f, h, 12.0f}, walls[(i + 1) % 4]);
    }
}

}  // namespace

void BuildScene31(World& world) {
    RockDeliverySpec spec;
    spec.level = 30;
    spec.timeAllowance = 550.0f;
    spec.start = {20.0f, 0.0f, -50.0f};
    spec.startYaw = -20.0f;
    spec.pile = {-10.0f, 0.0f, -22.0f};
    spec.poseYaws = {-30.0f};
    spec.holes = {Vector3{2.0f, 0.0f, 42.5f}, Vector3{16.0f, 0.0f, 42.5f},
                  Vector3{30.0f, 0.0f, 42.5f}};
    spec.sky = Color(0.62f, 0.72f, 0.84f, 1.0f);
    spec.scenery = BuildRiverside;
    const RockDelivery delivery = BuildRockDelivery(world, spec);
    city::AddMissionTraffic(world, delivery.mission, city::MissionTrafficPlan(31));
}

}  // namespace kestrel::scenes
