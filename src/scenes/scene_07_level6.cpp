// Build index 7, level 6: sand for a hillside building site. The player's truck starts at the
// foot of the hill with sand in its trailer's tipper, climbs a gravel road (a straight along a
// gully, a bend to the right, the last rise to the site), parks the trailer in the yellow
// tipping zone, tips the load, and then parks in the green bay 40 m further on.
//
// The tipping: the trailer entering the zone is held and `SandDropBtn` offered; the press
// hands over to the camera beside the zone, the tipper rises, the sand runs out behind the
// trailer and the tipper comes down; the goal (`Level5Clear`, a trailer goal) and the parking
// message appear when the driving controls come back.
//
// Time allowance 210 s: an expert needs about 60 s (230 m at 9 m/s, the tipping's 20 s, the
// buttons), so three stars need about 85 s and two about 125 s.
//
// Markers for drivers and tests: "Waypoint1" … "Waypoint3" along the road, "TipTruckPoint"
// where the truck stands once its trailer is in the zone, "GoalPoint" in the bay, "FallPoint"
// in the gully.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/levels/Level5Clear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/SandDropScript.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 210.0f;
const std::vector<Vector2>& RoadLine() {
    static const std::vector<Vector2> line{{0, -30}, {0, 60}, {28, 112}, {40, 150}, {40, 240}};
    return line;
}
constexpr float kRoadHalfWidth = 5.5f;
constexpr float kSiteHeight = 8.0f;
const Vector3 kTipZone{40.0f, kSiteHeight, 172.0f};
const Vector3 kBay{40.0f, kSiteHeight, 214.0f};

float DistanceToRoad(float x, float z) {
    return terrain::DistanceToLine(RoadLine(), x, z);
}

// The hill rises evenly from z 0 to the site's plateau at z 150 (about 3 degrees).
float Rise(float z) {
    return kSiteHeight * terrain::SmoothStep(0.0f, 150.0f, z);
}

// The gully east of the first straight.
float GullyDepth(float x, float z) {
    const float across = 1.0f - terrain::SmoothStep(3.0f, 6.0f, std::fabs(x - 16.0f));
    const float along =
        terrain::SmoothStep(-20.0f, -10.0f, z) * (1.0f - terrain::SmoothStep(40.0f, 52.0f, z));
    return across * along;
}

float Height(float x, float z) {
    const float d = DistanceToRoad(x, z);
    const float banks = terrain::SmoothStep(kRoadHalfWidth + 4.0f, kRoadHalfWidth + 30.0f, d) *
                        (4.0f + 3.0f * terrain::Noise(x * 0.05f, z * 0.05f));
    const float ground = Rise(z) + banks;
    return Mathf::LerpUnclamped(ground, -4.5f, GullyDepth(x, z));
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.40f, 0.56f, 0.26f, 1.0f};
    const Color gravel{0.62f, 0.58f, 0.52f, 1.0f};
    const Color earth{0.56f, 0.44f, 0.30f, 1.0f};
    const float n = terrain::Noise(p.x * 0.35f, p.z * 0.35f);
    Color c = Color::Lerp(grass, Color(0.50f, 0.58f, 0.30f, 1.0f), 0.5f + 0.4f * n);
    c = Color::Lerp(gravel, c,
                    terrain::SmoothStep(kRoadHalfWidth - 1.0f, kRoadHalfWidth + 1.5f,
                                        DistanceToRoad(p.x, p.z)));
    // The site: bare earth round the zone and the bay.
    const float site =
        1.0f - terrain::SmoothStep(16.0f, 20.0f,
                                   std::fabs(p.z - 195.0f) * 0.7f + std::fabs(p.x - 40.0f) * 0.9f);
    c = Color::Lerp(c, earth, site);
    c = Color::Lerp(c, Color(0.48f, 0.45f, 0.40f, 1.0f), terrain::SmoothStep(0.35f, 0.6f, slope));
    return c;
}

