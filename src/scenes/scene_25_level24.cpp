// Build index 25, level 24: a car has rolled off the quay into the harbour. The player's truck
// drives round the harbour from the north shore's far end, over the bridge across the basin's
// west arm and back along the quay road to the truck station by the work quay, where the
// excavator waits; the station hands over to the excavator (the truck stays parked there). The
// excavator drives to the gap in the bollards, where the car-lift station hands over to the work
// copy standing there; its boom lever and stick and grab sliders lower the grab onto the sunken
// car; the lift hangs the car under the drive-mode excavator, which carries it across the quay to
// the drop station by the harbour office; its work copy sets the car down in the marked place,
// which clears the mission.
//
// Layout (x east, z north, quay ground 0): the work quay for z < 0 (a fine field from x −70 to
// 110 with its basin beyond, the car in the water at (0, −1.2, 2.3); west of it the quay as a
// slab, its basin, bollards, containers and gantry from the city kit's harbour); the basin from
// z 0 to 66 along the whole port (water at −0.8, floor −4 and lower), the open sea east of x 106;
// the north shore beyond z 66. The truck starts at the north shore's east end (215, 108) facing
// west, drives 350 m along the shore road, turns onto the bridge at x −150 (ramps 22 m up to a
// deck 4.5 m over the water, z 90 to −24), turns east on the quay road (z −40) and stops with its
// trailer in the truck station (centre (−62, −40)). The parked excavator stands at (−42, −22)
// facing east; the picker's work copy at (−0.6, −3.5) facing the water; the drop place at
// (20, −18), worked by the dropper's copy from (19.4, −24). The port is walled round; the water
// is a fall zone (`VehicleDrop`). The bridge's deck widens the view (`CameraFarIncrease`).
//
// Time allowance 540 s: an expert needs about 152 s (the truck's 595 m at 6 m/s, 45 m and 30 m
// of excavator at 3.5 m/s, the lift and the setting down of 12 s each, five buttons), and
// T = 3.5 E rounded up; three stars need 324 s left (within 1.4 E), two 216 s.
//
// Markers for drivers and tests: "ShoreRoadEnd" before the turn to the bridge, "BridgeFoot" at
// the north ramp's foot, "BridgeDeck" on the deck, "BridgeLanding" past the south ramp,
// "QuayTurn" on the quay road after the turn, "QuayStop" where the truck stands with its trailer
// in the station.

#include <cmath>
#include <string>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "game/cameras/CameraFarIncrease.h"
#include "game/levels/ExcavatorCarDroper.h"
#include "game/levels/ExcavatorCarPicker.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/CarDropTrigger.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/ExcavatorCarTrigger.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/city.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 540.0f;
const Vector3 kTruckStart{215.0f, 0.0f, 108.0f};
const Vector3 kExcavatorParked{-42.0f, 0.0f, -22.0f};
const Vector3 kPickPose{-0.6f, kExcavatorRestHeight, -3.5f};
const Vector3 kCar{0.0f, -1.2f, 2.3f};
const Vector3 kDropPose{19.4f, kExcavatorRestHeight, -24.0f};
const Vector3 kDropPlace{20.0f, 0.0f, -18.0f};

// The port: the work quay's field, the west quay, the north shore, the walls round it.
constexpr float kWest = -270.0f;
constexpr float kEast = 230.0f;
constexpr float kSouth = -90.0f;
constexpr float kNorth = 130.0f;
constexpr float kFieldWest = -70.0f;
constexpr float kFieldEast = 110.0f;
constexpr float kSeaFrom = 106.0f;  // the work quay's east edge
constexpr float kNorthShore = 66.0f;
constexpr float kWaterLevel = -0.8f;
// The route: the shore road, the bridge, the quay road, the truck station.
constexpr float kShoreRoadZ = 108.0f;
constexpr float kBridgeX = -150.0f;
constexpr float kBridgeNorthEnd = 90.0f;
constexpr float kBridgeSouthEnd = -24.0f;
constexpr float kBridgeHeight = 4.5f;
constexpr float kBridgeRamp = 22.0f;
constexpr float kQuayRoadZ = -40.0f;
const Vector3 kTruckStation{-62.0f, 0.0f, kQuayRoadZ};

float Height(float x, float z) {
    return z > 0.6f || x > kSeaFrom ? -4.0f : 0.0f;
}

