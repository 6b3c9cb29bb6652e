// Build index 15, level 14: the upper quarry terrace, stone gathering without help. Three
// lanes of loose stones, spread wider than on the quarry road, lie at the south end of a
// shelf cut into the quarry's side; the spoil heap stands 40 m north and 4 m higher, up a long
// ramp. The east edge of the shelf drops to the quarry floor 10 m below: going over it is a
// fall (`VehicleDrop`). Three blade loads dumped on the heap clear the mission
// (`BladeStonePick`).
//
// No hints: the blade's hint pointers and its ground message are empty placeholders, and the
// lift leaves its pointers alone in scene 15; the tilt buttons go at the start (the stone load
// hides them), since nothing here needs them.
//
// Time allowance: 460 s. An expert's run (three lanes of 26 m, three climbs of 40 m and the
// trips back at 3 m/s, the blade's moves and the drops) takes about 130 s; a careful run of
// 200–270 s keeps two stars.
//
// Markers for drivers and tests: "Lane1Start" … "Lane3End", "DropApproach" (on the ramp, a
// short roll south of the drop point), "TerraceReturn" and "TerraceSouth" (east of the lanes'
// ends and south-east of their starts, the way back), "DropPoint", "FallPoint" (the quarry floor
// below the edge).

#include <cmath>
#include <string>

#include "game/levels/VehicleDrop.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/stone_gathering.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 460.0f;
constexpr float kEdgeX = 22.0f;
constexpr float kFloorBelow = -10.0f;
const Vector2 kHeapCentre{0.0f, 70.0f};

float Height(float x, float z) {
    // The shelf: level at the lanes, rising 3 m up the ramp to the heap's level.
    const float ramp = 3.0f * terrain::SmoothStep(30.0f, 60.0f, z);
    // The quarry wall behind the shelf (west) and at its ends.
    const float west =
        terrain::SmoothStep(-22.0f, -34.0f, x) * (12.0f + 3.0f * terrain::Noise(z * 0.07f, 1.0f));
    const float north = terrain::SmoothStep(88.0f, 100.0f, z) * 10.0f;
    const float south = terrain::SmoothStep(-26.0f, -38.0f, z) * 8.0f;
    // The heap on the upper level.
    const float r = Vector2::Distance({x, z}, kHeapCentre);
    const float heap = 1.0f * (1.0f - terrain::SmoothStep(6.0f, 15.0f, r));
    const float shelf = ramp + west + north + south + heap;
    // The edge: a steep drop to the quarry floor east of the shelf.
    const float drop = terrain::SmoothStep(kEdgeX, kEdgeX + 5.0f, x);
    return Mathf::LerpUnclamped(shelf, kFloorBelow, drop);
}

Color GroundColor(Vector3 p, float slope) {
    const Color gravel{0.47f, 0.46f, 0.44f, 1.0f};
    const Color dust{0.56f, 0.54f, 0.50f, 1.0f};
    const Color rock{0.48f, 0.45f, 0.42f, 1.0f};
    const Color spoil{0.47f, 0.40f, 0.32f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(gravel, dust, 0.5f + 0.5f * n);
    const float r = Vector2::Distance({p.x, p.z}, kHeapCentre);
    c = Color::Lerp(spoil, c, terrain::SmoothStep(6.0f, 16.0f, r));
    c = Color::Lerp(c, rock, terrain::SmoothStep(0.25f, 0.5f, slope));
    const float shade = 1.0f + 0.07f * terrain::Noise(p.x * 1.9f, p.z * 1.9f);
    return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
}

void BuildTerrain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "TerraceTerrain";
    spec.origin = {-60.0f, -11.0f, -50.0f};
    spec.size = {140.0f, 26.0f, 170.0f};
    spec.resolution = 161;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
}

void BuildFallZone(World& world) {
    GameObject* zone =
        terrain::TriggerVolume(world, "TerraceFallZone",
                               {kEdgeX + 24.0f, kFloorBelow + 2.0f, 25.0f}, {36.0f, 5.0f, 160.0f});
    zone->AddComponent<VehicleDrop>();
    models::Pivot(world, "FallPoint", nullptr, {kEdgeX + 12.0f, kFloorBelow, 20.0f});
}

