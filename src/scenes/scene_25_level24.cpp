// Build index 25, level 24: a car has rolled off the quay into the harbour. The excavator,
// brought to the port by the player's truck (parked by the gate), drives to the quay edge,
// where the car-lift station hands over to the work copy standing there; its boom lever and
// stick and grab sliders lower the grab onto the sunken car; the lift hangs the car under the
// drive-mode excavator, which carries it across the quay to the drop station by the harbour
// office; its work copy sets the car down in the marked place, which clears the mission.
//
// The plan's 700 m truck drive round the harbour ends at a truck-to-excavator hand-over
// station that is not built yet; the mission starts with the excavator at the gate instead
// (the chosen truck still stands there), and its time allowance is the excavator part's.
//
// Layout: the quay (ground 0) for z < 0, the harbour basin beyond (floor −4, water at −0.8);
// the car in the water at (0, −1.2, 2.3); the picker's work copy at (−0.6, −3.5) facing the
// water, its station round it; the drop place at (20, −18), worked by the dropper's copy from
// (19.4, −24). The start (−25, −30) stands more than 10 m from every station. The road bridge
// over the basin's far end (z = 44) is where the truck's drive would cross; its deck widens the
// view.
//
// Time allowance 240 s: an expert needs about 65 s (60 m at 3.5 m/s, the lift and the setting
// down of 12 s each, the buttons), so three stars need about 95 s and two about 145 s.

#include <cmath>
#include <string>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/cameras/CameraFarIncrease.h"
#include "game/levels/ExcavatorCarDroper.h"
#include "game/levels/ExcavatorCarPicker.h"
#include "game/mechanics/CarDropTrigger.h"
#include "game/mechanics/ExcavatorCarTrigger.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 240.0f;
const Vector3 kStart{-25.0f, 0.0f, -30.0f};
const Vector3 kPickPose{-0.6f, kExcavatorRestHeight, -3.5f};
const Vector3 kCar{0.0f, -1.2f, 2.3f};
const Vector3 kDropPose{19.4f, kExcavatorRestHeight, -24.0f};
const Vector3 kDropPlace{20.0f, 0.0f, -18.0f};
constexpr float kBridgeZ = 44.0f;

float Height(float x, float z) {
    (void)x;
    return z > 0.6f ? -4.0f : 0.0f;
}

Color QuayColor(Vector3 p, float slope) {
    (void)slope;
    if (p.y < -1.0f)
        return Color(0.25f, 0.28f, 0.26f, 1.0f);
    const bool edge = p.z > -1.2f;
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

void BuildHarbour(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level24Harbour";
    spec.origin = {-70.0f, -5.0f, -70.0f};
    spec.size = {140.0f, 6.0f, 120.0f};
    spec.resolution = 141;
    spec.height = Height;
    spec.color = QuayColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "Harbour", {0.0f, -0.8f, 25.0f}, {140.0f, 50.0f})
        ->AddComponent<WaterWavesMove>()
        ->verticalScrollSpeed = 0.06f;

    // Bollards along the edge (a gap where the car went over), containers, the harbour office,
    // a moored boat.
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
                           1.3f + 2.6f * static_cast<float>(i / 3), -50.0f},
                          {2.5f, 2.6f, 12.0f}, boxes[i % 3]);
    }
    terrain::SolidBox(world, "HarbourOffice", {36.0f, 3.0f, -28.0f}, {10.0f, 6.0f, 8.0f},
                      {0.90f, 0.88f, 0.82f, 1.0f});
    terrain::SolidBox(world, "Boat", {-28.0f, -0.3f, 8.0f}, {5.0f, 1.6f, 14.0f},
                      {0.92f, 0.92f, 0.95f, 1.0f});
}

/// The road bridge over the basin's far end, on its piers, and the stretch of its deck where
/// the view widens for a truck crossing it (its trailer widens the mission camera's far plane).
void BuildBridge(World& world, Camera* missionCamera) {
    const Color concrete{0.72f, 0.71f, 0.68f, 1.0f};
    terrain::SolidBox(world, "BridgeDeck", {0.0f, 3.6f, kBridgeZ}, {140.0f, 0.8f, 9.0f}, concrete);
    for (float side : {-4.3f, 4.3f}) {
        terrain::SolidBox(world, "BridgeRail", {0.0f, 4.5f, kBridgeZ + side}, {140.0f, 1.0f, 0.3f},
                          {0.55f, 0.57f, 0.60f, 1.0f});
    }
    for (int i = 0; i < 7; ++i) {
        const float x = -60.0f + 20.0f * static_cast<float>(i);
        terrain::SolidBox(world, "BridgePier" + std::to_string(i + 1), {x, -0.2f, kBridgeZ},
                          {2.2f, 7.6f, 3.0f}, concrete);
    }
    GameObject* widen = terrain::TriggerVolume(world, "BridgeFarView", {0.0f, 5.5f, kBridgeZ},
                                               {120.0f, 3.0f, 8.0f});
    widen->AddComponent<CameraFarIncrease>()->MainCam = missionCamera;
}

}  // namespace

void BuildScene25(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level24");
    spec.failReason = ExcavatorStrings::Get("fail_level24");
    spec.truckStart = {-44.0f, 0.0f, -12.0f};  // the truck that brought the excavator
    spec.truckYaw = 20.0f;
    spec.sky = Color(0.62f, 0.76f, 0.90f, 1.0f);
    // Haze from 45 m, so a small phone's 60 m view fades into the sky instead of ending.
    spec.fogStart = 45.0f;
    spec.description = ExcavatorStrings::Get("description_level24");
    MissionScene m = BuildMission(world, spec);
    BuildHarbour(world);
    BuildBridge(world, m.camera);

    ExcavatorSpec x;
    x.ground = kStart;
    x.yaw = 20.0f;
    x.tool = ExcavatorTool::CarGrab;
    x.arm = ArmSet::SliderArm;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    rig.sensor->tag = "SandDropObj";  // the car lift's grab
    rig.work->name = "ExcavatorPickWork";
    rig.work->transform()->SetPositionAndRotation(kPickPose, Quaternion::identity());
    ExcavatorRig drop =
        AddWorkCopy(world, rig, "ExcavatorDropWork", kDropPose, Quaternion::identity());
    FollowExcavator(m.camera->gameObject(), rig);
    ArmSliders arm = BuildArmSliders(world, m.hud, {&rig, &drop});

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
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(25));
}

}  // namespace kestrel::scenes