Color QuayColor(Vector3 p, float slope) {
    (void)slope;
    if (p.y < -1.0f)
        return Color(0.25f, 0.28f, 0.26f, 1.0f);
    const bool edge = p.z > -1.2f || p.x > kSeaFrom - 1.2f;
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    return edge ? Color(0.85f, 0.70f, 0.15f, 1.0f)
                : Color(0.48f + 0.03f * n, 0.48f + 0.03f * n, 0.47f + 0.03f * n, 1.0f);
}

/// A small car: body, cabin, wheels.
GameObject* CarModel(World& world, const std::string& name, Transform* parent, Vector3 at,
                     Vector3 euler) {
    GameObject* car = models::Pivot(world, name, parent, at, euler);
    Material* paint = models::SharedMaterial("sunk_car_paint", {0.15f, 0.45f, 0.75f, 1.0f});
    Material* glass = models::SharedMaterial("sunk_car_glass", {0.20f, 0.28f, 0.35f, 1.0f});
    Material* tyre = models::SharedMaterial("sunk_car_tyre", {0.06f, 0.06f, 0.07f, 1.0f});
    models::Box(world, "CarBody", car->transform(), {0, 0.55f, 0}, {1.8f, 0.7f, 4.2f}, paint);
    models::Box(world, "CarCabin", car->transform(), {0, 1.15f, -0.2f}, {1.6f, 0.6f, 2.2f}, glass);
    for (float x : {-0.85f, 0.85f}) {
        for (float z : {-1.35f, 1.35f}) {
            models::CylinderX(world, "CarWheel", car->transform(), {x, 0.32f, z}, 0.64f, 0.25f,
                              tyre);
        }
    }
    return car;
}

/// The work quay and its basin: the field, the water, the bollards with the gap where the car
/// went over, the containers and the harbour office, a moored boat.
void BuildWorkQuay(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level24Harbour";
    spec.origin = {kFieldWest, -5.0f, kSouth};
    spec.size = {kFieldEast - kFieldWest, 6.0f, kNorthShore - kSouth};
    spec.resolution = 145;  // 1.25 m by 1.08 m cells
    spec.height = Height;
    spec.color = QuayColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "BasinWater",
                   {(kFieldWest + kEast) * 0.5f, kWaterLevel, kNorthShore * 0.5f},
                   {kEast - kFieldWest, kNorthShore})
        ->AddComponent<WaterWavesMove>()
        ->verticalScrollSpeed = 0.06f;

    for (int i = 0; i < 12; ++i) {
        const float x = -55.0f + 10.0f * static_cast<float>(i);
        if (std::fabs(x) < 8.0f)
            continue;
        terrain::SolidBox(world, "Bollard" + std::to_string(i + 1), {x, 0.4f, -0.6f},
                          {0.5f, 0.8f, 0.5f}, {0.15f, 0.15f, 0.17f, 1.0f});
    }
    const Color boxes[] = {
        {0.75f, 0.20f, 0.15f, 1.0f}, {0.15f, 0.40f, 0.70f, 1.0f}, {0.20f, 0.55f, 0.30f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        terrain::SolidBox(world, "Container" + std::to_string(i + 1),
                          {-52.0f + 3.0f * static_cast<float>(i % 3),
                           1.3f + 2.6f * static_cast<float>(i / 3), -70.0f},
                          {2.5f, 2.6f, 12.0f}, boxes[i % 3]);
    }
    terrain::SolidBox(world, "HarbourOffice", {36.0f, 3.0f, -28.0f}, {10.0f, 6.0f, 8.0f},
                      {0.90f, 0.88f, 0.82f, 1.0f});
    terrain::SolidBox(world, "Boat", {-28.0f, -0.3f, 8.0f}, {5.0f, 1.6f, 14.0f},
                      {0.92f, 0.92f, 0.95f, 1.0f});
}