void BuildScenery(World& world) {
    int rock = 0, tree = 0;
    for (float z = -45.0f; z < 115.0f; z += 8.0f) {
        for (float x = -55.0f; x < 75.0f; x += 8.0f) {
            const float jx = x + 3.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 3.0f * terrain::Noise(z * 0.7f + 5.0f, x * 0.7f);
            const bool onShelf = jx > -26.0f && jx < kEdgeX + 8.0f && jz > -30.0f && jz < 92.0f;
            if (onShelf)
                continue;
            const float pick = terrain::Noise(jx * 0.19f + 4.0f, jz * 0.19f);
            const Vector3 at{jx, Height(jx, jz) - 0.2f, jz};
            if (jx < -30.0f && pick > 0.05f) {
                terrain::Tree(world, "Tree" + std::to_string(++tree), at, 1.4f);
            } else if (pick < -0.3f) {
                const float s = 1.2f + std::fabs(terrain::Noise(jz, jx));
                terrain::Rock(world, "Rock" + std::to_string(++rock), at, {s * 1.5f, s, s * 1.2f});
            }
        }
    }
    // Marker posts along the edge, and a red-and-white barrier at the top of the ramp.
    for (int i = 0; i < 10; ++i) {
        const float z = -20.0f + 11.0f * static_cast<float>(i);
        terrain::SolidBox(world, "EdgePost" + std::to_string(i + 1),
                          {kEdgeX - 0.5f, Height(kEdgeX - 0.5f, z) + 0.6f, z}, {0.25f, 1.2f, 0.25f},
                          {0.95f, 0.35f, 0.15f, 1.0f});
    }
    terrain::SolidBox(world, "QuarryOffice", {-16.0f, 4.5f, 84.0f}, {6.0f, 3.0f, 4.0f},
                      {0.85f, 0.82f, 0.74f, 1.0f});
    terrain::SolidBox(world, "QuarryOfficeRoof", {-16.0f, 6.2f, 84.0f}, {6.6f, 0.3f, 4.6f},
                      {0.25f, 0.45f, 0.60f, 1.0f});
}

}  // namespace

void BuildScene15(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = BladeStrings::Get("objective_b15");
    spec.failReason = BladeStrings::Get("fell_off_terrace");
    spec.description = BladeStrings::Get("description_b15");
    spec.truckStart = {-10.0f, 0.0f, -25.0f};
    spec.sky = Color(0.60f, 0.72f, 0.86f, 1.0f);
    spec.fogStart = 70.0f;
    MissionScene m = BuildMission(world, spec);
    BuildTerrain(world);

    StoneGatheringLayout layout;
    layout.height = Height;
    layout.dozerStart = {-1.5f, 0.0f, -14.0f};
    layout.dozerYaw = 0.0f;
    layout.lanes = {{{-8.0f, 2.0f}, {-8.0f, 26.0f}},
                    {{-1.5f, 2.0f}, {-1.5f, 26.0f}},
                    {{5.0f, 2.0f}, {5.0f, 26.0f}}};
    layout.stonesPerLane = 25;
    layout.laneHalfWidth = 1.3f;
    layout.dropCentre = {kHeapCentre.x, Height(kHeapCentre.x, kHeapCentre.y), kHeapCentre.y};
    layout.dropSize = {8.0f, 4.0f, 9.0f};
    layout.heapFoot = {0.0f, Height(0.0f, 55.0f), 55.0f};
    layout.heapFootYaw = 0.0f;
    layout.hints = false;
    layout.keepTiltButtons = false;
    BuildStoneGathering(world, m, layout);
    models::Pivot(world, "DropApproach", nullptr, {0.0f, Height(0.0f, 61.5f), 61.5f});
    models::Pivot(world, "TerraceReturn", nullptr, {13.0f, 0.0f, 30.0f});
    models::Pivot(world, "TerraceSouth", nullptr, {12.0f, 0.0f, -9.0f});
    BuildFallZone(world);
    BuildScenery(world);
}

}  // namespace kestrel::scenes
