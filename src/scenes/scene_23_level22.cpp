// Build index 23, level 22: the site container for the old-town courtyard. The player's truck
// brings the site container on its trailer 450 m through the old town's traffic (down Market
// Lane, then east along Gate Street) to the foot of the upper town's terrace, where the lanes
// are too narrow for a truck. Stopping with the trailer beside the terrace wall
// (`RescueLevel2DestinationConatinerPicker`) parks the truck and hands over to the container
// excavator waiting on the terrace; it drives to the wall's edge (the pick station), and its
// work copy reaches down over the wall and lifts the container off the trailer. The loaded
// excavator then backs 40 m straight through the narrow gate into the courtyard ("Reverse in",
// `Level12Clear`, which the pick shows).
//
// Layout: the lower town at ground 0; Gate Street along z 0…14 (lanes z 3.5 eastbound, 10.5
// westbound) from Market Lane (x −310…−290, southbound lane x −303.5) to the terrace; the
// terrace x −40…40, z −80…0 standing as high as the container's roof on the parked trailer
// plus the hooks; on it the forecourt, the gate (x −2.2…2.2 in the wall at z −24) and the
// courtyard behind it. The terrace's height follows the chosen truck's trailer.
//
// Time allowance 380 s: an expert needs about 108 s (450 m at 6 m/s in traffic, 16 m and 40 m
// by excavator, the lift, the buttons), so three stars need about 150 s and two about 225 s.
//
// Markers for drivers and tests: "LaneEnd" (Market Lane before the corner), "GateStreetWest"
// (Gate Street past the corner), "GateStop" (where the truck stops with its trailer at the
// wall), "CourtyardBay".

#include <cmath>
#include <string>

#include "engine/store/player_prefs.h"
#include "game/levels/Level12Clear.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/container_strings.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/excavator.h"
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

constexpr float kTimeAllowance = 380.0f;
const Vector3 kTruckStart{-303.5f, 0.0f, 150.0f};
const Vector3 kPickPose{0.0f, 0.0f, -3.5f};  // on the terrace; its height is added
const Vector3 kExcavatorParked{-14.0f, 0.0f, -13.0f};
constexpr float kCourtyardGoalZ = -43.5f;

const Color kWalls[] = {{0.90f, 0.80f, 0.62f, 1.0f},
                        {0.80f, 0.52f, 0.40f, 1.0f},
                        {0.92f, 0.90f, 0.84f, 1.0f},
                        {0.70f, 0.74f, 0.60f, 1.0f},
                        {0.86f, 0.66f, 0.50f, 1.0f}};
const Color kStone{0.66f, 0.62f, 0.55f, 1.0f};

/// A row of old-town houses along x (`side` −1 south of `z`, +1 north) or along z (`alongZ`).
void HouseRow(World& world, int& n, float from, float to, float at, float side, bool alongZ,
              float ground = 0.0f) {
    for (float p = from; p + 8.0f <= to; p += 10.5f) {
        ++n;
        const float h = 9.0f + 4.0f * std::fabs(terrain::Noise(p * 0.13f, at * 0.07f + side));
        const Vector3 centre = alongZ ? Vector3(at + side * 5.0f, ground + h * 0.5f, p + 4.75f)
                                      : Vector3(p + 4.75f, ground + h * 0.5f, at + side * 5.0f);
        const Vector3 size = alongZ ? Vector3(10.0f, h, 9.5f) : Vector3(9.5f, h, 10.0f);
        terrain::SolidBox(world, "House" + std::to_string(n), centre, size,
                          kWalls[static_cast<std::size_t>(n) % 5]);
        // A dark roof on top.
        terrain::SolidBox(world, "Roof" + std::to_string(n),
                          centre + Vector3(0, h * 0.5f + 0.4f, 0),
                          size + Vector3(0.4f, -h + 0.8f, 0.4f), {0.45f, 0.22f, 0.16f, 1.0f});
    }
}

