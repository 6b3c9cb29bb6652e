// Build index 6, level 5: the quarry road. A rockfall has buried the road through the old
// quarry under three lanes of loose stones. The player's bulldozer starts on the road south of
// the stones, gathers them with the blade lowered (twenty stones fill the blade), carries each
// load east up the ramp of the spoil heap and dumps it on top by lowering the blade fully in
// the drop point. Three loads clear the mission (`BladeStonePick`).
//
// This is the blade's tutorial: hint pointers by the Lower and Tip buttons to start with, the
// tilt hints move from Tip to Back as the player tries the tilt (scene 6 only), the lift's
// hints go once a button has been held, a message asks to lower a raised blade, and a first
// visit to the drop point points at Lower. The ground arrows from the start go when the
// bulldozer reaches the first lane (`tutr`).
//
// Time allowance: 350 s. An expert's run (three lanes of 30 m and three trips of about 25 m to
// the heap at 3 m/s, the blade's moves and the drops) takes about 100 s; a careful first run
// takes 140–200 s and keeps two stars.
//
// Markers for drivers and tests: "Lane1Start" … "Lane3End", "FieldExit" (north-east of the
// lanes, on the way to the heap), "DropApproach" (on the heap's ramp, a short roll from the
// drop point on the line from the field exit), "FieldReturn" (south of the lanes, on the way back),
// "HeapFoot" (the foot of the ramp, facing the drop point), "DropPoint", "StoneFieldVolume"
// (over the lanes: the blade entering it swaps the start's ground arrows for those to the heap,
// "HeapWayArrows").

#include <cmath>
#include <string>

#include "game/mechanics/MyLoaderController.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/stone_gathering.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 350.0f;

// The spoil heap east of the road: a flat top 1 m high, gentle ramps all round.
const Vector2 kHeapCentre{24.0f, 30.0f};
constexpr float kHeapTop = 1.0f;
constexpr float kHeapTopRadius = 6.0f;
constexpr float kHeapFootRadius = 16.0f;

// How far outside the quarry floor a point is (0 on the floor).
float OutsideFloor(float x, float z) {
    const float dx = std::max({-16.0f - x, x - 38.0f, 0.0f});
    const float dz = std::max(-24.0f - z, 0.0f);
    // The road leaves the quarry to the north through a cutting 12 m wide.
    const float north = z > 62.0f ? std::max(std::fabs(x) - 6.0f, 0.0f) + 0.0f : 0.0f;
    const float northWall = z > 62.0f && std::fabs(x) > 6.0f ? z - 62.0f : 0.0f;
    return std::sqrt(dx * dx + dz * dz) + std::min(north, northWall);
}

float Height(float x, float z) {
    const float out = OutsideFloor(x, z);
    const float walls = terrain::SmoothStep(0.0f, 14.0f, out) *
                        (11.0f + 3.0f * terrain::Noise(x * 0.06f, z * 0.06f));
    const float r = Vector2::Distance({x, z}, kHeapCentre);
    const float heap = kHeapTop * (1.0f - terrain::SmoothStep(kHeapTopRadius, kHeapFootRadius, r));
    return walls + heap;
}

Color GroundColor(Vector3 p, float slope) {
    const Color gravel{0.63f, 0.58f, 0.50f, 1.0f};
    const Color dust{0.72f, 0.66f, 0.55f, 1.0f};
    const Color rock{0.55f, 0.50f, 0.45f, 1.0f};
    const Color spoil{0.50f, 0.42f, 0.33f, 1.0f};
    const float n = terrain::Noise(p.x * 0.35f, p.z * 0.35f);
    Color c = Color::Lerp(gravel, dust, 0.5f + 0.5f * n);
    const float r = Vector2::Distance({p.x, p.z}, kHeapCentre);
    c = Color::Lerp(spoil, c, terrain::SmoothStep(kHeapTopRadius, kHeapFootRadius + 1.0f, r));
    c = Color::Lerp(c, rock, terrain::SmoothStep(0.25f, 0.5f, slope));
    const float shade = 1.0f + 0.07f * terrain::Noise(p.x * 1.9f, p.z * 1.9f);
    return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
}

void BuildTerrain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "QuarryTerrain";
    spec.origin = {-70.0f, -1.0f, -70.0f};
    spec.size = {160.0f, 20.0f, 200.0f};
    spec.resolution = 161;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
}

