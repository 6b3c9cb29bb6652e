// Build index 20, level 19: the city avenue with three potholes. The east lane of a straight
// avenue is closed off with cones for 200 m; in it, three potholes break the asphalt. The
// player levels each with the bulldozer's lowered blade: every time the blade's level volume
// meets a hole ("Hole1"…"Hole3", volumes just under the road) counts as a pass, three passes
// level a hole (crater and broken rim → pressed gravel → smooth road), and the third hole
// levelled clears the mission (`BladeSurfaceStaright`). Passes are made driving over a hole,
// reversing back over it and driving over it again. The west lanes stay open beside the work.
//
// A road roller works the strip beside the lane, shuttling to and fro between the first two
// holes (its drum's texture rolls with its rear wheel); a flagman waves his flag at the
// lane's start; amber beacons turn on the barriers at both ends. The pointer turns toward the
// next hole still to level, and an arrow bobs over each hole.
//
// Time allowance: 320 s. An expert's run (about 200 m forward and three shuttles of 30 m at
// 3 m/s) takes about 90 s; a careful run of 130–190 s keeps two stars.
//
// Markers for drivers and tests: "Hole<k>Before" / "Hole<k>After" (k = 1, 2, 3) on the lane
// centre 8 m before and 6 m past hole k, "Pothole<k>" (the hole's volume), "Hole<k>Target" (the
// pointer's target while hole k is the next to level), "RoadRoller" (its "Drum"), "Flagman"
// (his "FlagArm"), "BeaconSouthL/R", "BeaconNorthL/R".

#include <cmath>
#include <string>

#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowController.h"
#include "game/mechanics/BladeSurfaceStaright.h"
#include "game/mechanics/rotateCube.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/roadworks.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 320.0f;
constexpr float kLaneX = 2.2f;  // centre of the closed lane
const float kHoleZ[3] = {30.0f, 95.0f, 160.0f};
// The road roller's strip, east of the closed lane between the kerb and the blade's path.
constexpr float kRollerX = 6.3f;
constexpr float kRollerFrom = 45.0f;
constexpr float kRollerTo = 85.0f;
// The hole arrows bob high enough to stay above the bulldozer in the chase view while it
// works the hole below.
constexpr float kArrowHeight = 9.0f;

float Height(float, float) {
    return 0.0f;
}

Color GroundColor(Vector3 p, float) {
    const Color asphalt{0.27f, 0.28f, 0.30f, 1.0f};
    const Color pavement{0.66f, 0.65f, 0.62f, 1.0f};
    const Color kerb{0.80f, 0.79f, 0.76f, 1.0f};
    const float ax = std::fabs(p.x + 2.0f);  // the avenue's centre at x = -2
    const float n = terrain::Noise(p.x * 0.6f, p.z * 0.6f);
    if (ax > 10.5f)
        return Color::Lerp(pavement, kerb, 0.15f + 0.1f * n);
    if (ax > 10.0f)
        return kerb;
    return Color::Lerp(asphalt, Color(0.31f, 0.32f, 0.34f, 1.0f), 0.5f + 0.5f * n);
}

// The lane lines, painted strips just above the asphalt (the ground's 1 m grid would blur
// them): the centre line solid, the west lanes' line dashed, the closed lane's edge yellow.
void BuildLaneLines(World& world) {
    Material* white = models::SharedMaterial("lane_white", {0.93f, 0.93f, 0.90f, 1.0f});
    Material* yellow = models::SharedMaterial("lane_yellow", {0.95f, 0.80f, 0.20f, 1.0f});
    GameObject* lines = world.CreateGameObject("LaneLines");
    Transform* t = lines->transform();
    models::Box(world, "CentreLine", t, {-2.0f, 0.01f, 105.0f}, {0.2f, 0.01f, 290.0f}, white);
    models::Box(world, "ClosedLaneEdge", t, {0.1f, 0.01f, 100.0f}, {0.18f, 0.01f, 210.0f}, yellow);
    int dash = 0;
    for (float z = -38.0f; z < 250.0f; z += 9.0f) {
        models::Box(world, "Dash" + std::to_string(++dash), t, {-6.0f, 0.01f, z},
                    {0.15f, 0.01f, 4.5f}, white);
    }
}

void BuildTerrain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "AvenueGround";
    spec.origin = {-60.0f, -1.0f, -40.0f};
    spec.size = {120.0f, 2.0f, 290.0f};
    spec.resolution = 121;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
}

struct Hole {
    GameObject* staticSurface;
    GameObject* press;
    GameObject* crater;
};

