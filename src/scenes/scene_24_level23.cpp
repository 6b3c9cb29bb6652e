// Build index 24, level 23: a sinkhole in the market square. The excavator starts by the
// town hall, drives to the sand heap the council tipped at the square's south corner, and fills
// the sinkhole in three loads, one from each of its edges (west, south, east). Every visit of
// the pit takes its first working pose; the first edge's station shows the picking arrows over
// the heap when it is worked.
//
// Layout (the paved square, flat): the heap at (0, −40), its pose facing north; the sinkhole
// round (0, 5), worked from the west (−9, 5), the south (0, −4) and the east (9, 5), each from
// 7.6 m away; the market's fountain and stalls in the square's east half; the traffic's road
// round the square's kerb, in front of the town's houses. The start (−24, −52) stands more than
// 10 m from every station.
//
// Time allowance 500 s: an expert needs about 140 s (two 45 m trips per load at 3.5 m/s in
// the square, a scoop and a dump of 7 s each, the buttons), so three stars need about 200 s and
// two about 300 s.

#include <array>
#include <cmath>
#include <string>

#include "game/mechanics/SandPick.h"
#include "game/mechanics/rotateCube.h"
#include "scenes/builders/city.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 500.0f;
const Vector3 kStart{-24.0f, 0.0f, -52.0f};
const Vector3 kPile{0.0f, 0.0f, -40.0f};
const Vector3 kSinkhole{0.0f, 0.0f, 5.0f};
// The three edges of the sinkhole and the headings their working poses face them from.
const Vector3 kEdges[3] = {{-3.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 5.0f}};
const float kEdgeYaws[3] = {28.0f, 0.0f, -28.0f};

Color SquareColor(Vector3 p, float slope) {
    (void)slope;
    // Cobbles in a pattern of light and dark rows, a darker ring round the sinkhole.
    const float row = std::fmod(std::fabs(p.x * 0.5f) + std::fabs(p.z * 0.5f), 2.0f);
    Color c = row < 1.0f ? Color(0.62f, 0.58f, 0.52f, 1.0f) : Color(0.56f, 0.52f, 0.47f, 1.0f);
    const float d = Vector2::Distance({p.x, p.z}, {kSinkhole.x, kSinkhole.z});
    if (d < 7.0f)
        c = Color::Lerp(Color(0.30f, 0.25f, 0.20f, 1.0f), c, d / 7.0f);
    return c;
}

