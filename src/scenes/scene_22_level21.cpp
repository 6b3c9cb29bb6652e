// Build index 22, level 21: the riverside promenade undermined by the current. The excavator
// starts on the embankment road, fetches rock from the pile at the end of the promenade and lays
// three loads along the promenade's river edge where the current has washed it out. The pile is
// worked from three sides in turn; no dust flies here.
//
// Layout (ground level 0 south of the river): the embankment road east–west at z = −28 with the
// old town south of it, the promenade from z = 20 to the river's edge at z = 44, the river (bed
// 3.5 m down, water at −1.4) beyond; the pile at (36, 6); the washed-out spots on the edge at
// x = −12, 2 and 16, z = 40.
//
// Time allowance 460 s: an expert needs about 131 s (three round trips of about 90 m at 3.5 m/s,
// three scoops and three dumps, the buttons), so three stars need about 184 s and two about
// 276 s.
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

// The river north of z = 45.
float Height(float x, float z) {
    (void)x;
    return -3.5f * terrain::SmoothStep(44.5f, 47.0f, z);
}

Color GroundColor(Vector3 p, float slope) {
    const Color asphalt{0.28f, 0.29f, 0.31f, 1.0f};
    const Color paving{0.74f, 0.66f, 0.55f, 1.0f};
    const Color lawn{0.38f, 0.56f, 0.28f, 1.0f};
    const Color mud{0.38f, 0.33f, 0.25f, 1.0f};
    if (p.y < -0.3f || slope > 0.3f)
        return mud;
    if (std::fabs(p.z + 28.0f) < 7.0f)
        return asphalt;
    if (p.z > 20.0f)
        return paving;
    return Color::Lerp(lawn, paving, terrain::Noise(p.x * 0.2f, p.z * 0.2f) > 0.5f ? 0.6f : 0.1f);
}

void BuildPromenade(World& world, MissionScene& m) {
    (void)m;
    terrain::FieldSpec spec;
    spec.name = "Level21Terrain";
    spec.origin = {-90.0f, -4.0f, -70.0f};
    spec.size = {180.0f, 8.0f, 170.0f};
    spec.resolution = 91;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "RiverWater", {0.0f, -1.4f, 72.0f}, {180.0f, 52.0f})
        ->AddComponent<WaterWavesMove>();
    terrain::TriggerVolume(world, "RiverFallZone", {0.0f, -2.4f, 72.0f}, {180.0f, 2.5f, 50.0f})
        ->AddComponent<VehicleDrop>();

    // The promenade's railing, gone where the edge is washed out; benches and lamps.
    for (float x = -80.0f; x < 80.0f; x += 4.0f) {
        if (std::fabs(x + 12.0f) < 4.0f || std::fabs(x - 2.0f) < 4.0f ||
            std::fabs(x - 16.0f) < 4.0f)
            continue;
        terrain::SolidBox(world, "Railing", {x + 2.0f, 0.5f, 44.2f}, {3.9f, 1.0f, 0.12f},
                          {0.25f, 0.27f, 0.30f, 1.0f});
    }
    // (The stretch between the pile and the washed-out spots is kept clear for the works.)
    for (float x = -80.0f; x < 80.0f; x += 14.0f) {
        if (x > -30.0f && x < 52.0f)
            continue;
        terrain::SolidBox(world, "PromenadeLamp", {x, 2.5f, 24.0f}, {0.18f, 5.0f, 0.18f},
                          {0.20f, 0.22f, 0.25f, 1.0f});
        terrain::SolidBox(world, "Bench", {x + 5.0f, 0.3f, 22.5f}, {2.0f, 0.6f, 0.6f},
                          {0.55f, 0.38f, 0.22f, 1.0f});
    }
    // The old town along the embankment road, the far bank's trees.
    const Color walls[] = {{0.88f, 0.80f, 0.64f, 1.0f},
                           {0.76f, 0.52f, 0.42f, 1.0f},
                           {0.92f, 0.90f, 0.84f, 1.0f},
                           {0.66f, 0.70f, 0.62f, 1.0f}};
    for (int i = 0; i < 8; ++i) {
        const float x = -70.0f + 20.0f * static_cast<float>(i);
        const float h = 8.0f + 3.0f * static_cast<float>(i % 3);
        terrain::SolidBox(world, "OldTownHouse" + std::to_string(i + 1), {x, h * 0.5f, -50.0f},
                          {17.0f, h, 12.0f}, walls[i % 4]);
        terrain::Tree(world, "FarBankTree" + std::to_string(i + 1), {x + 7.0f, -0.2f, 104.0f},
                      1.8f);
    }
}

}  // namespace

void BuildScene22(World& world) {
    RockDeliverySpec spec;
    spec.level = 21;
    spec.timeAllowance = 460.0f;
    spec.start = {6.0f, 0.0f, -22.0f};
    spec.startYaw = 30.0f;
    spec.arm = ArmSet::ContainerBoomSandBucket;
    spec.pile = {36.0f, 0.0f, 6.0f};
    spec.holes = {Vector3{-12.0f, 0.0f, 40.0f}, Vector3{2.0f, 0.0f, 40.0f},
                  Vector3{16.0f, 0.0f, 40.0f}};
    spec.sky = Color(0.70f, 0.78f, 0.86f, 1.0f);
    spec.scenery = BuildPromenade;
    const RockDelivery delivery = BuildRockDelivery(world, spec);
    city::AddMissionTraffic(world, delivery.mission, city::MissionTrafficPlan(22));
}

}  // namespace kestrel::scenes
