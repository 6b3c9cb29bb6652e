// Build index 17, level 16: storm over the reservoir. The dam's earth wall has three breaches;
// the excavator digs sand at the pit below the dam and plugs them one by one before the water
// breaks through. The run is the sand tutorial's without its help: no hint pointers, message or
// arm hints; the first drop station shows the picking arrows over the pile on its press.
//
// Layout (flat ground south of the dam): the pile at (0, −5) with its three working poses
// facing north; the pit station south of them; the breaches in the dam wall at (−28, 44),
// (28, 44) and (0, 44), about 50 m from the pit, each worked from 7.6 m south of it. The reservoir
// lies behind the wall; the spillway east of the dam is the fall zone. The start (20, −30)
// stands more than 10 m from every station.
//
// Time allowance 490 s: an expert needs about 140 s (90 m of driving per load at 3.5 m/s, a
// scoop and a dump of 7 s each, the buttons), so three stars need about 200 s and two 290 s.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/levels/VehicleDrop.h"
#include "game/mechanics/SandPick.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 490.0f;
const Vector3 kStart{20.0f, 0.0f, -30.0f};
const Vector3 kPile{0.0f, 0.0f, -5.0f};
constexpr float kWallZ = 44.0f;
const Vector3 kBreaches[3] = {{-28.0f, 0.0f, kWallZ}, {28.0f, 0.0f, kWallZ}, {0.0f, 0.0f, kWallZ}};

// Flat below the dam; the reservoir's basin north of the wall; the spillway channel east.
float Height(float x, float z) {
    const float basin = terrain::SmoothStep(kWallZ + 4.0f, kWallZ + 12.0f, z);
    const float spillway = (1.0f - terrain::SmoothStep(4.0f, 7.0f, std::fabs(x - 60.0f))) *
                           (1.0f - terrain::SmoothStep(kWallZ - 2.0f, kWallZ + 2.0f, z));
    const float hills = terrain::SmoothStep(50.0f, 80.0f, std::fabs(x)) *
                        (5.0f + 3.0f * terrain::Noise(x * 0.05f, z * 0.05f));
    return -3.0f * basin - 5.0f * spillway + hills * (1.0f - basin);
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.30f, 0.46f, 0.24f, 1.0f};
    const Color mud{0.42f, 0.35f, 0.26f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, Color(0.38f, 0.48f, 0.28f, 1.0f), 0.5f + 0.4f * n);
    const float worked =
        1.0f -
        terrain::SmoothStep(30.0f, 40.0f, std::fabs(p.x) * 0.8f + std::fabs(p.z - 15.0f) * 0.6f);
    c = Color::Lerp(c, mud, worked);
    return Color::Lerp(c, Color(0.45f, 0.43f, 0.40f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
}

void BuildDam(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level16Terrain";
    spec.origin = {-100.0f, -6.0f, -70.0f};
    spec.size = {200.0f, 16.0f, 200.0f};
    spec.resolution = 121;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    // The storm drives the water: its waves run.
    terrain::Water(world, "Reservoir", {0.0f, -0.6f, 90.0f}, {200.0f, 80.0f})
        ->AddComponent<WaterWavesMove>()
        ->verticalScrollSpeed = 0.12f;
    terrain::Water(world, "Spillway", {60.0f, -4.2f, 10.0f}, {8.0f, 70.0f})
        ->AddComponent<WaterWavesMove>()
        ->verticalScrollSpeed = 0.4f;

    // The dam's earth wall, broken at the three breaches.
    const Color earth{0.48f, 0.40f, 0.30f, 1.0f};
    float x = -56.0f;
    int piece = 0;
    for (const float gap : {-28.0f, 0.0f, 28.0f, 57.0f}) {
        const float end = gap - 2.0f;
        if (end > x) {
            terrain::SolidBox(world, "DamWall" + std::to_string(++piece),
                              {(x + end) * 0.5f, 1.2f, kWallZ}, {end - x, 2.4f, 3.0f}, earth);
        }
        x = gap + 2.0f;
    }
    // Sandbags along the wall's crest and warning posts.
    for (int i = 0; i < 12; ++i) {
        const float bx = -50.0f + 9.0f * static_cast<float>(i);
        if (std::fabs(bx + 28.0f) < 4.0f || std::fabs(bx) < 4.0f || std::fabs(bx - 28.0f) < 4.0f)
            continue;
        terrain::SolidBox(world, "Sandbag" + std::to_string(i + 1), {bx, 2.65f, kWallZ},
                          {1.4f, 0.5f, 0.8f}, {0.70f, 0.62f, 0.44f, 1.0f});
    }
    terrain::SolidBox(world, "ValveHouse", {-44.0f, 2.5f, 30.0f}, {6.0f, 5.0f, 6.0f},
                      {0.60f, 0.62f, 0.64f, 1.0f});
    int tree = 0;
    for (float z = -65.0f; z < 40.0f; z += 11.0f) {
        for (float tx = -95.0f; tx < 100.0f; tx += 11.0f) {
            const float jx = tx + 4.0f * terrain::Noise(tx * 0.7f, z * 0.7f);
            if (std::fabs(jx) < 62.0f && z > -45.0f)
                continue;
            terrain::Tree(world, "Tree" + std::to_string(++tree), {jx, Height(jx, z) - 0.2f, z},
                          1.3f + 0.4f * terrain::Noise(jx, z));
        }
    }
}

}  // namespace

void BuildScene17(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level16");
    spec.failReason = ExcavatorStrings::Get("fail_level16");
    spec.truckStart = kStart + Vector3(-50.0f, 0.0f, 0.0f);  // no truck works here
    spec.sky = Color(0.42f, 0.47f, 0.54f, 1.0f);             // the storm
    spec.fogStart = 45.0f;
    spec.farPlane = 220.0f;
    spec.description = ExcavatorStrings::Get("description_level16");
    spec.camera = MissionCamera::Follow;  // its driver's seat has the rain
    MissionScene m = BuildMission(world, spec);
    BuildDam(world);
    GameObject* spillway = terrain::TriggerVolume(world, "SpillwayFallZone", {60.0f, -3.0f, 10.0f},
                                                  {9.0f, 4.0f, 64.0f});
    spillway->AddComponent<VehicleDrop>();

    ExcavatorSpec x;
    x.ground = kStart;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    AddExcavatorToCamera(world, m, rig);
    ArmButtons buttons = BuildArmButtons(world, m.hud, rig, false);
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
    AddArmButtonGroups(world, buttons);

    SandPitSpec pitSpec;
    pitSpec.pile = kPile;
    SandPit pit = BuildSandPit(world, m.hud, rig, pitSpec);
    std::array<DropHole, 3> holes;
    for (int i = 0; i < 3; ++i) {
        DropHoleSpec h;
        h.name = "Hole" + std::to_string(i + 1);
        h.station = i + 1;
        h.hole = kBreaches[i];
        h.size = {3.8f, 3.0f};
        h.heapHeight = 2.6f;
        h.heapBase = -0.2f;
        holes[static_cast<std::size_t>(i)] = BuildDropHole(world, m.hud, rig, h);
    }
    SandRunParts run = BuildSandRun(world, m.hud, rig, pit, holes);
    run.run->ButtonCheckObject = buttons.GearButton1;

    // The picking arrows: over the pile, shown once the first breach is being worked.
    AddPickingArrows(world, kPile, holes[0]);
}

}  // namespace kestrel::scenes