/// The rest of the port: the west quay (a slab) with the city kit's harbour along it, the north
/// shore with its warehouses and container stacks, the sea's floor, the walls round the port and
/// the fall zones in the water.
void BuildPort(World& world) {
    const Color concrete{0.50f, 0.50f, 0.48f, 1.0f};
    terrain::SolidBox(world, "WestQuay", {(kWest + kFieldWest) * 0.5f, -3.0f, kSouth * 0.5f},
                      {kFieldWest - kWest, 6.0f, -kSouth}, concrete);
    city::BuildHarbour(world, 0.0f, kWest, kFieldWest, -kWaterLevel);
    terrain::SolidBox(world, "NorthShore",
                      {(kWest + kEast) * 0.5f, -3.0f, (kNorthShore + kNorth) * 0.5f},
                      {kEast - kWest, 6.0f, kNorth - kNorthShore}, concrete);
    terrain::SolidBox(world, "SeaFloor",
                      {(kFieldEast + kEast) * 0.5f - 2.0f, -4.5f, (kSouth + kNorthShore) * 0.5f},
                      {kEast - kFieldEast + 4.0f, 1.0f, kNorthShore - kSouth},
                      {0.30f, 0.28f, 0.24f, 1.0f});
    terrain::Water(world, "SeaWater",
                   {(kSeaFrom + kEast) * 0.5f, kWaterLevel, (kSouth + 0.0f) * 0.5f},
                   {kEast - kSeaFrom, -kSouth})
        ->AddComponent<WaterWavesMove>()
        ->verticalScrollSpeed = 0.06f;

    // The north shore's edge: its yellow line and bollards, as the work quay's.
    Material* edgeLine = models::SharedMaterial("level24_quay_edge", {0.85f, 0.70f, 0.15f, 1.0f});
    models::Box(world, "NorthShoreEdge", nullptr,
                {(kWest + kEast) * 0.5f, 0.02f, kNorthShore + 0.4f}, {kEast - kWest, 0.04f, 0.8f},
                edgeLine);
    int bollard = 0;
    for (float bx = kWest + 8.0f; bx < kEast; bx += 14.0f) {
        if (std::fabs(bx - kBridgeX) < 8.0f)
            continue;  // the bridge's foot
        terrain::SolidBox(world, "ShoreBollard" + std::to_string(++bollard),
                          {bx, 0.4f, kNorthShore + 1.2f}, {0.5f, 0.8f, 0.5f},
                          {0.15f, 0.15f, 0.17f, 1.0f});
    }

    // Warehouses behind the shore road (each with its roof and doors), container stacks between
    // them.
    const Color sheds[] = {
        {0.70f, 0.72f, 0.74f, 1.0f}, {0.62f, 0.36f, 0.28f, 1.0f}, {0.45f, 0.50f, 0.58f, 1.0f}};
    Material* roof = models::SharedMaterial("level24_roof", {0.30f, 0.30f, 0.32f, 1.0f});
    Material* door = models::SharedMaterial("level24_door", {0.22f, 0.24f, 0.27f, 1.0f});
    for (int i = 0; i < 6; ++i) {
        const float x = 190.0f - 70.0f * static_cast<float>(i);
        GameObject* shed = terrain::SolidBox(world, "Warehouse" + std::to_string(i + 1),
                                             {x, 4.0f, 122.0f}, {40.0f, 8.0f, 12.0f}, sheds[i % 3]);
        models::Box(world, "Roof", shed->transform(), {0.0f, 4.2f, 0.0f}, {40.6f, 0.4f, 12.6f},
                    roof);
        for (float dx : {-12.0f, 0.0f, 12.0f}) {
            models::Box(world, "Door", shed->transform(), {dx, -1.5f, -6.02f}, {6.0f, 5.0f, 0.1f},
                        door);
        }
        for (int level = 0; level < 2; ++level) {
            terrain::SolidBox(
                world, "ShoreContainer" + std::to_string(i + 1) + "_" + std::to_string(level + 1),
                {x - 35.0f, 1.3f + 2.6f * static_cast<float>(level), 122.0f}, {12.0f, 2.6f, 2.5f},
                sheds[(i + level + 1) % 3]);
        }
    }

    // Walls round the port, and the water that takes a vehicle driven in.
    const Color wall{0.66f, 0.65f, 0.62f, 1.0f};
    const auto wallBox = [&](const std::string& name, Vector3 from, Vector3 to) {
        terrain::SolidBox(world, name, (from + to) * 0.5f + Vector3(0, 0.6f, 0),
                          {std::fabs(to.x - from.x) + 1.0f, 1.2f, std::fabs(to.z - from.z) + 1.0f},
                          wall);
    };
    wallBox("PortWallNorth", {kWest, 0, kNorth}, {kEast, 0, kNorth});
    wallBox("PortWallShoreWest", {kWest, 0, kNorthShore}, {kWest, 0, kNorth});
    wallBox("PortWallShoreEast", {kEast, 0, kNorthShore}, {kEast, 0, kNorth});
    wallBox("PortWallQuayWest", {kWest, 0, kSouth}, {kWest, 0, 0});
    wallBox("PortWallSouth", {kWest, 0, kSouth}, {kSeaFrom, 0, kSouth});
    const struct {
        const char* name;
        Vector3 centre, size;
    } water[] = {
        {"HarbourFall",
         {(kWest + kEast) * 0.5f, -2.2f, kNorthShore * 0.5f},
         {kEast - kWest, 1.6f, kNorthShore - 1.5f}},
        {"SeaFall",
         {(kSeaFrom + kEast) * 0.5f + 0.8f, -2.2f, kSouth * 0.5f},
         {kEast - kSeaFrom - 1.5f, 1.6f, -kSouth}},
    };
    for (const auto& w : water)
        terrain::TriggerVolume(world, w.name, w.centre, w.size)->AddComponent<VehicleDrop>();
}

