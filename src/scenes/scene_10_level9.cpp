// Build index 10, level 9: gravel down the quarry. The solo truck starts on the top bench with
// gravel in its tipper and takes the switchback road down the quarry face (three legs joined
// by two hairpins, about 400 m, each leg a gentle slope cut into the face as a flat shelf),
// through the gate at the bottom and over the crusher hopper's grate. There the unloader
// (`TruckUnloader`) holds the truck and hands over to the camera beside the hopper; the
// tailgate swings out (`LidRotationManager`), the tipper rises (`DumperRotationManager`) and
// the mission is cleared once it is up.
//
// Time allowance 230 s: an expert needs about 64 s (450 m at 9 m/s with the hairpins, the
// tipping's few seconds), so three stars need about 90 s and two about 140 s.
//
// Markers for drivers and tests: "Road1" … "Road9" at the road's bends (the hairpins are
// "Road2"–"Road4" and "Road6"–"Road8"), "QuarryGate", "HopperPoint" (where the truck stops
// over the grate).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ArrowScrollingTexturesCurve.h"
#include "game/mechanics/TruckUnloader.h"
#include "scenes/builders/haul_strings.h"
#include "scenes/builders/hitch.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/tipper_pivots.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 230.0f;
constexpr float kRoadHalfWidth = 5.5f;
/// The road: x, z and the height of the road surface there.
struct RoadPoint {
    float x, z, y;
};
const std::vector<RoadPoint>& Road() {
    static const std::vector<RoadPoint> road{
        {-70, -20, 27},  {-70, 0, 27},  {50, 14, 19},    {64, 20, 18.5f}, {70, 31, 18},
        {62, 42, 17.5f}, {-50, 52, 10}, {-64, 58, 9.5f}, {-70, 69, 9},    {-62, 80, 8.5f},
        {60, 84, 1},     {80, 86, 0},   {90, 96, 0},     {90, 130, 0}};
    return road;
}
const Vector3 kHopper{90.0f, 0.0f, 118.0f};

/// The distance from (x, z) to road segment i (from point i to point i + 1) and the road's
/// height at the nearest point of it.
std::pair<float, float> ToSegment(std::size_t i, float x, float z) {
    const auto& road = Road();
    const Vector2 a{road[i].x, road[i].z}, b{road[i + 1].x, road[i + 1].z}, ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(Vector2(x, z) - a, ab) / Vector2::Dot(ab, ab));
    return {Vector2::Distance({x, z}, a + ab * t), Mathf::Lerp(road[i].y, road[i + 1].y, t)};
}

/// The distance to the road and the road's height at the nearest point (the first segment's
/// where two are as near).
std::pair<float, float> NearestRoad(float x, float z) {
    // A segment left out of the point's cell is further than the nearest, never as near.
    static const terrain::LineCells grid = [] {
        std::vector<Vector2> line;
        for (const RoadPoint& p : Road())
            line.push_back({p.x, p.z});
        return terrain::LineCells(line, {-120.0f, -60.0f}, {152.0f, 196.0f}, 8.0f);
    }();
    float best = 1e9f, height = 0.0f;
    const auto consider = [&](std::size_t i) {
        const auto [d, y] = ToSegment(i, x, z);
        if (d < best) {
            best = d;
            height = y;
        }
    };
    if (const auto* cell = grid.Near(x, z)) {
        for (const std::uint16_t i : *cell)
            consider(i);
    } else {
        for (std::size_t i = 0; i + 1 < Road().size(); ++i)
            consider(i);
    }
    return {best, height};
}

/// The quarry face falls 27 m from the top bench (z −20) to the floor (z 80).
float Face(float z) {
    return 27.0f * (1.0f - terrain::SmoothStep(-10.0f, 85.0f, z));
}

float Height(float x, float z) {
    const auto [d, road] = NearestRoad(x, z);
    const float shelf = 1.0f - terrain::SmoothStep(kRoadHalfWidth + 1.0f, kRoadHalfWidth + 9.0f, d);
    const float rough = 0.8f * terrain::Noise(x * 0.08f, z * 0.08f);
    return Mathf::Lerp(Face(z) + rough, road, shelf);
}

