// Build index 18, level 17: the caved-in canal bank beside the ring road. The excavator starts
// on the ring road's verge, drives to the rock pile at the works yard west of the breach, and
// carries three loads of rock to the three caved-in sections of the canal's south bank, each
// dumped with the bucket curled over the gap: the bank is whole again after the third.
//
// Layout (ground level 0 south of the canal): the ring road runs east–west at z = −30 with
// blocks south of it; the canal (bed 3 m down, water at −1.2) between z = 44 and z = 56; the
// rock pile at (−34, 8) with its working pose south of it; the breaches on the bank's edge at
// x = −10, 4 and 18, z = 40. Every visit to the pile takes the first working pose.
//
// Time allowance 440 s: an expert needs about 125 s (three round trips of about 80 m at 3.5 m/s,
// three scoops and three dumps, the buttons), so three stars need about 175 s and two about
// 260 s.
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

// The canal's bed between z = 44 and 56, its banks a steep 1.5 m.
float Height(float x, float z) {
    (void)x;
    const float d = std::fabs(z - 50.0f);
    return -3.0f * (1.0f - terrain::SmoothStep(4.5f, 6.0f, d));
}

Color GroundColor(Vector3 p, float slope) {
    const Color asphalt{0.28f, 0.29f, 0.31f, 1.0f};
    const Color pavement{0.62f, 0.61f, 0.58f, 1.0f};
    const Color grass{0.38f, 0.55f, 0.28f, 1.0f};
    const Color mud{0.36f, 0.30f, 0.22f, 1.0f};
    if (p.y < -0.3f || slope > 0.3f)
        return mud;
    if (std::fabs(p.z + 30.0f) < 7.0f)
        return asphalt;
    if (p.z > 34.0f)
        return grass;  // the bank's lawn strip
    return Color::Lerp(pavement, grass, p.z > 20.0f ? 0.6f : 0.0f);
}

void BuildCanal(World& world, MissionScene& m) {
    (void)m;
    terrain::FieldSpec spec;
    spec.name = "Level17Terrain";
    spec.origin = {-90.0f, -4.0f, -70.0f};
    spec.size = {180.0f, 8.0f, 150.0f};
    spec.resolution = 91;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "CanalWater", {0.0f, -1.2f, 50.0f}, {180.0f, 12.0f})
        ->AddComponent<WaterWavesMove>();
    terrain::TriggerVolume(world, "CanalFallZone", {0.0f, -2.0f, 50.0f}, {180.0f, 2.5f, 11.0f})
        ->AddComponent<VehicleDrop>();

    // The bank's kerb, broken where the bank has caved in.
    for (float x = -80.0f; x < 80.0f; x += 4.0f) {
        if (std::fabs(x + 10.0f) < 3.0f || std::fabs(x - 4.0f) < 3.0f ||
            std::fabs(x - 18.0f) < 3.0f)
            continue;
        terrain::SolidBox(world, "BankKerb", {x + 2.0f, 0.2f, 43.6f}, {3.9f, 0.4f, 0.6f},
                          {0.70f, 0.69f, 0.66f, 1.0f});
    }
    // Warning barriers round the breaches, the far bank's houses, the blocks along the ring road.
    for (float x : {-10.0f, 4.0f, 18.0f}) {
        terrain::SolidBox(world, "Barrier", {x - 2.6f, 0.5f, 42.6f}, {0.3f, 1.0f, 1.2f},
                          {0.95f, 0.40f, 0.10f, 1.0f});
        terrain::SolidBox(world, "Barrier", {x + 2.6f, 0.5f, 42.6f}, {0.3f, 1.0f, 1.2f},
                          {0.95f, 0.40f, 0.10f, 1.0f});
    }
    const Color walls[] = {{0.82f, 0.74f, 0.62f, 1.0f},
                           {0.70f, 0.52f, 0.44f, 1.0f},
                           {0.86f, 0.84f, 0.78f, 1.0f},
                           {0.58f, 0.62f, 0.66f, 1.0f}};
    for (int i = 0; i < 8; ++i) {
        const float x = -70.0f + 20.0f * static_cast<float>(i);
        const float h = 9.0f + 4.0f * static_cast<float>(i % 3);
        terrain::SolidBox(world, "RingRoadBlock" + std::to_string(i + 1), {x, h * 0.5f, -52.0f},
                          {16.0f, h, 14.0f}, walls[i % 4]);
        terrain::SolidBox(world, "CanalHouse" + std::to_string(i + 1), {x + 6.0f, 5.0f, 66.0f},
                          {12.0f, 10.0f, 8.0f}, walls[(i + 2) % 4]);
    }
    // The works yard's fence and a site hut beside the pile.
    terrain::SolidBox(world, "SiteHut", {-48.0f, 1.4f, 2.0f}, {6.0f, 2.8f, 3.0f},
                      {0.20f, 0.45f, 0.70f, 1.0f});
    for (float z = -14.0f; z < 26.0f; z += 4.0f)
        terrain::SolidBox(world, "YardFence", {-54.0f, 0.9f, z}, {0.15f, 1.8f, 3.8f},
                          {0.55f, 0.57f, 0.60f, 1.0f});
    for (float x = -70.0f; x < 80.0f; x += 12.0f)
        terrain::SolidBox(world, "Lamp", {x, 3.0f, -22.5f}, {0.2f, 6.0f, 0.2f},
                          {0.35f, 0.36f, 0.38f, 1.0f});
}

}  // namespace

void BuildScene18(World& world) {
    RockDeliverySpec spec;
    spec.level = 17;
    spec.timeAllowance = 440.0f;
    spec.start = {-4.0f, 0.0f, -24.0f};
    spec.startYaw = -40.0f;
    spec.pile = {-34.0f, 0.0f, 8.0f};
    spec.holes = {Vector3{-10.0f, 0.0f, 40.0f}, Vector3{4.0f, 0.0f, 40.0f},
                  Vector3{18.0f, 0.0f, 40.0f}};
    spec.sky = Color(0.66f, 0.76f, 0.86f, 1.0f);
    spec.scenery = BuildCanal;
    const RockDelivery delivery = BuildRockDelivery(world, spec);
    city::AddMissionTraffic(world, delivery.mission, city::MissionTrafficPlan(18));
}

}  // namespace kestrel::scenes