Hole BuildPothole(World& world, int k, float z) {
    const std::string n = std::to_string(k);
    Material* dark = models::SharedMaterial("pothole_crater", {0.10f, 0.09f, 0.08f, 1.0f});
    Material* rim = models::SharedMaterial("pothole_rim", {0.20f, 0.20f, 0.21f, 1.0f});
    Material* gravel = models::SharedMaterial("pothole_gravel", {0.48f, 0.44f, 0.38f, 1.0f});
    // The pass counter: a volume just under the road surface, reached only by a lowered blade.
    GameObject* volume =
        terrain::TriggerVolume(world, "Pothole" + n, {kLaneX, -0.22f, z}, {3.0f, 0.3f, 2.4f});
    volume->tag = "Hole" + n;
    Hole h;
    h.crater = models::Part(world, "Hole" + n + "Crater", nullptr, models::UnitCylinder(),
                            {kLaneX, 0.02f, z}, {2.2f, 0.02f, 1.8f}, dark);
    h.staticSurface = models::Pivot(world, "Hole" + n + "Static", nullptr, {kLaneX, 0, z});
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * static_cast<float>(i);
        models::Box(world, "Chunk" + std::to_string(i + 1), h.staticSurface->transform(),
                    {1.3f * std::cos(a), 0.06f, 1.1f * std::sin(a)}, {0.45f, 0.1f, 0.32f}, rim,
                    {0, 50.0f * static_cast<float>(i), 8.0f});
    }
    h.press = models::Part(world, "Hole" + n + "Press", nullptr, models::UnitCylinder(),
                           {kLaneX, 0.012f, z}, {2.7f, 0.02f, 2.2f}, gravel);
    return h;
}

// A traffic cone.
void Cone(World& world, const std::string& name, Vector3 at) {
    Material* orange = models::SharedMaterial("cone_orange", {1.0f, 0.42f, 0.06f, 1.0f});
    Material* white = models::SharedMaterial("cone_white", {0.95f, 0.95f, 0.95f, 1.0f});
    GameObject* cone = models::Pivot(world, name, nullptr, at);
    models::Part(world, "Body", cone->transform(), models::UnitCone(), Vector3::zero(),
                 {0.45f, 0.75f, 0.45f}, orange);
    models::Part(world, "Band", cone->transform(), models::UnitCylinder(), {0, 0.42f, 0},
                 {0.26f, 0.08f, 0.26f}, white);
}

void BuildWorkZone(World& world) {
    // Cones along the closed lane's edge, barriers with beacons at both ends.
    for (int i = 0; i < 34; ++i)
        Cone(world, "Cone" + std::to_string(i + 1),
             {0.2f, 0.0f, -4.0f + 6.3f * static_cast<float>(i)});
    Material* amber = models::SharedMaterial("beacon_amber", {1.0f, 0.7f, 0.1f, 1.0f});
    amber->emissionColor = Color(0.9f, 0.55f, 0.05f, 1.0f);
    for (const float z : {-8.0f, 212.0f}) {
        const std::string end = z < 0 ? "South" : "North";
        terrain::SolidBox(world, "Barrier" + end, {kLaneX, 0.55f, z}, {4.2f, 0.5f, 0.2f},
                          {0.92f, 0.2f, 0.15f, 1.0f});
        for (const float dx : {-1.8f, 1.8f}) {
            models::Box(world, "Beacon" + end + (dx < 0 ? "L" : "R"), nullptr,
                        {kLaneX + dx, 1.0f, z}, {0.22f, 0.22f, 0.22f}, amber)
                ->AddComponent<rotateCube>();
        }
    }
    // The road roller compacting the strip beside the lane, between the first two holes; the
    // flagman at the lane's start, facing the oncoming traffic.
    BuildRoadRoller(world, {kRollerX, 0.0f, kRollerFrom}, {kRollerX, 0.0f, kRollerTo});
    BuildFlagman(world, {-0.9f, 0.0f, 12.0f}, 180.0f);
}

void BuildCity(World& world) {
    // Blocks of buildings along both pavements, parked cars on the west kerb.
    const Color walls[] = {{0.78f, 0.70f, 0.60f, 1.0f},
                           {0.62f, 0.66f, 0.72f, 1.0f},
                           {0.82f, 0.78f, 0.70f, 1.0f},
                           {0.55f, 0.45f, 0.40f, 1.0f}};
    int b = 0;
    for (const float side : {-1.0f, 1.0f}) {
        for (float z = -30.0f; z < 250.0f; z += 22.0f) {
            const float h = 10.0f + 9.0f * (0.5f + 0.5f * terrain::Noise(z * 0.13f, side));
            const float x = -2.0f + side * 21.0f;
            ++b;
            terrain::SolidBox(world, "Building" + std::to_string(b), {x, h * 0.5f, z + 9.0f},
                              {16.0f, h, 19.0f}, walls[b % 4]);
        }
    }
    const Color cars[] = {{0.7f, 0.1f, 0.1f, 1.0f},
                          {0.15f, 0.3f, 0.7f, 1.0f},
                          {0.9f, 0.9f, 0.9f, 1.0f},
                          {0.2f, 0.2f, 0.22f, 1.0f}};
    for (int i = 0; i < 9; ++i) {
        const float z = 12.0f + 24.0f * static_cast<float>(i);
        terrain::SolidBox(world, "ParkedCar" + std::to_string(i + 1), {-10.8f + 0.9f, 0.75f, z},
                          {1.8f, 1.4f, 4.2f}, cars[i % 4]);
    }
}

}  // namespace

