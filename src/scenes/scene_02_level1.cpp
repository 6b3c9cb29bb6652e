// Build index 2, level 1: the first off-road haul. The player's dump truck with its trailer
// starts on a dirt track in a valley, drives a straight stretch along a river gorge, swings
// left over a low ridge and right again down to a depot, where the trailer is parked in the
// green zone and the delivery confirmed.
//
// Level 1 has no goal class of its own: its goal is the trailer goal `Level3Clear` (it waits
// for a collider tagged "PlayerTruckTrailer" and offers `LevelCompleteBtn`), whose flag the
// mission manager folds in like every career goal's.
//
// The fall zone is the river gorge on the right of the first stretch: a `VehicleDrop` volume
// fills the gorge below the bank, and the truck's "DropCollider" trigger entering it counts as
// a fall.
//
// Time allowance: 150 s. The drive is about 230 m; a first run at an easy 25–30 km/h, with a
// look around, takes 60–90 s, which keeps at least 40 % of the allowance (two stars); a
// brisk run under 60 s keeps 60 % (three stars).
//
// The camera is the follow camera: chase, hood, side and driver's-seat views (the camera button
// or C). The pointer turns toward the zone's "ArrowTarget"; an arrow bobs over the zone; the
// arrows on the track run their stripes the way to go.
//
// Markers for drivers and tests: "Waypoint1" … "Waypoint5" along the track centre, "GoalPoint"
// where the truck stands with its trailer in the zone, "FallPoint" on the gorge floor.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "game/levels/Level3Clear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ArrowScrollingTextures.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 150.0f;

// The track's centre line, in order (x, z); ground level 0 except over the ridge.
const std::vector<Vector2>& TrackLine() {
    static const std::vector<Vector2> line{{0, -30},  {0, 45},  {-14, 80}, {-18, 110},
                                           {-6, 148}, {4, 168}, {4, 205}};
    return line;
}
constexpr float kTrackHalfWidth = 6.0f;

// The gorge: a channel right of the first stretch, bending away before the ridge.
constexpr float kGorgeFloor = -6.0f;
constexpr float kGorgeHalfWidth = 6.0f;
constexpr float kGorgeEnd = 62.0f;
float GorgeCentreX(float z) {
    return z < 40.0f ? 15.0f : 15.0f + (z - 40.0f) * 0.9f;
}

// The depot at the end of the track.
const Vector3 kGoalCentre{4.0f, 0.0f, 190.0f};
const Vector3 kGoalSize{9.0f, 4.0f, 12.0f};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = Vector2::Dot(ab, ab);
    const float t = len2 > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

float DistanceToTrack(float x, float z) {
    const auto& line = TrackLine();
    // Only the segments that can be nearest (the least of the distances is the same without
    // the others).
    static const terrain::LineCells cells(line, {-120.0f, -80.0f}, {120.0f, 240.0f}, 8.0f);
    float best = 1e9f;
    if (const auto* near = cells.Near(x, z)) {
        for (const std::uint16_t i : *near)
            best = std::min(best, DistanceToSegment({x, z}, line[i], line[i + 1u]));
    } else {
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            best = std::min(best, DistanceToSegment({x, z}, line[i], line[i + 1]));
    }
    return best;
}

// A low ridge across the valley between z 88 and 138 (1.4 m at its crest).
float Ridge(float z) {
    return 1.4f * terrain::SmoothStep(88.0f, 113.0f, z) *
           (1.0f - terrain::SmoothStep(113.0f, 138.0f, z));
}

// How far inside the gorge a point is: 1 on its floor, 0 outside its banks.
float GorgeDepth(float x, float z) {
    if (z > kGorgeEnd + 20.0f)
        return 0.0f;
    const float across = std::fabs(x - GorgeCentreX(z));
    const float along = 1.0f - terrain::SmoothStep(kGorgeEnd, kGorgeEnd + 18.0f, z);
    return (1.0f - terrain::SmoothStep(kGorgeHalfWidth - 1.5f, kGorgeHalfWidth, across)) * along;
}

float Height(float x, float z) {
    const float d = DistanceToTrack(x, z);
    // Hills rise from the shoulders of the track, higher further out.
    // (Next to the track either ramp is 0 and its noise is not needed.)
    const float rise = terrain::SmoothStep(kTrackHalfWidth + 6.0f, kTrackHalfWidth + 34.0f, d);
    const float hills = rise > 0.0f
                            ? rise * (7.0f + 5.0f * terrain::Noise(x * 0.045f, z * 0.045f) +
                                      2.0f * terrain::Noise(x * 0.13f + 7.0f, z * 0.13f - 3.0f))
                            : 0.0f;
    // Small bumps beside the track (never on it), so the shoulders look natural.
    const float bumps = terrain::SmoothStep(kTrackHalfWidth, kTrackHalfWidth + 4.0f, d);
    const float shoulder = bumps > 0.0f ? bumps * 0.35f * terrain::Noise(x * 0.3f, z * 0.3f) : 0.0f;
    const float ground = Ridge(z) + hills + shoulder;
    const float gorge = GorgeDepth(x, z);
    return Mathf::LerpUnclamped(ground, kGorgeFloor, gorge);
}