void BuildSquare(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level23Square";
    spec.origin = {-80.0f, -1.0f, -90.0f};
    spec.size = {160.0f, 2.0f, 170.0f};
    spec.resolution = 81;
    spec.height = [](float, float) { return 0.0f; };
    spec.color = SquareColor;
    terrain::BuildField(world, spec);

    // The houses round the square, the town hall at its north side.
    const Color walls[] = {{0.86f, 0.76f, 0.58f, 1.0f},
                           {0.72f, 0.50f, 0.40f, 1.0f},
                           {0.82f, 0.82f, 0.76f, 1.0f},
                           {0.60f, 0.66f, 0.72f, 1.0f}};
    int n = 0;
    for (float x = -60.0f; x <= 60.0f; x += 15.0f) {
        const float h = 10.0f + 5.0f * std::fabs(terrain::Noise(x * 0.1f, 2.0f));
        ++n;
        terrain::SolidBox(world, "HouseSouth" + std::to_string(n), {x, h * 0.5f, -68.0f},
                          {14.0f, h, 12.0f}, walls[n % 4]);
        if (std::fabs(x) > 14.0f) {
            terrain::SolidBox(world, "HouseNorth" + std::to_string(n), {x, h * 0.5f, 52.0f},
                              {14.0f, h, 12.0f}, walls[(n + 1) % 4]);
        }
    }
    for (float z = -55.0f; z <= 40.0f; z += 16.0f) {
        const float h = 11.0f + 4.0f * std::fabs(terrain::Noise(z * 0.1f, 5.0f));
        ++n;
        terrain::SolidBox(world, "HouseWest" + std::to_string(n), {-62.0f, h * 0.5f, z},
                          {12.0f, h, 15.0f}, walls[n % 4]);
        terrain::SolidBox(world, "HouseEast" + std::to_string(n), {62.0f, h * 0.5f, z},
                          {12.0f, h, 15.0f}, walls[(n + 2) % 4]);
    }
    terrain::SolidBox(world, "TownHall", {0.0f, 9.0f, 56.0f}, {26.0f, 18.0f, 14.0f},
                      {0.88f, 0.86f, 0.80f, 1.0f});
    terrain::SolidBox(world, "TownHallTower", {0.0f, 22.0f, 56.0f}, {6.0f, 8.0f, 6.0f},
                      {0.70f, 0.30f, 0.24f, 1.0f});
    // The square itself from the city kit, kerbed round with the traffic's road between it and
    // the houses: its market (fountain, stalls, trees, benches) in its east half, clear of the
    // work between the start, the heap and the sinkhole.
    city::Layout square;
    square.blocksX = 1;
    square.blocksZ = 1;
    square.block = 90.0f;
    square.kerbHeight = 0.03f;  // a flush kerb: the heap and the sinkhole sit on the ground
    square.origin = {-52.0f, 0.0f, -61.5f};
    city::MarketSquareSpec market;
    market.marketOffset = {22.0f, 0.0f, 0.0f};
    market.keepClear.push_back({{-9.0f, 0.0f, -21.0f}, {42.0f, 0.0f, 74.0f}});
    city::BuildMarketSquare(world, square, 0, 0, market);
    // Barriers round the sinkhole.
    for (int i = 0; i < 10; ++i) {
        const float a = 0.628f * static_cast<float>(i);
        models::Box(world, "Barrier", nullptr,
                    kSinkhole + Vector3(9.5f * std::sin(a), 0.5f, 9.5f * std::cos(a)),
                    {1.6f, 1.0f, 0.2f},
                    models::SharedMaterial("barrier_red", {0.92f, 0.30f, 0.18f, 1.0f}),
                    {0.0f, a * Mathf::Rad2Deg, 0.0f});
    }
    // Warning beacons on every other barrier, their lamps turning.
    Material* lamp = models::SharedMaterial("beacon_lamp", {1.0f, 0.62f, 0.08f, 1.0f});
    lamp->emissionColor = Color(0.9f, 0.5f, 0.05f, 1.0f);
    Material* base = models::SharedMaterial("beacon_base", {0.18f, 0.18f, 0.2f, 1.0f});
    for (int i = 0; i < 10; i += 2) {
        const float a = 0.628f * static_cast<float>(i);
        GameObject* beacon =
            models::Pivot(world, "Beacon" + std::to_string(i / 2 + 1), nullptr,
                          kSinkhole + Vector3(9.5f * std::sin(a), 1.0f, 9.5f * std::cos(a)));
        models::Part(world, "BeaconBase", beacon->transform(), models::UnitCylinder(),
                     {0.0f, 0.08f, 0.0f}, {0.5f, 0.16f, 0.5f}, base);
        GameObject* head =
            models::Pivot(world, "BeaconLamp", beacon->transform(), {0.0f, 0.4f, 0.0f});
        models::Box(world, "Lamp", head->transform(), Vector3::zero(), {0.46f, 0.42f, 0.22f}, lamp);
        models::Box(world, "LampBack", head->transform(), {0.0f, 0.0f, -0.13f},
                    {0.48f, 0.44f, 0.04f}, base);
        head->AddComponent<rotateCube>();
    }
}

}  // namespace

void BuildScene24(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level23");
    spec.failReason = ExcavatorStrings::Get("fail_level23");
    spec.truckStart = kStart + Vector3(-20.0f, 0.0f, 0.0f);  // no truck works here
    spec.sky = Color(0.66f, 0.80f, 0.94f, 1.0f);
    spec.fogStart = 90.0f;
    spec.description = ExcavatorStrings::Get("description_level23");
    MissionScene m = BuildMission(world, spec);
    BuildSquare(world);

    ExcavatorSpec x;
    x.ground = kStart;
    x.yaw = 10.0f;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);
    ArmButtons buttons = BuildArmButtons(world, m.hud, rig, false);
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
    AddArmButtonGroups(world, buttons);

    SandPitSpec pitSpec;
    pitSpec.pile = kPile;
    pitSpec.poseYaws = {0.0f};
    SandPit pit = BuildSandPit(world, m.hud, rig, pitSpec);
    std::array<DropHole, 3> holes;
    for (int i = 0; i < 3; ++i) {
        DropHoleSpec h;
        h.name = "Hole" + std::to_string(i + 1);
        h.station = i + 1;
        h.hole = kEdges[i];
        h.yaw = kEdgeYaws[i];
        h.size = {3.0f, 2.6f};
        h.heapHeight = 0.7f;
        holes[static_cast<std::size_t>(i)] = BuildDropHole(world, m.hud, rig, h);
    }
    models::Part(world, "Sinkhole", nullptr, models::UnitCylinder(),
                 kSinkhole + Vector3(0, 0.065f, 0), {11.0f, 0.03f, 9.0f},
                 models::SharedMaterial("sinkhole", {0.14f, 0.11f, 0.09f, 1.0f}));
    SandRunParts run = BuildSandRun(world, m.hud, rig, pit, holes);
    run.run->ButtonCheckObject = buttons.GearButton1;
    AddPickingArrows(world, kPile, holes[0]);
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(24));
}

}  // namespace kestrel::scenes