void BuildLowerTown(World& world) {
    terrain::SolidBox(world, "OldTownGround", {-130.0f, -0.5f, 60.0f}, {460.0f, 1.0f, 320.0f},
                      {0.58f, 0.55f, 0.50f, 1.0f});
    // The cobbled streets: Gate Street and Market Lane.
    Material* cobbles = models::SharedMaterial("old_town_cobbles", {0.40f, 0.38f, 0.36f, 1.0f});
    Material* kerb = models::SharedMaterial("old_town_kerb", {0.76f, 0.74f, 0.70f, 1.0f});
    GameObject* streets = models::Pivot(world, "OldTownStreets", nullptr, Vector3::zero());
    models::Box(world, "GateStreet", streets->transform(), {-125.0f, 0.006f, 7.0f},
                {370.0f, 0.012f, 14.0f}, cobbles);
    models::Box(world, "MarketLane", streets->transform(), {-300.0f, 0.006f, 82.0f},
                {20.0f, 0.012f, 150.0f}, cobbles);
    for (const float z : {0.0f, 14.0f})
        models::Box(world, "Kerb", streets->transform(), {-125.0f, 0.06f, z},
                    {370.0f, 0.12f, 0.25f}, kerb);

    int n = 0;
    // Gate Street: houses on its north side (gaps where the ring's side road leaves), and south of
    // it west of the terrace.
    HouseRow(world, n, -290.0f, -268.0f, 14.0f, 1.0f, false);
    HouseRow(world, n, -255.0f, -69.0f, 14.0f, 1.0f, false);
    HouseRow(world, n, -55.0f, 60.0f, 14.0f, 1.0f, false);
    HouseRow(world, n, -290.0f, -42.0f, 0.0f, -1.0f, false);
    // Market Lane: both sides.
    HouseRow(world, n, 24.0f, 158.0f, -310.0f, -1.0f, true);
    HouseRow(world, n, 42.0f, 135.0f, -290.0f, 1.0f, true);
    // The end of Gate Street, past the terrace.
    terrain::SolidBox(world, "GateStreetEnd", {64.0f, 5.0f, 7.0f}, {6.0f, 10.0f, 16.0f}, kWalls[2]);
}

struct UpperTown {
    float height;
};

/// The terrace of the upper town: its retaining wall along Gate Street with a parapet, the
/// forecourt where the excavator waits, the wall with the narrow gate, the courtyard behind it
/// and the houses round them.
void BuildUpperTown(World& world, float h) {
    terrain::SolidBox(world, "Terrace", {0.0f, h * 0.5f, -40.0f}, {80.0f, h, 80.0f}, kStone);
    Material* paving = models::SharedMaterial("terrace_paving", {0.72f, 0.66f, 0.56f, 1.0f});
    models::Box(world, "TerracePaving", nullptr, {0.0f, h + 0.006f, -40.0f}, {79.0f, 0.012f, 79.0f},
                paving);
    // The parapet along the wall's top, and buttresses down its face.
    terrain::SolidBox(world, "Parapet", {0.0f, h + 0.45f, -0.25f}, {80.0f, 0.9f, 0.5f}, kStone);
    for (float x = -36.0f; x <= 36.0f; x += 12.0f)
        terrain::SolidBox(world, "Buttress", {x, h * 0.5f, 0.3f}, {1.2f, h, 0.6f},
                          {0.60f, 0.56f, 0.50f, 1.0f});
    // The wall with the gate: 4.4 m between its posts.
    const Color wall{0.84f, 0.76f, 0.62f, 1.0f};
    terrain::SolidBox(world, "GateWallWest", {-11.1f, h + 2.0f, -24.0f}, {17.8f, 4.0f, 0.8f}, wall);
    terrain::SolidBox(world, "GateWallEast", {11.1f, h + 2.0f, -24.0f}, {17.8f, 4.0f, 0.8f}, wall);
    terrain::SolidBox(world, "GateArch", {0.0f, h + 5.0f, -24.0f}, {5.4f, 2.0f, 1.0f}, wall);
    for (const float x : {-2.5f, 2.5f})
        terrain::SolidBox(world, "GatePost", {x, h + 2.5f, -24.0f}, {0.6f, 5.0f, 1.2f}, kStone);
    // The courtyard: walls east, west and north, houses beyond.
    terrain::SolidBox(world, "CourtyardWallWest", {-20.0f, h + 1.5f, -42.0f}, {0.6f, 3.0f, 36.0f},
                      wall);
    terrain::SolidBox(world, "CourtyardWallEast", {20.0f, h + 1.5f, -42.0f}, {0.6f, 3.0f, 36.0f},
                      wall);
    terrain::SolidBox(world, "CourtyardWallNorth", {0.0f, h + 1.5f, -60.0f}, {40.6f, 3.0f, 0.6f},
                      wall);
    int n = 100;
    HouseRow(world, n, -40.0f, 40.0f, -60.0f, -1.0f, false, h);
    HouseRow(world, n, -58.0f, -26.0f, -40.0f, 1.0f, true, h);
    HouseRow(world, n, -58.0f, -26.0f, 40.0f, -1.0f, true, h);
    // A well and a bench in the forecourt.
    terrain::SolidBox(world, "Well", {16.0f, h + 0.5f, -13.0f}, {2.0f, 1.0f, 2.0f}, kStone);
}