Color GroundColor(Vector3 p, float slope) {
    const Color dirt{0.56f, 0.43f, 0.29f, 1.0f};
    const Color grass{0.33f, 0.52f, 0.22f, 1.0f};
    const Color darkGrass{0.24f, 0.42f, 0.18f, 1.0f};
    const Color rock{0.66f, 0.58f, 0.47f, 1.0f};
    const Color mud{0.42f, 0.37f, 0.29f, 1.0f};
    const float d = DistanceToTrack(p.x, p.z);
    const float n = terrain::Noise(p.x * 0.4f, p.z * 0.4f);
    Color c = Color::Lerp(darkGrass, grass, 0.5f + 0.5f * n);
    c = Color::Lerp(dirt, c,
                    terrain::SmoothStep(kTrackHalfWidth - 1.0f, kTrackHalfWidth + 2.0f, d));
    c = Color::Lerp(c, rock, terrain::SmoothStep(0.35f, 0.6f, slope));
    c = Color::Lerp(c, mud, terrain::SmoothStep(-1.0f, -3.0f, p.y));
    const float shade = 1.0f + 0.06f * terrain::Noise(p.x * 1.7f, p.z * 1.7f);
    return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
}

void BuildTerrain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level1Terrain";
    spec.origin = {-110.0f, -8.0f, -70.0f};
    spec.size = {220.0f, 32.0f, 300.0f};
    spec.resolution = 161;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    // The river in the gorge; the ground hides the water everywhere else.
    auto* waves = terrain::Water(world, "River", {40.0f, -3.9f, 0.0f}, {120.0f, 200.0f})
                      ->AddComponent<WaterWavesMove>();
    waves->horizontalScrollSpeed = 0.01f;
    waves->verticalScrollSpeed = -0.04f;  // downstream
}

void BuildMarkers(World& world) {
    const Vector3 waypoints[] = {
        {0, 0, 42}, {-13, 0, 78}, {-18, 0, 108}, {-7, 0, 146}, {4, 0, 167}};
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = waypoints[i];
        models::Pivot(world, "Waypoint" + std::to_string(i + 1), nullptr,
                      {p.x, Height(p.x, p.z), p.z});
    }
    models::Pivot(world, "GoalPoint", nullptr, {kGoalCentre.x, 0.0f, kGoalCentre.z + 4.5f});
    models::Pivot(world, "FallPoint", nullptr, {GorgeCentreX(20.0f), kGorgeFloor, 20.0f});
}

void BuildArrows(World& world) {
    // Flat arrows on the track every 24 m, pointing the way, and one over the zone.
    const auto& line = TrackLine();
    int n = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], b = line[i + 1];
        const Vector2 d = b - a;
        const float length = d.magnitude();
        const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
        for (float s = 12.0f; s < length - 6.0f; s += 24.0f) {
            const Vector2 p = a + d * (s / length);
            if (p.y > kGoalCentre.z - kGoalSize.z)
                break;  // the zone has its own arrow
            GameObject* arrow = terrain::GuidanceArrow(world, "GuideArrow" + std::to_string(++n),
                                                       {p.x, Height(p.x, p.y) + 0.12f, p.y}, yaw,
                                                       0.0f, 4.2f, 0.12f);
            // The stripes run along the way to go.
            auto* stripes = arrow->transform()
                                ->Find("Arrow")
                                ->gameObject()
                                ->AddComponent<ArrowScrollingTextures>();
            stripes->horizontalScrollSpeed = 0.0f;
            stripes->verticalScrollSpeed = 0.6f;
        }
    }
}

void BuildGoal(World& world, const MissionScene& m) {
    Button* confirm =
        BuildConfirmButton(world, m.hud, "LevelCompleteBtn", SceneStrings::Get("park_trailer"));
    GameObject* goal = terrain::TriggerVolume(world, "Level1Goal",
                                              kGoalCentre + Vector3(0.0f, 2.0f, 0.0f), kGoalSize);
    auto* clear = goal->AddComponent<Level3Clear>();
    clear->LevelCompleteBtn = confirm->gameObject();
    ui::OnClick(confirm, clear, "LevelCompleteClick");
    // The pointer's target, and an arrow bobbing over the zone.
    BuildGoalArrow(world, "GoalArrow", goal->transform(), {0.0f, 5.5f, 0.0f});
    BuildGoalFlag(world, goal->transform(),
                  {-kGoalSize.x * 0.5f - 0.8f, -2.0f, kGoalSize.z * 0.5f});
    // The zone's look: a green pad with posts at its corners, part of the goal so it goes with
    // it once confirmed.
    Material* pad =
        models::SharedMaterial("goal_pad", {0.2f, 0.95f, 0.35f, 0.45f}, ShaderKind::Transparent);
    models::Box(world, "Pad", goal->transform(), {0.0f, -1.95f, 0.0f},
                {kGoalSize.x, 0.06f, kGoalSize.z}, pad);
    terrain::CornerPosts(world, goal->transform(), kGoalSize);
}