Color GroundColor(Vector3 p, float slope) {
    const Color rock{0.62f, 0.58f, 0.52f, 1.0f};
    const Color road{0.52f, 0.48f, 0.42f, 1.0f};
    const float n = terrain::Noise(p.x * 0.25f, p.z * 0.25f);
    Color c = Color::Lerp(rock, Color(0.70f, 0.64f, 0.55f, 1.0f), 0.5f + 0.4f * n);
    c = Color::Lerp(road, c,
                    terrain::SmoothStep(kRoadHalfWidth - 1.0f, kRoadHalfWidth + 1.0f,
                                        NearestRoad(p.x, p.z).first));
    return Color::Lerp(c, Color(0.48f, 0.44f, 0.40f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
}

void BuildQuarry(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level9Terrain";
    spec.origin = {-110.0f, -6.0f, -50.0f};
    spec.size = {240.0f, 40.0f, 210.0f};
    spec.resolution = 181;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    // The crusher: the hopper's walls round the grate, the crusher house and its conveyor.
    const Color steel{0.86f, 0.62f, 0.12f, 1.0f};
    const Color grey{0.45f, 0.46f, 0.48f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        terrain::SolidBox(world, side < 0 ? "HopperWallL" : "HopperWallR",
                          {kHopper.x + side * 5.6f, 1.2f, kHopper.z - 8.0f}, {0.5f, 2.4f, 7.0f},
                          steel);
    }
    models::Box(world, "HopperGrate", nullptr, {kHopper.x, 0.04f, kHopper.z - 8.0f},
                {10.6f, 0.06f, 6.0f},
                models::SharedMaterial("hopper_grate", {0.2f, 0.2f, 0.22f, 1.0f}));
    terrain::SolidBox(world, "CrusherHouse", {kHopper.x + 16.0f, 5.0f, kHopper.z - 8.0f},
                      {10.0f, 10.0f, 10.0f}, grey);
    terrain::SolidBox(world, "Conveyor", {kHopper.x + 28.0f, 6.0f, kHopper.z - 8.0f},
                      {16.0f, 0.6f, 2.0f}, steel);
    terrain::SolidBox(world, "GravelPile", {kHopper.x + 40.0f, 4.0f, kHopper.z - 8.0f},
                      {10.0f, 8.0f, 10.0f}, {0.66f, 0.62f, 0.56f, 1.0f});
    // A flooded sump at the quarry floor, west: a fall into it ends the run.
    terrain::Water(world, "Sump", {-60.0f, 0.4f, 110.0f}, {40.0f, 30.0f});
    GameObject* fall =
        terrain::TriggerVolume(world, "SumpFallZone", {-60.0f, 1.0f, 110.0f}, {40.0f, 3.0f, 30.0f});
    fall->AddComponent<VehicleDrop>();
}

void BuildMarkers(World& world) {
    // Every bend of the road, from the start down to the gate.
    const auto& r = Road();
    for (std::size_t i = 2; i + 2 < r.size(); ++i)
        models::Pivot(world, "Road" + std::to_string(i - 1), nullptr, {r[i].x, r[i].y, r[i].z});
    models::Pivot(world, "QuarryGate", nullptr, {r[12].x, 0.0f, r[12].z + 4.0f});
    models::Pivot(world, "HopperPoint", nullptr, {kHopper.x, 0.0f, kHopper.z + 2.0f});
    models::Pivot(world, "FallPoint", nullptr, {-60.0f, 0.5f, 110.0f});
}

/// Arrows at the hairpins, their stripes running round the bend.
void BuildBendArrows(World& world) {
    const auto& r = Road();
    for (int i : {2, 3}) {
        const float yaw = i == 2 ? -90.0f : 90.0f;
        GameObject* a =
            terrain::GuidanceArrow(world, "BendArrow" + std::to_string(i - 1),
                                   {r[i].x, r[i].y + 3.0f, r[i].z + 4.0f}, yaw, 0.0f, 3.0f);
        if (Transform* mesh = a->transform()->Find("Arrow"))
            mesh->gameObject()->AddComponent<ArrowScrollingTexturesCurve>();
    }
}

}  // namespace

void BuildScene10(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = HaulStrings::Get("objective_level9");
    spec.failReason = HaulStrings::Get("fail_level9");
    spec.description = HaulStrings::Get("description_level9");
    spec.truckStart = {-70.0f, 27.0f, -14.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.66f, 0.76f, 0.88f, 1.0f);
    spec.farPlane = 360.0f;
    MissionScene m = BuildMission(world, spec);
    BuildQuarry(world);
    BuildMarkers(world);
    BuildBendArrows(world);

    std::array<TruckRig, kTruckCount> solos = UseSoloTrucks(world, m, spec);
    for (int t = 0; t < kTruckCount; ++t)
        AddTipperPivots(world, solos[static_cast<std::size_t>(t)], t);

    // The unloader stands at the pose the truck is held in (its tail over the grate, facing
    // north); its volume lies just ahead, so the truck's front enters it as the truck arrives.
    const int selected = SelectedTruck();
    const float rideHeight =
        solos[static_cast<std::size_t>(selected)].truck->transform()->position().y -
        spec.truckStart.y;
    GameObject* unloader =
        terrain::TriggerVolume(world, "TruckUnloader", Vector3::zero(), {6.0f, 3.0f, 2.0f});
    unloader->transform()->SetPosition({kHopper.x, rideHeight, kHopper.z - 2.5f});
    unloader->GetComponent<BoxCollider>()->center = {0.0f, 1.0f,
                                                     4.0f * TruckLookOf(selected).scale + 1.0f};
    auto* unload = unloader->AddComponent<TruckUnloader>();
    unload->mainCamera = m.camera;
    GameObject* view =
        models::Pivot(world, "HopperCamera", nullptr, {kHopper.x - 14.0f, 7.0f, kHopper.z - 12.0f},
                      {18.0f, 55.0f, 0.0f});
    auto* camera = view->AddComponent<Camera>();
    camera->depth = 4.0f;
    camera->fieldOfView = 55.0f;
    camera->SetEnabled(false);
    unload->dumBinCamera = camera;
    unload->controls = m.hud.Gas;
    BuildGoalArrow(world, "HopperArrow", unloader->transform(), {0.0f, 5.0f, -4.0f});

    // The message at the gate.
    GameObject* message = ui::Panel(world, "HopperMsg", m.hud.root, ui::anchor::kTop, {700, 56},
                                    {0, -132}, Color(0.05f, 0.07f, 0.11f, 0.80f));
    ui::Label(world, "HopperMsgText", message, ui::anchor::kCenter, {680, 50}, {0, 0},
              HaulStrings::Get("over_the_grate"), 24, ui::colors::kAccent);
    const auto& r = Road();
    GameObject* gate = terrain::TriggerVolume(world, "QuarryGateMsg", {r[12].x, 2.0f, r[12].z},
                                              {14.0f, 4.0f, 4.0f});
    gate->AddComponent<DisplayMsg>()->MsgShow = message;
}

}  // namespace kestrel::scenes