void BuildScene20(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = BladeStrings::Get("objective_b20");
    spec.failReason = BladeStrings::Get("time_up_road");
    spec.description = BladeStrings::Get("description_b20");
    spec.truckStart = {-6.0f, 0.0f, -30.0f};
    spec.sky = Color(0.68f, 0.78f, 0.90f, 1.0f);
    spec.fogStart = 90.0f;
    MissionScene m = BuildMission(world, spec);
    BuildTerrain(world);
    BuildLaneLines(world);
    BulldozerRig rig = BuildBulldozerRig(world, "Bulldozer", {kLaneX, 0.0f, 0.0f}, 0.0f);
    FollowBulldozer(m, rig);
    HintPlaceholders(world, BuildBladeControls(world, m.hudCanvas, rig), rig);

    auto* level = rig.bladeTrigger->AddComponent<BladeSurfaceStaright>();
    Hole holes[3];
    for (int k = 0; k < 3; ++k) {
        holes[k] = BuildPothole(world, k + 1, kHoleZ[k]);
        const std::string n = std::to_string(k + 1);
        models::Pivot(world, "Hole" + n + "Before", nullptr, {kLaneX, 0, kHoleZ[k] - 8.0f});
        models::Pivot(world, "Hole" + n + "After", nullptr, {kLaneX, 0, kHoleZ[k] + 6.0f});
    }
    level->Hole1Static = holes[0].staticSurface;
    level->Hole1Press = holes[0].press;
    level->Hole1Crater = holes[0].crater;
    level->Hole2Static = holes[1].staticSurface;
    level->Hole2Press = holes[1].press;
    level->Hole2Crater = holes[1].crater;
    level->Hole3Static = holes[2].staticSurface;
    level->Hole3Press = holes[2].press;
    level->Hole3Crater = holes[2].crater;
    // Arrows bobbing over the potholes, gone at the clear; the pointer's target on the next
    // hole still to level.
    GameObject* arrows = world.CreateGameObject("DropArrows");
    auto* targets = arrows->AddComponent<HoleTargets>();
    targets->level = level;
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const Vector3 over{kLaneX, kArrowHeight, kHoleZ[k]};
        GameObject* a = terrain::GuidanceArrow(world, "HoleArrow" + n, over, 0, 90, 2.4f);
        a->transform()->SetParent(arrows->transform(), true);
        auto* bob = a->AddComponent<ArrowAnim>();
        bob->Target1 =
            models::Pivot(world, "HoleArrow" + n + "Top", arrows->transform(), over)->transform();
        bob->Target2 = models::Pivot(world, "HoleArrow" + n + "Bottom", arrows->transform(),
                                     over - Vector3(0, 1.2f, 0))
                           ->transform();
        bob->speed = 1.5f;
        GameObject* target = models::Pivot(world, "Hole" + n + "Target", arrows->transform(),
                                           {kLaneX, 0.0f, kHoleZ[k]});
        target->tag = ArrowController::kTargetTag;
        target->SetActive(k == 0);
        targets->targets.emplace_back(target);
    }
    level->DropArrows = arrows;
    // The finish sign, which this mechanic keeps hidden.
    level->ParkMsg = MessagePanel(world, "ParkMsg", m.hud.root, ui::anchor::kBottom, {620, 64},
                                  {0, 124}, BladeStrings::Get("park_dozer"));
    level->LevelClearCollider =
        terrain::SolidBox(world, "LevelClearCollider", {kLaneX, 1.2f, 205.0f}, {3.0f, 2.4f, 0.2f},
                          {0.2f, 0.7f, 0.3f, 1.0f});
    // At the bottom of the view, where the blade's messages go in the other missions (the top
    // holds the objective, the intro card and the pointer).
    MessagePanel(world, "PotholeHint", m.hud.root, ui::anchor::kBottom, {620, 56}, {0, 124},
                 BladeStrings::Get("pothole_hint"))
        ->SetActive(true);
    BuildWorkZone(world);
    BuildCity(world);
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(20));
}

}  // namespace kestrel::scenes