void BuildFallZone(World& world) {
    // The whole gorge below the bank, from behind the start to where it bends away.
    GameObject* zone = terrain::TriggerVolume(world, "RiverFallZone",
                                              {GorgeCentreX(0.0f), kGorgeFloor + 2.0f, -5.0f},
                                              {kGorgeHalfWidth * 2.0f, 4.5f, 90.0f});
    zone->AddComponent<VehicleDrop>();
    GameObject* bend = terrain::TriggerVolume(world, "RiverFallZoneBend",
                                              {GorgeCentreX(55.0f), kGorgeFloor + 2.0f, 55.0f},
                                              {kGorgeHalfWidth * 2.0f + 8.0f, 4.5f, 22.0f});
    bend->AddComponent<VehicleDrop>();
}

void BuildScenery(World& world) {
    // Trees and rocks on the hills, never on the track or in the gorge.
    int tree = 0, rock = 0;
    for (float z = -60.0f; z < 225.0f; z += 9.0f) {
        for (float x = -100.0f; x < 100.0f; x += 9.0f) {
            const float jx = x + 4.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 4.0f * terrain::Noise(z * 0.7f + 11.0f, x * 0.7f);
            const float d = DistanceToTrack(jx, jz);
            if (d < kTrackHalfWidth + 9.0f || GorgeDepth(jx, jz) > 0.0f ||
                std::fabs(jx - GorgeCentreX(jz)) < kGorgeHalfWidth + 3.0f)
                continue;
            const float pick = terrain::Noise(jx * 0.21f + 3.0f, jz * 0.21f);
            const Vector3 ground{jx, Height(jx, jz) - 0.2f, jz};
            if (pick > 0.25f) {
                terrain::Tree(world, "Tree" + std::to_string(++tree), ground,
                              1.4f + 0.5f * terrain::Noise(jx, jz));
            } else if (pick < -0.55f) {
                const float s = 1.2f + 0.8f * std::fabs(terrain::Noise(jz, jx));
                terrain::Rock(world, "Rock" + std::to_string(++rock), ground,
                              {s * 1.6f, s, s * 1.3f});
            }
        }
    }
    // The depot: a shed, stacked crates and a fence behind the zone.
    const Color shedWall{0.72f, 0.70f, 0.64f, 1.0f};
    const Color roof{0.55f, 0.20f, 0.16f, 1.0f};
    const Color crate{0.60f, 0.42f, 0.24f, 1.0f};
    terrain::SolidBox(world, "DepotShed", {-12.0f, 2.5f, 196.0f}, {9.0f, 5.0f, 12.0f}, shedWall);
    terrain::SolidBox(world, "DepotShedRoof", {-12.0f, 5.3f, 196.0f}, {10.0f, 0.6f, 13.0f}, roof);
    terrain::SolidBox(world, "DepotCrate1", {14.0f, 0.75f, 196.0f}, {1.5f, 1.5f, 1.5f}, crate);
    terrain::SolidBox(world, "DepotCrate2", {14.2f, 0.75f, 198.0f}, {1.5f, 1.5f, 1.5f}, crate,
                      12.0f);
    terrain::SolidBox(world, "DepotCrate3", {14.1f, 2.25f, 197.0f}, {1.5f, 1.5f, 1.5f}, crate,
                      35.0f);
    for (int i = 0; i < 9; ++i) {
        terrain::SolidBox(world, "FencePost" + std::to_string(i + 1),
                          {-8.0f + 3.0f * static_cast<float>(i), 0.7f, 210.0f},
                          {0.25f, 1.4f, 0.25f}, {0.45f, 0.33f, 0.22f, 1.0f});
    }
    terrain::SolidBox(world, "FenceRail", {4.0f, 1.1f, 210.0f}, {24.5f, 0.15f, 0.12f},
                      {0.45f, 0.33f, 0.22f, 1.0f});
}

}  // namespace

void BuildScene02(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = SceneStrings::Get("objective_level1");
    spec.failReason = SceneStrings::Get("fell_in_river");
    spec.truckStart = {0.0f, 0.0f, -12.0f};
    spec.truckYaw = 0.0f;
    spec.description = SceneStrings::Get("description_level1");
    spec.camera = MissionCamera::Follow;
    MissionScene m = BuildMission(world, spec);
    BuildTerrain(world);
    BuildMarkers(world);
    BuildArrows(world);
    BuildGoal(world, m);
    BuildFallZone(world);
    BuildScenery(world);
}

}  // namespace kestrel::scenes