void BuildHillside(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level6Terrain";
    spec.origin = {-70.0f, -6.0f, -50.0f};
    spec.size = {180.0f, 26.0f, 310.0f};
    spec.resolution = 151;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "GullyStream", {16.0f, -3.8f, 15.0f}, {8.0f, 60.0f});

    // The building site: the slab of the new house, scaffolding, a tower crane, site fence.
    const Color concrete{0.72f, 0.72f, 0.70f, 1.0f};
    const Color steel{0.85f, 0.55f, 0.10f, 1.0f};
    terrain::SolidBox(world, "Foundation", {58.0f, kSiteHeight + 0.3f, 190.0f},
                      {14.0f, 0.6f, 18.0f}, concrete);
    for (int i = 0; i < 4; ++i) {
        terrain::SolidBox(world, "Scaffold" + std::to_string(i + 1),
                          {51.5f, kSiteHeight + 3.0f, 183.0f + 4.5f * static_cast<float>(i)},
                          {0.3f, 6.0f, 0.3f}, {0.6f, 0.62f, 0.65f, 1.0f});
    }
    terrain::SolidBox(world, "CraneMast", {66.0f, kSiteHeight + 11.0f, 204.0f}, {1.4f, 22.0f, 1.4f},
                      steel);
    terrain::SolidBox(world, "CraneJib", {56.0f, kSiteHeight + 21.5f, 204.0f}, {26.0f, 1.0f, 1.0f},
                      steel);
    terrain::SolidBox(world, "SiteHut", {24.0f, kSiteHeight + 1.4f, 200.0f}, {6.0f, 2.8f, 3.0f},
                      {0.25f, 0.45f, 0.70f, 1.0f});
    // Trees on the slopes, off the road and the site.
    int tree = 0;
    for (float z = -45.0f; z < 255.0f; z += 10.0f) {
        for (float x = -65.0f; x < 105.0f; x += 10.0f) {
            const float jx = x + 4.0f * terrain::Noise(x * 0.6f, z * 0.6f);
            const float jz = z + 4.0f * terrain::Noise(z * 0.6f + 3.0f, x * 0.6f);
            if (DistanceToRoad(jx, jz) < kRoadHalfWidth + 8.0f || GullyDepth(jx, jz) > 0.0f)
                continue;
            if (jz > 160.0f && jx > 10.0f && jx < 80.0f)
                continue;
            if (terrain::Noise(jx * 0.2f, jz * 0.2f) < 0.1f)
                continue;
            terrain::Tree(world, "Tree" + std::to_string(++tree), {jx, Height(jx, jz) - 0.2f, jz},
                          1.3f + 0.5f * terrain::Noise(jx, jz));
        }
    }
}

void BuildMarkers(World& world) {
    const Vector2 points[] = {{0, 55}, {26, 108}, {39, 148}};
    for (int i = 0; i < 3; ++i) {
        const Vector2 p = points[i];
        models::Pivot(world, "Waypoint" + std::to_string(i + 1), nullptr,
                      {p.x, Height(p.x, p.y), p.y});
    }
    // Where the truck stands when its trailer has just rolled into the zone.
    models::Pivot(world, "TipTruckPoint", nullptr, kTipZone + Vector3(0.0f, 0.0f, 3.0f));
    models::Pivot(world, "GoalPoint", nullptr, kBay + Vector3(0.0f, 0.0f, 4.0f));
    models::Pivot(world, "FallPoint", nullptr, {16.0f, -4.5f, 20.0f});
    for (float s = 12.0f; s < 150.0f; s += 26.0f) {
        const auto& line = RoadLine();
        // Flat arrows along the road, pointing the way.
        Vector2 p;
        float yaw = 0.0f;
        if (!terrain::PointAlongLine(line, s, p, yaw))
            continue;
        terrain::GuidanceArrow(world, "RoadArrow" + std::to_string(static_cast<int>(s)),
                               {p.x, Height(p.x, p.y) + 0.12f, p.y}, yaw, 0.0f, 4.0f, 0.12f);
    }
}

void BuildFallZone(World& world) {
    GameObject* zone =
        terrain::TriggerVolume(world, "GullyFallZone", {16.0f, -2.5f, 16.0f}, {9.0f, 4.0f, 64.0f});
    zone->AddComponent<VehicleDrop>();
}

}  // namespace

void BuildScene07(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level6");
    spec.failReason = ExcavatorStrings::Get("fail_level6");
    spec.truckStart = {0.0f, 0.0f, -14.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.60f, 0.78f, 0.93f, 1.0f);
    spec.description = ExcavatorStrings::Get("description_level6");
    MissionScene m = BuildMission(world, spec);
    BuildHillside(world);
    BuildMarkers(world);
    BuildFallZone(world);

    TipZone tip = BuildTipZone(world, m, kTipZone, 0.0f, {5.0f, 4.0f, 8.0f});

    // The bay the truck parks in after tipping: the goal, shown by the tipping's end.
    Button* park =
        BuildConfirmButton(world, m.hud, "ParkTruckBtn", ExcavatorStrings::Get("park_here"));
    GameObject* goal = terrain::TriggerVolume(world, "Level6Goal", kBay + Vector3(0, 2.0f, 0),
                                              {9.0f, 4.0f, 12.0f});
    auto* clear = goal->AddComponent<Level5Clear>();
    clear->SandDropBtn = park->gameObject();
    ui::OnClick(park, clear, "LevelClearBtnClick");
    Material* pad =
        models::SharedMaterial("goal_pad", {0.2f, 0.95f, 0.35f, 0.45f}, ShaderKind::Transparent);
    models::Box(world, "Pad", goal->transform(), {0.0f, -1.95f, 0.0f}, {9.0f, 0.06f, 12.0f}, pad);
    BuildGoalArrow(world, "GoalArrow", goal->transform(), {0.0f, 4.5f, 0.0f});
    BuildGoalFlag(world, goal->transform(), {4.0f, -2.0f, 5.5f});
    goal->SetActive(false);
    GameObject* message = ui::Panel(world, "ParkMsg", m.hud.root, ui::anchor::kTop, {700, 56},
                                    {0, -132}, Color(0.05f, 0.07f, 0.11f, 0.80f));
    ui::Label(world, "ParkMsgText", message, ui::anchor::kCenter, {680, 50}, {0, 0},
              ExcavatorStrings::Get("park_in_bay"), 24, ui::colors::kAccent);
    tip.script->LevelClearCollider = goal;
    tip.script->ParkMsg = message;
}

}  // namespace kestrel::scenes