void BuildScenery(World& world) {
    // Boulders and trees up on the quarry rim, never on the floor.
    int rock = 0, tree = 0;
    for (float z = -60.0f; z < 125.0f; z += 8.0f) {
        for (float x = -65.0f; x < 85.0f; x += 8.0f) {
            const float jx = x + 3.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 3.0f * terrain::Noise(z * 0.7f + 5.0f, x * 0.7f);
            const float out = OutsideFloor(jx, jz);
            if (out < 4.0f)
                continue;
            const float pick = terrain::Noise(jx * 0.19f + 2.0f, jz * 0.19f);
            const Vector3 at{jx, Height(jx, jz) - 0.2f, jz};
            if (out > 16.0f && pick > 0.1f) {
                terrain::Tree(world, "Tree" + std::to_string(++tree), at,
                              1.3f + 0.4f * terrain::Noise(jx, jz));
            } else if (pick < -0.35f) {
                const float s = 1.3f + std::fabs(terrain::Noise(jz, jx));
                terrain::Rock(world, "RimRock" + std::to_string(++rock), at,
                              {s * 1.5f, s, s * 1.3f});
            }
        }
    }
    // The quarry's works at the north end: a crusher house, a conveyor and a gravel bin.
    const Color steel{0.42f, 0.45f, 0.48f, 1.0f};
    const Color rust{0.60f, 0.35f, 0.20f, 1.0f};
    terrain::SolidBox(world, "CrusherHouse", {-11.0f, 3.0f, 56.0f}, {8.0f, 6.0f, 7.0f}, steel);
    terrain::SolidBox(world, "CrusherRoof", {-11.0f, 6.2f, 56.0f}, {8.6f, 0.4f, 7.6f}, rust);
    terrain::SolidBox(world, "Conveyor", {-11.0f, 4.5f, 45.0f}, {1.2f, 0.5f, 14.0f}, rust, 0.0f);
    terrain::SolidBox(world, "GravelBin", {-12.0f, 1.0f, 36.0f}, {5.0f, 2.0f, 4.0f}, steel);
    // The rockfall's scar on the west wall above the lanes.
    for (int i = 0; i < 6; ++i) {
        const float z = 20.0f + 4.0f * static_cast<float>(i);
        const float x = -19.0f - 1.5f * terrain::Noise(z, 1.0f);
        terrain::Rock(world, "ScarRock" + std::to_string(i + 1), {x, Height(x, z) - 0.3f, z},
                      {2.2f, 1.5f, 2.0f});
    }
    // A sign on the heap.
    terrain::SolidBox(world, "HeapSignPost", {kHeapCentre.x + 6.0f, 1.7f, kHeapCentre.y + 6.0f},
                      {0.2f, 2.4f, 0.2f}, {0.35f, 0.25f, 0.18f, 1.0f});
    terrain::SolidBox(world, "HeapSign", {kHeapCentre.x + 6.0f, 2.9f, kHeapCentre.y + 6.0f},
                      {1.8f, 0.9f, 0.1f}, {1.0f, 0.75f, 0.1f, 1.0f}, -45.0f);
}

}  // namespace

void BuildScene06(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = BladeStrings::Get("objective_b6");
    spec.failReason = BladeStrings::Get("time_up_road");
    spec.description = BladeStrings::Get("description_b6");
    spec.truckStart = {0.0f, 0.0f, -60.0f};
    spec.sky = Color(0.66f, 0.74f, 0.84f, 1.0f);
    spec.fogStart = 60.0f;
    MissionScene m = BuildMission(world, spec);
    BuildTerrain(world);

    StoneGatheringLayout layout;
    layout.height = Height;
    layout.dozerStart = {0.0f, 0.0f, 0.0f};
    layout.dozerYaw = 0.0f;
    layout.lanes = {{{-4.5f, 18.0f}, {-4.5f, 40.0f}},
                    {{0.0f, 18.0f}, {0.0f, 40.0f}},
                    {{4.5f, 18.0f}, {4.5f, 40.0f}}};
    layout.stonesPerLane = 25;
    layout.dropCentre = {kHeapCentre.x + 1.0f, kHeapTop, kHeapCentre.y};
    layout.dropSize = {8.0f, 4.0f, 9.0f};
    layout.heapFoot = {kHeapCentre.x - 10.0f, 0.0f, kHeapCentre.y + 12.0f};
    layout.heapFootYaw = 140.0f;
    layout.hints = true;
    layout.keepTiltButtons = true;
    StoneGathering g = BuildStoneGathering(world, m, layout);
    models::Pivot(world, "FieldExit", nullptr, {10.0f, 0.0f, 48.0f});
    models::Pivot(world, "DropApproach", nullptr, {18.9f, Height(18.9f, 37.3f), 37.3f});
    models::Pivot(world, "FieldReturn", nullptr, {12.0f, 0.0f, 10.0f});
    BuildScenery(world);

    // The stone field: once the blade is in it, the ground arrows that led there give way to
    // the ones that lead on to the heap's ramp (`MyLoaderController`, the blade's "StonePick"
    // sensor).
    GameObject* toHeap = models::Pivot(world, "HeapWayArrows", nullptr, Vector3::zero());
    const Vector2 from{10.0f, 46.0f}, to{layout.heapFoot.x - 2.0f, layout.heapFoot.z + 3.0f};
    const Vector2 d = to - from;
    const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    for (int i = 0; i < 2; ++i) {
        const Vector2 p = from + d * (0.3f + 0.4f * static_cast<float>(i));
        terrain::GuidanceArrow(world, "HeapWayArrow" + std::to_string(i + 1),
                               {p.x, Height(p.x, p.y) + 0.12f, p.y}, yaw, 0.0f, 3.6f, 0.12f)
            ->transform()
            ->SetParent(toHeap->transform(), true);
    }
    toHeap->SetActive(false);
    auto* field =
        terrain::TriggerVolume(world, "StoneFieldVolume", {0.0f, 1.5f, 29.0f}, {14.0f, 3.0f, 24.0f})
            ->AddComponent<MyLoaderController>();
    field->arrows1 = g.tutorialArrows;
    field->arrows2 = toHeap;
}

}  // namespace kestrel::scenes