/// The marked bay in the courtyard: a volume at `centre` on the terrace.
GameObject* CourtyardBay(World& world, Vector3 centre, Vector3 size) {
    GameObject* bay = terrain::TriggerVolume(world, "CourtyardBay", centre + Vector3(0, 1.5f, 0),
                                             {size.x, 3.0f, size.z});
    Material* mark = models::SharedMaterial("courtyard_bay_mark", {0.2f, 0.95f, 0.35f, 0.45f},
                                            ShaderKind::Transparent);
    models::Box(world, "CourtyardBayMark", bay->transform(), {0, -1.45f, 0},
                {size.x, 0.05f, size.z}, mark);
    terrain::CornerPosts(world, bay->transform(), size);
    return bay;
}

/// Ground arrows from `from` toward `to`, `count` of them, under `parent`.
void WayArrows(World& world, const std::string& name, GameObject* parent, Vector3 from, Vector3 to,
               int count, float pointing) {
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        terrain::GuidanceArrow(world, name + std::to_string(i + 1),
                               Vector3::Lerp(from, to, t) + Vector3(0, 0.12f, 0), pointing, 0.0f,
                               3.0f, 0.12f)
            ->transform()
            ->SetParent(parent->transform(), true);
    }
}

}  // namespace

void BuildScene23(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ContainerStrings::Get("objective_level22");
    spec.failReason = ContainerStrings::Get("fail_level22");
    spec.description = ContainerStrings::Get("description_level22");
    spec.truckStart = kTruckStart;
    spec.truckYaw = 180.0f;
    spec.sky = Color(0.66f, 0.76f, 0.88f, 1.0f);
    spec.fogStart = 90.0f;
    spec.farPlane = 320.0f;
    MissionScene m = BuildMission(world, spec);
    BuildLowerTown(world);

    // The truck the player drives (the chosen model; none when the stored index is out of
    // range, as the mission activates none) carries the container; its parked copy stands at
    // the wall after the switch, the container on its trailer.
    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    const int model = haveTruck ? chosen : 0;
    if (haveTruck) {
        const TruckRig& rig = m.trucks[static_cast<std::size_t>(chosen)];
        PutContainerOnTrailer(world, "TrailerContainer", rig.trailer->transform(), chosen,
                              ContainerKind::Site);
    }
    GameObject* truckTemp = BuildTruckDisplayModel(world, model, "TruckTemp", nullptr);
    Transform* tempTrailer = truckTemp->transform()->Find("Trailer");
    GameObject* parkedContainer = PutContainerOnTrailer(world, "ParkedTrailerContainer",
                                                        tempTrailer, model, ContainerKind::Site);

    // The container excavator, parked on the terrace (its height is set below).
    ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", kExcavatorParked, 60.0f);
    ExcavatorRig xa = BuildExcavatorRig(world, xs);

    // The parked truck's pose: heading east along the wall, its trailer's middle under the
    // hooks when the pick button shows; the terrace as high as the container's roof there plus
    // the hooks.
    const Vector3 hooksOnGround = ContainerPickPoint(xa, kPickPose, 0.0f);
    const Quaternion east = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const Vector3 trailerOffset = east * tempTrailer->localPosition();
    GameObject* truckTempPos =
        models::Pivot(world, "TruckTempPos", nullptr,
                      {hooksOnGround.x - trailerOffset.x, 0.0f, hooksOnGround.z - trailerOffset.z},
                      {0.0f, 90.0f, 0.0f});
    truckTemp->transform()->SetPositionAndRotation(truckTempPos->transform()->position(), east);
    const float roof =
        parkedContainer->transform()->position().y + ContainerSize(ContainerKind::Site).y;
    const float terrace = roof + kContainerHookDrop - (hooksOnGround.y - kPickPose.y);
    truckTemp->SetActive(false);
    const Vector3 up{0.0f, terrace, 0.0f};
    xa.drive->transform()->SetPosition(xa.drive->transform()->position() + up);
    xa.drive->SetActive(false);
    AddExcavatorToCamera(world, m, xa);
    xs.ground = kExcavatorParked + up;
    ExcavatorRig xaTemp = BuildParkedExcavator(world, xs);
    BuildUpperTown(world, terrace);

    // The courtyard's goal, shown by the pick: back in through the gate.
    GameObject* bay = CourtyardBay(world, Vector3(0.0f, terrace, kCourtyardGoalZ), {6.0f, 0, 7.0f});
    BuildGoalArrow(world, "CourtyardArrow", bay->transform(), {0.0f, 6.0f, 0.0f});
    auto* goal = bay->AddComponent<Level12Clear>();
    Button* park =
        BuildConfirmButton(world, m.hud, "LevelClearBtn", ContainerStrings::Get("park_here"));
    goal->LevelClearBtn = park->gameObject();
    ui::OnClick(park, goal, "LevelClearBtnClick");
    GameObject* reverseIn = MessagePanel(world, "ReverseInMsg", m.hud.root, ui::anchor::kTop,
                                         {420, 50}, {0, -128}, ContainerStrings::Get("reverse_in"));
    reverseIn->AddComponent<DestroyObject>();
    goal->ParkMsgText = reverseIn;
    GameObject* back = models::Pivot(world, "ArrowBack", nullptr, Vector3::zero());
    WayArrows(world, "ReverseWayArrow", back, kPickPose + up + Vector3(0, 0, -6.0f),
              Vector3(0.0f, terrace, kCourtyardGoalZ + 6.0f), 4, 180.0f);
    back->SetActive(false);
    GameObject* forward = models::Pivot(world, "ArrowForward", nullptr, Vector3::zero());
    WayArrows(world, "TerraceWayArrow", forward, kExcavatorParked + up + Vector3(3.0f, 0, 2.0f),
              kPickPose + up + Vector3(0, 0, -3.0f), 2, 40.0f);
    forward->SetActive(false);
    goal->ArrowBack = back;
    goal->ArrowForward = forward;
    goal->MainCarCamera = m.camera->gameObject();
    models::Pivot(world, "CourtyardBayPoint", nullptr, {0.0f, terrace, kCourtyardGoalZ});
    bay->SetActive(false);

    // The pick at the wall's edge, shown by the truck's station.
    ContainerPickSpec ps;
    ps.ground = kPickPose + up;
    ps.kind = ContainerKind::Site;
    ps.standing = parkedContainer;
    ps.destination = bay;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    pick.station->SetActive(false);
    goal->ExcuvatorCarControls = pick.carrier.drive;
    goal->ExcuvatorStoneControls = xa.work;
    goal->GearButton1 = pick.buttons.GearButton1;
    goal->GearButton2 = pick.buttons.GearButton2;
    goal->GearButton3 = pick.buttons.GearButton3;

    // The truck's station at the foot of the wall.
    GameObject* gate =
        terrain::TriggerVolume(world, "GateStation", {0.0f, 1.5f, 3.5f}, {30.0f, 3.0f, 6.0f});
    BuildGoalArrow(world, "GateArrow", gate->transform(), {0.0f, 6.0f, 0.0f});
    auto* picker = gate->AddComponent<RescueLevel2DestinationConatinerPicker>();
    Button* toExcavator = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn",
                                             ContainerStrings::Get("to_excavator"));
    ui::OnClick(toExcavator, picker, "SwitchtoExcavatorBtnClick");
    GameObject* liftMsg =
        MessagePanel(world, "LiftOffTrailerMsg", m.hud.root, ui::anchor::kTop, {760, 50}, {0, -128},
                     ContainerStrings::Get("lift_off_trailer"));
    liftMsg->AddComponent<DestroyObject>();
    WireContainerPickerStation(
        *picker, m,
        {.ExcavatorChangeBtn = toExcavator->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].root : nullptr,
         .TruckTemp = truckTemp,
         .TruckTempPos = truckTempPos,
         .ExacuvatorControl = xa.drive,
         .ExacuvatorTemp = xaTemp.drive,
         .ExcuvatorConatinerPickDestination = pick.station,
         .MsgDisplay = liftMsg,
         .excavator = forward});
    models::Pivot(world, "LaneEnd", nullptr, {-303.5f, 0.0f, 26.0f});
    models::Pivot(world, "GateStreetWest", nullptr, {-284.0f, 0.0f, 3.5f});
    models::Pivot(world, "GateStop", nullptr, {14.0f, 0.0f, 3.5f});
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);

    // Traffic: round the blocks north of Gate Street (its north lane is their south side,
    // westbound, so the truck meets it head-on) and east of Market Lane (its northbound lane);
    // the terrace's foot, the truck's lanes and the terrace stay clear.
    city::TrafficPlan plan;
    city::TrafficRing street{-262.0f, -62.0f, 10.5f, 96.0f, 5};
    street.roadWidth = 7.0f;
    street.paved = {true, true, true, false};
    plan.rings.push_back(street);
    city::TrafficRing lane{-296.5f, -268.0f, 30.0f, 148.0f, 3};
    lane.roadWidth = 7.0f;
    lane.paved = {false, true, true, true};
    plan.rings.push_back(lane);
    plan.workAreas.push_back({{0.0f, 0.0f, -33.0f}, {92.0f, 6.0f, 96.0f}});
    plan.workAreas.push_back({{-150.0f, 0.0f, 3.5f}, {330.0f, 6.0f, 6.0f}});
    plan.workAreas.push_back({{-303.5f, 0.0f, 85.0f}, {6.0f, 6.0f, 140.0f}});
    plan.seed = 23;
    city::AddMissionTraffic(world, m, plan);
    MarkPickForTraffic(world, pick);
}

}  // namespace kestrel::scenes
