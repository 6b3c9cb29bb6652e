// Build index 5, level 4: hitch and haul. The player starts in the solo truck on the farm road,
// drives 150 m up to the old farm, turns in the yard and backs straight under the gravel
// trailer parked facing east (90°); in the hitch volume at its drawbar the truck with the
// trailer takes the solo truck's place. Then 250 m out of the farm and down to the gravel pit,
// whose yard has two bays: the tight bay A (`Level8Clear`, back the trailer in) and the deeper
// bay B farther on (`Level11Clear`, drive in). Either ends the mission.
//
// Time allowance 230 s: an expert needs about 64 s (400 m at 9 m/s, the turn and the backing
// up), so three stars need about 90 s and two about 140 s.
//
// Markers for drivers and tests: "Waypoint1" … "Waypoint3" on the way to the farm,
// "HitchApproach" where the truck stands facing east before backing up, "HaulPoint1" …
// "HaulPoint3" toward the pit, "BayBPoint" where the truck stands when its trailer is in bay B.

#include <cmath>
#include <string>
#include <vector>

#include "game/cameras/camerachange.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/Level11Clear.h"
#include "game/levels/Level8Clear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ArrowScrollingTextures.h"
#include "game/mechanics/TraileChainScript.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/haul_strings.h"
#include "scenes/builders/hitch.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"
#include "vehicle/camera_manager.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 230.0f;
constexpr float kTrailerYaw = 90.0f;
const Vector3 kEye{-12.0f, 0.0f, 150.0f};
const Vector3 kYard{150.0f, 0.0f, 270.0f};
constexpr float kRoadHalfWidth = 5.0f;

const std::vector<Vector2>& RoadLine() {
    static const std::vector<Vector2> line{{0, -30},   {0, 120},   {10, 150}, {60, 150},
                                           {110, 175}, {150, 220}, {150, 290}};
    return line;
}

float DistanceToRoad(float x, float z) {
    return terrain::DistanceToLine(RoadLine(), x, z);
}

/// The farm yard and the pit yard are flat pads.
float PadDistance(float x, float z) {
    const float farm = std::max(std::fabs(x - 12.0f) - 32.0f, std::fabs(z - 150.0f) - 16.0f);
    const float pit = std::max(std::fabs(x - kYard.x) - 22.0f, std::fabs(z - kYard.z) - 20.0f);
    return std::max(0.0f, std::min(farm, pit));
}

// The creek bank west of the farm road: a drop of 5 m into the water.
float Creek(float x) {
    return 1.0f - terrain::SmoothStep(6.0f, 10.0f, std::fabs(x + 30.0f));
}

float Height(float x, float z) {
    const float d = std::min(DistanceToRoad(x, z), PadDistance(x, z) + kRoadHalfWidth);
    const float banks = terrain::SmoothStep(kRoadHalfWidth + 3.0f, kRoadHalfWidth + 28.0f, d) *
                        (3.0f + 3.0f * terrain::Noise(x * 0.04f, z * 0.04f));
    const float creek =
        (z < 120.0f) ? Creek(x) * (1.0f - terrain::SmoothStep(105.0f, 120.0f, z)) : 0.0f;
    return Mathf::LerpUnclamped(banks, -5.0f, creek);
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.42f, 0.58f, 0.27f, 1.0f};
    const Color gravel{0.64f, 0.60f, 0.53f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, Color(0.55f, 0.60f, 0.30f, 1.0f), 0.5f + 0.4f * n);
    const float d = std::min(DistanceToRoad(p.x, p.z), PadDistance(p.x, p.z) + kRoadHalfWidth);
    c = Color::Lerp(gravel, c,
                    terrain::SmoothStep(kRoadHalfWidth - 1.0f, kRoadHalfWidth + 1.5f, d));
    c = Color::Lerp(c, Color(0.50f, 0.46f, 0.40f, 1.0f), terrain::SmoothStep(0.35f, 0.6f, slope));
    return c;
}