/// The roads' asphalt (drawn on the ground), the bridge over the basin's west arm and the
/// stretch of its deck where the view widens for the truck crossing it, and the arrows that
/// show the way.
void BuildRoute(World& world, Camera* missionCamera) {
    GameObject* roads = world.CreateGameObject("Roads");
    Material* asphalt = models::SharedMaterial("level24_asphalt", terrain::kAsphaltColor);
    // A road 10 m wide along the straight line from `a` to `b` (along x or z), ends included.
    const auto road = [&](const char* name, Vector3 a, Vector3 b) {
        const Vector3 size{std::fabs(b.x - a.x) + 10.0f, 0.04f, std::fabs(b.z - a.z) + 10.0f};
        models::Box(world, name, roads->transform(), (a + b) * 0.5f + Vector3(0, 0.01f, 0), size,
                    asphalt);
    };
    road("ShoreRoad", {kBridgeX, 0, kShoreRoadZ}, {kTruckStart.x + 10.0f, 0, kShoreRoadZ});
    road("ShoreRoadBend", {kBridgeX, 0, kShoreRoadZ}, {kBridgeX, 0, kBridgeNorthEnd});
    road("QuayRoadBend", {kBridgeX, 0, kBridgeSouthEnd}, {kBridgeX, 0, kQuayRoadZ});
    road("QuayRoad", {kBridgeX, 0, kQuayRoadZ}, {kTruckStation.x + 10.0f, 0, kQuayRoadZ});

    city::BuildBridge(world, "HarbourBridge", {kBridgeX, 0.0f, kBridgeNorthEnd},
                      {kBridgeX, 0.0f, kBridgeSouthEnd}, 9.0f, kBridgeHeight, kBridgeRamp);
    const float deckFrom = kBridgeNorthEnd - kBridgeRamp, deckTo = kBridgeSouthEnd + kBridgeRamp;
    GameObject* widen = terrain::TriggerVolume(
        world, "BridgeFarView", {kBridgeX, kBridgeHeight + 1.5f, (deckFrom + deckTo) * 0.5f},
        {8.0f, 3.0f, deckFrom - deckTo - 10.0f});
    widen->AddComponent<CameraFarIncrease>()->MainCam = missionCamera;

    // Arrows on the ground: the turn onto the bridge, and the turn onto the quay road.
    const struct {
        const char* name;
        Vector3 at;
        float yaw;
    } arrows[] = {
        {"RouteArrow1", {kBridgeX + 30.0f, 0.03f, kShoreRoadZ}, -90.0f},
        {"RouteArrow2", {kBridgeX + 6.0f, 0.03f, kShoreRoadZ - 2.0f}, -135.0f},
        {"RouteArrow3", {kBridgeX, 0.03f, kBridgeSouthEnd - 6.0f}, 180.0f},
        {"RouteArrow4", {kBridgeX + 12.0f, 0.03f, kQuayRoadZ}, 90.0f},
    };
    for (const auto& a : arrows)
        terrain::GuidanceArrow(world, a.name, a.at, a.yaw, 0.0f, 4.2f, 0.12f);

    models::Pivot(world, "ShoreRoadEnd", nullptr, {kBridgeX + 20.0f, 0.0f, kShoreRoadZ});
    models::Pivot(world, "BridgeFoot", nullptr, {kBridgeX, 0.0f, kBridgeNorthEnd + 2.0f});
    models::Pivot(world, "BridgeDeck", nullptr,
                  {kBridgeX, kBridgeHeight, (deckFrom + deckTo) * 0.5f});
    models::Pivot(world, "BridgeLanding", nullptr, {kBridgeX, 0.0f, kBridgeSouthEnd - 8.0f});
    models::Pivot(world, "QuayTurn", nullptr, {kBridgeX + 20.0f, 0.0f, kQuayRoadZ});
    models::Pivot(world, "QuayStop", nullptr, kTruckStation + Vector3(12.0f, 0.0f, 0.0f));
}

}  // namespace