void BuildValley(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level4Terrain";
    spec.origin = {-70.0f, -8.0f, -50.0f};
    spec.size = {260.0f, 24.0f, 370.0f};
    spec.resolution = 161;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "Creek", {-30.0f, -4.2f, 40.0f}, {10.0f, 160.0f});

    // The old farm: barn, house and a hay shed north of the yard.
    const Color barn{0.62f, 0.18f, 0.14f, 1.0f};
    terrain::SolidBox(world, "Barn", {0.0f, 4.0f, 178.0f}, {18.0f, 8.0f, 10.0f}, barn);
    terrain::SolidBox(world, "BarnRoof", {0.0f, 8.6f, 178.0f}, {19.0f, 1.2f, 11.0f},
                      {0.30f, 0.26f, 0.24f, 1.0f});
    terrain::SolidBox(world, "FarmHouse", {30.0f, 3.0f, 176.0f}, {10.0f, 6.0f, 8.0f},
                      {0.86f, 0.82f, 0.70f, 1.0f});
    terrain::SolidBox(world, "HayShed", {-28.0f, 2.5f, 168.0f}, {8.0f, 5.0f, 6.0f},
                      {0.55f, 0.42f, 0.24f, 1.0f});
    // The gravel pit: heaps of gravel and a conveyor beyond the yard.
    const Color stone{0.58f, 0.56f, 0.52f, 1.0f};
    terrain::SolidBox(world, "GravelHeap1", {kYard.x - 26.0f, 3.0f, kYard.z + 20.0f},
                      {12.0f, 6.0f, 12.0f}, stone);
    terrain::SolidBox(world, "GravelHeap2", {kYard.x + 28.0f, 2.5f, kYard.z + 8.0f},
                      {10.0f, 5.0f, 14.0f}, stone);
    terrain::SolidBox(world, "Conveyor", {kYard.x + 10.0f, 4.0f, kYard.z + 30.0f},
                      {3.0f, 0.6f, 22.0f}, {0.85f, 0.60f, 0.12f, 1.0f});

    int tree = 0;
    for (float z = -45.0f; z < 315.0f; z += 11.0f) {
        for (float x = -65.0f; x < 185.0f; x += 11.0f) {
            const float jx = x + 4.0f * terrain::Noise(x * 0.6f, z * 0.6f);
            const float jz = z + 4.0f * terrain::Noise(z * 0.6f + 3.0f, x * 0.6f);
            if (DistanceToRoad(jx, jz) < kRoadHalfWidth + 7.0f || PadDistance(jx, jz) < 8.0f)
                continue;
            if (std::fabs(jx + 30.0f) < 12.0f && jz < 125.0f)
                continue;
            if (terrain::Noise(jx * 0.2f, jz * 0.2f) < 0.1f)
                continue;
            terrain::Tree(world, "Tree" + std::to_string(++tree), {jx, Height(jx, jz) - 0.2f, jz},
                          1.3f + 0.5f * terrain::Noise(jx, jz));
        }
    }
}

void BuildMarkers(World& world) {
    const Vector3 points[] = {{0, 0, 60}, {0, 0, 112}, {14, 0, 142}};
    for (int i = 0; i < 3; ++i)
        models::Pivot(world, "Waypoint" + std::to_string(i + 1), nullptr, points[i]);
    models::Pivot(world, "HitchApproach", nullptr, {kEye.x + 36.0f, 0.0f, kEye.z});
    models::Pivot(world, "HitchApproachEnd", nullptr, {kEye.x + 46.0f, 0.0f, kEye.z});
    const Vector3 haul[] = {{60, 0, 150}, {110, 0, 175}, {150, 0, 222}};
    for (int i = 0; i < 3; ++i)
        models::Pivot(world, "HaulPoint" + std::to_string(i + 1), nullptr, haul[i]);
    models::Pivot(world, "FallPoint", nullptr, {-30.0f, -4.5f, 40.0f});
}

/// Flat arrows along a stretch of the road, their stripes running the way to go.
void BuildRoadArrows(World& world, float from, float to) {
    const auto& line = RoadLine();
    int n = 0;
    for (float s = from; s < to; s += 24.0f) {
        Vector2 p;
        float yaw = 0.0f;
        if (!terrain::PointAlongLine(line, s, p, yaw))
            continue;
        GameObject* arrow =
            terrain::GuidanceArrow(world, "RoadArrow" + std::to_string(++n),
                                   {p.x, Height(p.x, p.y) + 0.12f, p.y}, yaw, 0.0f, 4.0f, 0.12f);
        if (Transform* mesh = arrow->transform()->Find("Arrow")) {
            auto* stripes = mesh->gameObject()->AddComponent<ArrowScrollingTextures>();
            stripes->horizontalScrollSpeed = 0.0f;
            stripes->verticalScrollSpeed = 0.6f;
        }
    }
}

/// One bay of the pit yard: a trailer goal with its pad and corner posts.
template <class Goal>
GameObject* BuildBay(World& world, const MissionScene& m, Transform* yard, const std::string& name,
                     Vector3 local, Vector3 size, Button* confirm) {
    GameObject* bay = terrain::TriggerVolume(world, name, Vector3::zero(), size, yard);
    bay->transform()->SetLocalPosition(local + Vector3(0.0f, 2.0f, 0.0f));
    auto* goal = bay->AddComponent<Goal>();
    goal->ParkBtn = confirm->gameObject();
    ui::OnClick(confirm, goal, "LevelClearBtnClick");
    (void)m;
    Material* pad =
        models::SharedMaterial("goal_pad", {0.2f, 0.95f, 0.35f, 0.45f}, ShaderKind::Transparent);
    models::Box(world, "Pad", bay->transform(), {0.0f, -1.95f, 0.0f}, {size.x, 0.06f, size.z}, pad);
    terrain::CornerPosts(world, bay->transform(), size);
    return bay;
}

}  // namespace

void BuildScene05(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = HaulStrings::Get("objective_level4");
    spec.failReason = HaulStrings::Get("fail_level4");
    spec.description = HaulStrings::Get("description_level4");
    spec.truckStart = {0.0f, 0.0f, -14.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.62f, 0.78f, 0.92f, 1.0f);
    MissionScene m = BuildMission(world, spec);
    BuildValley(world);
    BuildMarkers(world);
    BuildRoadArrows(world, 10.0f, 160.0f);

    HitchParts hitch = BuildHitch(world, m, spec, kEye, kTrailerYaw);
    // The pointer and an arrow over the parked trailer until the hitch removes the volume.
    BuildGoalArrow(world, "HitchArrow", hitch.volume->transform(), {0.0f, 4.5f, 0.0f});

    // The message as the truck turns into the farm yard.
    GameObject* message = ui::Panel(world, "HitchMsg", m.hud.root, ui::anchor::kTop, {700, 56},
                                    {0, -132}, Color(0.05f, 0.07f, 0.11f, 0.80f));
    ui::Label(world, "HitchMsgText", message, ui::anchor::kCenter, {680, 50}, {0, 0},
              HaulStrings::Get("back_under_trailer"), 24, ui::colors::kAccent);
    GameObject* yardGate =
        terrain::TriggerVolume(world, "FarmYardGate", {8.0f, 2.0f, 132.0f}, {16.0f, 4.0f, 4.0f});
    yardGate->AddComponent<DisplayMsg>()->MsgShow = message;
    // The volume hitches by itself (no hitch button): the prompt stands in the button's place,
    // so the hitch takes it away.
    hitch.script->ChainTrailerBtn = message;

    // The gravel pit's yard: one object, one pointer target, shown by the hitch.
    GameObject* yard = models::Pivot(world, "PitYard", nullptr, kYard);
    Button* confirm =
        BuildConfirmButton(world, m.hud, "ParkTrailerBtn", ExcavatorStrings::Get("park_here"));
    BuildBay<Level8Clear>(world, m, yard->transform(), "BayA", {-12.0f, 0.0f, -4.0f},
                          {4.2f, 4.0f, 8.0f}, confirm);
    BuildBay<Level11Clear>(world, m, yard->transform(), "BayB", {2.0f, 0.0f, 12.0f},
                           {6.5f, 4.0f, 11.0f}, confirm);
    BuildGoalArrow(world, "YardArrow", yard->transform(), {-4.0f, 6.0f, 4.0f});
    BuildGoalFlag(world, yard->transform(), {8.0f, 0.0f, 20.0f});
    models::Pivot(world, "BayBPoint", yard->transform(), {2.0f, 0.0f, 12.0f + 8.5f});
    hitch.script->LevelClearCollider = yard;

    // The vehicle camera's next view (from above) as the trailer rolls into the pit, for parking.
    // The mission keeps the vehicle package's camera for it: `camerachange` steps that camera's
    // view cycle, and the follow camera's next view would be the hood, no help in backing a
    // trailer into a bay. The package camera follows the rig from the hitch on (the trailer
    // rigs come first in its list of trucks).
    GameObject* cam =
        terrain::TriggerVolume(world, "CameraChange", {150.0f, 2.0f, 238.0f}, {14.0f, 4.0f, 6.0f});
    cam->AddComponent<camerachange>()->mobilbtnScript = m.cameraManager;

    GameObject* fall = terrain::TriggerVolume(world, "CreekFallZone", {-30.0f, -2.5f, 40.0f},
                                              {12.0f, 4.0f, 160.0f});
    fall->AddComponent<VehicleDrop>();
}

}  // namespace kestrel::scenes