void BuildScene25(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level24");
    spec.failReason = ExcavatorStrings::Get("fail_level24");
    spec.truckStart = kTruckStart;
    spec.truckYaw = -90.0f;
    spec.sky = Color(0.62f, 0.76f, 0.90f, 1.0f);
    // Haze from 45 m, so a small phone's 60 m view fades into the sky instead of ending.
    spec.fogStart = 45.0f;
    spec.description = ExcavatorStrings::Get("description_level24");
    MissionScene m = BuildMission(world, spec);
    BuildWorkQuay(world);
    BuildPort(world);
    BuildRoute(world, m.camera);

    // The truck the player drives (the chosen model; none when the stored index is out of
    // range, as the mission activates none) and its parked look for the station.
    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    GameObject* truckTemp = BuildParkedTruckLook(world, chosen);

    // The excavator: parked by the truck station; the drivable one appears there at the switch.
    ExcavatorSpec x;
    x.ground = kExcavatorParked;
    x.yaw = 90.0f;
    x.tool = ExcavatorTool::CarGrab;
    x.arm = ArmSet::SliderArm;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    rig.sensor->tag = "SandDropObj";  // the car lift's grab
    rig.work->name = "ExcavatorPickWork";
    rig.work->transform()->SetPositionAndRotation(kPickPose, Quaternion::identity());
    rig.drive->SetActive(false);
    ExcavatorRig drop =
        AddWorkCopy(world, rig, "ExcavatorDropWork", kDropPose, Quaternion::identity());
    FollowExcavator(m.camera->gameObject(), rig);
    ArmSliders arm = BuildArmSliders(world, m.hud, {&rig, &drop});
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
    x.arm = ArmSet::SandArm;
    ExcavatorRig parked = BuildParkedExcavator(world, x);

    // The truck station on the quay road: truck to excavator.
    GameObject* quay = terrain::TriggerVolume(
        world, "TruckStation", kTruckStation + Vector3(0, 1.5f, 0), {16.0f, 4.0f, 10.0f});
    quay->tag = "ArrowTarget";
    BuildGoalArrow(world, "TruckStationArrow", quay->transform(), {0.0f, 6.0f, 0.0f});
    auto* toExcavator = quay->AddComponent<RescueLevel2Destination>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn",
                                              ExcavatorStrings::Get("to_excavator"));
    ui::OnClick(excavatorBtn, toExcavator, "SwitchtoExcavatorBtnClick");
    GameObject* liftMsg = MessagePanel(world, "LiftCarMsg", m.hud.root, ui::anchor::kTop, {640, 50},
                                       {0, -128}, ExcavatorStrings::Get("quay_lift_msg"));
    liftMsg->AddComponent<DestroyObject>();

    // The car: in the water, under the drive-mode grab, under the dropper's grab, set down.
    GameObject* inWater = CarModel(world, "CarinWater", nullptr, kCar, {8.0f, 20.0f, -6.0f});
    GameObject* hanging =
        CarModel(world, "CarinChild", rig.driveBucket, {0.0f, -2.6f, 0.4f}, Vector3::zero());
    hanging->SetActive(false);
    CarModel(world, "CarOnDropGrab", drop.bucket, {0.0f, -2.6f, 0.4f}, Vector3::zero());
    GameObject* onGround = CarModel(world, "CarOnGround", nullptr, kDropPlace, {0, 15.0f, 0});
    onGround->SetActive(false);

    // The lift: the car's volume in the water and its pick button.
    GameObject* carVolume = terrain::TriggerVolume(
        world, "CarPickArea", kCar + Vector3(0, -0.2f, -0.5f), {3.0f, 2.6f, 4.0f});
    carVolume->SetActive(false);
    auto* pick = carVolume->AddComponent<ExcavatorCarTrigger>();
    Button* pickBtn =
        BuildConfirmButton(world, m.hud, "PickBtn", ExcavatorStrings::Get("lift_car"));
    ui::OnClick(pickBtn, pick, "CarPickBtn_Click");

    // The drop: the marked place on the quay and its button.
    GameObject* dropZone = terrain::TriggerVolume(
        world, "CarDropArea", kDropPlace + Vector3(0, 0.8f, 0), {3.5f, 2.6f, 3.5f});
    Material* mark = models::SharedMaterial("car_drop_mark", {1.0f, 0.85f, 0.1f, 0.45f},
                                            ShaderKind::Transparent);
    models::Box(world, "DropMark", dropZone->transform(), {0, -0.76f, 0}, {4.0f, 0.05f, 5.0f},
                mark);
    dropZone->SetActive(false);
    auto* put = dropZone->AddComponent<CarDropTrigger>();
    Button* dropBtn =
        BuildConfirmButton(world, m.hud, "DropBtn", ExcavatorStrings::Get("set_down"));
    ui::OnClick(dropBtn, put, "CarDropBtn_Click");

    // The two stations round the work copies' places.
    GameObject* pickerObject = terrain::TriggerVolume(
        world, "CarPickStation", kPickPose + Vector3(0, 1.5f, -1.0f), {6.0f, 4.0f, 6.0f});
    pickerObject->tag = "ArrowTarget";
    pickerObject->SetActive(false);  // shown by the truck station's switch
    auto* picker = pickerObject->AddComponent<ExcavatorCarPicker>();
    GameObject* droperObject = terrain::TriggerVolume(
        world, "CarDropStation", kDropPose + Vector3(0, 1.5f, -1.0f), {6.0f, 4.0f, 6.0f});
    droperObject->tag = "ArrowTarget";
    StationMarker(world, "CarPickMarker", pickerObject->transform());
    StationMarker(world, "CarDropMarker", droperObject->transform());
    droperObject->SetActive(false);
    auto* droper = droperObject->AddComponent<ExcavatorCarDroper>();
    Button* ok1 = BuildConfirmButton(world, m.hud, "PickOkBtn", ExcavatorStrings::Get("work_here"));
    ui::OnClick(ok1, picker, "okBtn_Click");
    Button* ok2 = BuildConfirmButton(world, m.hud, "DropOkBtn", ExcavatorStrings::Get("work_here"));
    ui::OnClick(ok2, droper, "okBtn_Click");
    for (auto [station, ok, copy, area] :
         {std::tuple{static_cast<CarLiftStation*>(picker), ok1, rig.work, carVolume},
          std::tuple{static_cast<CarLiftStation*>(droper), ok2, drop.work, dropZone}}) {
        station->okBtn = ok->gameObject();
        station->ExcavatorCarPickerObj = copy;
        station->VehicleCamera = m.camera;
        station->ExcavatorGearBtn1 = arm.GearButton1;
        station->ExcavatorGearBtn2 = arm.GearButton2;
        station->ExcavatorGearBtn3 = arm.GearButton3;
        station->CarPickAreaCollider = area;
    }
    droper->ExcavatorObj = rig.drive;  // the picker adopts the excavator that comes

    ExcavatorCarTrigger& p = *pick;
    p.PickBtn = pickBtn->gameObject();
    p.ExcavatorCarPickerObj = rig.work;
    p.ExcavatorObj = rig.drive;
    p.VehicleCamera = m.camera;
    p.ExcavatorGearBtn1 = arm.GearButton1;
    p.ExcavatorGearBtn2 = arm.GearButton2;
    p.ExcavatorGearBtn3 = arm.GearButton3;
    p.AreaCollider = carVolume;
    p.CarinWater = inWater;
    p.CarinChild = hanging;
    p.CarDropCollider = droperObject;
    p.CarDropAreaCollider = dropZone;
    CarDropTrigger& d = *put;
    d.DropBtn = dropBtn->gameObject();
    d.ExcavatorCarDroperObj = drop.work;
    d.ExcavatorObj = rig.drive;
    d.ExcavatorObjTempPos = models::Pivot(world, "AfterDropPose", nullptr, kDropPose);
    d.VehicleCamera = m.camera;
    d.ExcavatorGearBtn1 = arm.GearButton1;
    d.ExcavatorGearBtn2 = arm.GearButton2;
    d.ExcavatorGearBtn3 = arm.GearButton3;
    d.AreaCollider = dropZone;
    d.CarinChild = hanging;
    d.CarOnGround = onGround;
    d.CarDropCollider = droperObject;
    d.CarDropAreaCollider = dropZone;

    WireExcavatorStation(
        *toExcavator, m,
        {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].truck : nullptr,
         .TruckTemp = truckTemp,
         .ExacuvatorControl = rig.drive,
         .ExacuvatorTemp = parked.drive,
         .ExcuvatorDestinationCollider = pickerObject,
         .DisplayMsg = liftMsg});
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(25));
}

}  // namespace kestrel::scenes
