// Build index 21, level 20: the river is pouring through a breach in the flood wall. The
// container excavator ("ExcuvatorContainerTag" throughout) starts in the flooded park east of
// the wall yard and wades about 100 m to the wall, where the hand-over (`RescueLevel20Control`,
// no button) parks it and hands the driving to the city's flood truck, waiting 300 m away on the
// river road with the barrier container on its trailer. The truck comes back along the river
// road, its oncoming lane busy with traffic, turns into the wall yard and stops in the loading
// lane beside the loading bank; the lane's station (`RescueLevel2DestinationConatinerPicker`,
// active from the start) parks it and hands back to the excavator. Up on the bank the work copy
// lifts the container off the trailer (`RescueLevel2DestinationChangetoConatinerPick`,
// `PickController`); the excavator carries it to the breach, where the drop copy
// (`RescueLevel2DestinationConatinerDroper`, `DropController` with the level-20 drop handler)
// sets it into the gap, which ends the mission.
//
// Layout (ground 0): the river north of the wall (z 14), a vehicle driven into it has fallen
// (`VehicleDrop`); the breach at |x| < 3; the flooded park east of the yard (x 12–90, z −32–10,
// bed −0.6, water −0.1); the loading lane along z = −14.5 with the loading bank (5.2 m) south
// of it at x = −10; the yard road along x = −30 down to the river road (lanes z = −55 west-bound,
// z = −61 east-bound, the traffic's); the truck waits at x = 270.
//
// Time allowance 450 s (an expert: 100 m by excavator, 300 m by truck at 6 m/s in traffic,
// 90 m by excavator with the container, the pick and the drop, four buttons: about 127 s).
//
// Markers for drivers and tests: "ParkExit", "ParkBend", "WallPoint" (the excavator's way to
// the wall, the last a little short of the hand-over),
// "YardTurn", "LoadingLane", "LoadStop" (the truck's way to the station), "RampFoot", "BankTop"
// (the excavator's way up the bank), "BreachWay", "BreachPoint" (its way to the drop).

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/CheckArrowDestination.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/FloodWater.h"
#include "game/levels/RescueLevel20Control.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/PickController.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/hud.h"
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

constexpr float kTimeAllowance = 450.0f;

/// The scene's own flood truck: model 2 whatever the player drives elsewhere.
constexpr int kFloodTruckModel = 2;
constexpr float kWallZ = 14.0f;
constexpr float kBreachHalf = 3.0f;
constexpr float kRiverBed = -3.0f;
constexpr float kWaterLevel = -0.1f;
constexpr float kLaneZ = -14.5f;
constexpr float kRoadLaneZ = -55.0f;
constexpr float kOncomingZ = -61.0f;
constexpr float kYardRoadX = -30.0f;
/// The bank's top over the lane: where the lowered boom's grab meets the roof of the container
/// on the trailer.
constexpr float kBankHeight = 5.2f;
constexpr float kRampFoot = -49.0f;

const Vector3 kExcavatorStart{70.0f, 0.0f, -24.0f};
const Vector3 kExcavatorAtWall{20.0f, 0.0f, 4.0f};
const Vector3 kPickGround{-10.0f, kBankHeight, -21.0f};
const Vector3 kDropGround{0.0f, 0.0f, 3.0f};
const Vector3 kTruckStart{270.0f, 0.0f, kRoadLaneZ};
/// The truck's body where it stands in the loading lane (its static copy's pose).
const Vector3 kTruckParked{-1.0f, 0.0f, kLaneZ};

// clang-format off
constexpr LabelTexts kObjective{
    "Close the breach in the flood wall",
    "封堵防洪墙的缺口",
    "Schließe die Lücke in der Hochwassermauer",
    "Cierra la brecha del muro de contención",
    "Colmatez la brèche du mur anti-crue",
    "बाढ़ की दीवार की दरार बंद करें",
    "防潮壁の決壊をふさごう"};
constexpr LabelTexts kFailReason{
    "Time is up: the river is still pouring through the wall.",
    "时间到了：河水仍在从缺口涌入。",
    "Die Zeit ist um: Der Fluss strömt noch durch die Mauer.",
    "Se acabó el tiempo: el río sigue entrando por el muro.",
    "Temps écoulé : le fleuve se déverse toujours par le mur.",
    "समय समाप्त: नदी अब भी दीवार से बह रही है।",
    "時間切れ：川の水はまだ壁から流れ込んでいます。"};
constexpr LabelTexts kDescription{
    "The river is pouring through the flood wall: bring the barrier container and set it into the gap.",
    "河水正从防洪墙涌入：运来挡水集装箱，把它放进缺口。",
    "Der Fluss strömt durch die Hochwassermauer: Hol den Sperrcontainer und setze ihn in die Lücke.",
    "El río entra por el muro de contención: trae el contenedor barrera y colócalo en la brecha.",
    "Le fleuve se déverse par le mur anti-crue : apportez le conteneur barrière et posez-le dans la brèche.",
    "नदी बाढ़ की दीवार से बह रही है: अवरोधक कंटेनर लाएँ और उसे दरार में रखें।",
    "川の水が防潮壁から流れ込んでいる：止水コンテナを運び、すき間にはめ込もう。"};
constexpr LabelTexts kFetchTruck{
    "Drive the flood truck with the barrier container to the wall yard",
    "驾驶防汛卡车，把挡水集装箱运到防洪墙堆场",
    "Fahre den Hochwasser-Lkw mit dem Sperrcontainer zum Mauerhof",
    "Lleva el camión con el contenedor barrera al patio del muro",
    "Conduisez le camion avec le conteneur barrière jusqu'à la cour du mur",
    "अवरोधक कंटेनर वाले ट्रक को दीवार के यार्ड तक ले जाएँ",
    "止水コンテナを積んだトラックを防潮壁の作業場へ運ぼう"};
constexpr LabelTexts kLiftOff{
    "Take the excavator up the loading bank and lift the container off the trailer",
    "把挖掘机开上装卸台，把集装箱从挂车上吊下来",
    "Fahre den Bagger auf die Laderampe und heb den Container vom Anhänger",
    "Sube la excavadora a la rampa y levanta el contenedor del remolque",
    "Montez la pelleteuse sur le quai et soulevez le conteneur de la remorque",
    "खुदाई मशीन को लोडिंग टीले पर ले जाएँ और कंटेनर ट्रेलर से उठाएँ",
    "ショベルを積み込み台に上げ、トレーラーからコンテナを吊ろう"};
constexpr LabelTexts kToExcavator{
    "Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"};
// clang-format on

float Height(float x, float z) {
    // The river beyond the wall.
    const float river = kRiverBed * terrain::SmoothStep(kWallZ + 3.0f, kWallZ + 9.0f, z);
    // The flooded park east of the yard.
    const float park = -0.6f * terrain::SmoothStep(10.0f, 14.0f, x) *
                       (1.0f - terrain::SmoothStep(88.0f, 92.0f, x)) *
                       terrain::SmoothStep(-34.0f, -30.0f, z) *
                       (1.0f - terrain::SmoothStep(8.0f, kWallZ, z));
    // The breach's scour in front of the gap.
    const float scour =
        -0.5f * (1.0f - terrain::SmoothStep(kBreachHalf, kBreachHalf + 4.0f, std::fabs(x))) *
        terrain::SmoothStep(0.0f, 6.0f, z) * (1.0f - terrain::SmoothStep(kWallZ, kWallZ + 3.0f, z));
    // The loading bank: a ramp up from the south and a flat top 10 m across.
    const float across = 1.0f - terrain::SmoothStep(5.0f, 9.0f, std::fabs(x - kPickGround.x));
    const float along = terrain::SmoothStep(kRampFoot, kPickGround.z - 3.0f, z) *
                        (1.0f - terrain::SmoothStep(kPickGround.z + 3.0f, kPickGround.z + 4.0f, z));
    return std::min({river, park, scour}) + kBankHeight * across * along;
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.36f, 0.48f, 0.28f, 1.0f};
    const Color asphalt{0.25f, 0.26f, 0.28f, 1.0f};
    const Color yard{0.50f, 0.49f, 0.46f, 1.0f};
    const Color mud{0.38f, 0.31f, 0.22f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, mud, p.y < -0.05f ? 0.8f : 0.1f * n);
    const bool road = std::fabs(p.z - (kRoadLaneZ + kOncomingZ) * 0.5f) < 6.5f;
    const bool yardRoad = std::fabs(p.x - kYardRoadX) < 4.0f && p.z > -45.0f && p.z < -8.0f;
    const bool lane = std::fabs(p.z - kLaneZ) < 4.0f && p.x > kYardRoadX - 4.0f && p.x < 12.0f;
    if (road)
        c = asphalt;
    else if (yardRoad || lane || (p.x > -36.0f && p.x < 10.0f && p.z > -40.0f && p.z < 12.0f))
        c = Color::Lerp(yard, asphalt, lane || yardRoad ? 0.6f : 0.1f * n);
    return Color::Lerp(c, Color(0.46f, 0.43f, 0.38f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
}

void BuildRiverside(World& world) {
    terrain::FieldSpec spec;
    spec.name = "FloodWallDistrict";
    spec.origin = {-90.0f, -4.0f, -120.0f};
    spec.size = {400.0f, 12.0f, 170.0f};
    spec.resolution = 241;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The river, high against the wall, and the flood it pours into the park.
    terrain::WaterSpec river;
    river.name = "RiverWater";
    river.center = {110.0f, kWaterLevel, kWallZ + 18.0f};
    river.size = {400.0f, 34.0f};
    river.flow = {1.0f, 0.1f};
    terrain::BuildWater(world, river)->AddComponent<FloodWater>();
    terrain::TriggerVolume(world, "RiverFall", {110.0f, kRiverBed + 1.0f, kWallZ + 18.0f},
                           {400.0f, 2.0f, 26.0f})
        ->AddComponent<VehicleDrop>();
    terrain::WaterSpec flood;
    flood.name = "FloodWater";
    flood.center = {32.0f, kWaterLevel, -8.0f};
    flood.size = {92.0f, 46.0f};
    flood.flow = {0.6f, -0.6f};
    terrain::BuildWater(world, flood)->AddComponent<FloodWater>();

    // The flood wall either side of the breach, with its broken ends.
    const Color concrete{0.72f, 0.71f, 0.68f, 1.0f};
    terrain::SolidBox(world, "FloodWallWest", {-46.5f, 1.5f, kWallZ}, {87.0f, 3.0f, 0.8f},
                      concrete);
    terrain::SolidBox(world, "FloodWallEast", {101.5f, 1.5f, kWallZ}, {197.0f, 3.0f, 0.8f},
                      concrete);
    for (const float side : {-1.0f, 1.0f}) {
        terrain::Rock(world, side < 0 ? "BreachRockWest" : "BreachRockEast",
                      {side * (kBreachHalf + 1.2f), -0.2f, kWallZ - 1.5f}, {1.4f, 1.0f, 1.2f});
    }
    // The city's blocks south of the river road, and the yard's sheds.
    int n = 0;
    for (float x = -40.0f; x < 260.0f; x += 36.0f) {
        const float h = 8.0f + 6.0f * std::fabs(terrain::Noise(x * 0.1f, 1.0f));
        terrain::SolidBox(world, "Block" + std::to_string(++n), {x, h * 0.5f, -87.0f},
                          {24.0f, h, 20.0f},
                          Color(0.72f + 0.1f * terrain::Noise(x, 2.0f), 0.66f, 0.58f, 1.0f));
    }
    terrain::SolidBox(world, "YardShed", {-24.0f, 2.5f, 2.0f}, {10.0f, 5.0f, 8.0f},
                      Color(0.30f, 0.42f, 0.62f, 1.0f));
}

/// The markers for drivers and tests.
void BuildMarkers(World& world) {
    models::Pivot(world, "ParkExit", nullptr, {40.0f, 0.0f, -22.0f});
    models::Pivot(world, "ParkBend", nullptr, {25.0f, 0.0f, -11.0f});
    models::Pivot(world, "WallPoint", nullptr, kExcavatorAtWall - Vector3(0.0f, 0.0f, 7.0f));
    models::Pivot(world, "YardTurn", nullptr, {kYardRoadX, 0.0f, kRoadLaneZ + 6.0f});
    models::Pivot(world, "LoadingLane", nullptr, {kYardRoadX + 8.0f, 0.0f, kLaneZ});
    models::Pivot(world, "LoadStop", nullptr, {kTruckParked.x + 1.0f, 0.0f, kLaneZ});
    models::Pivot(world, "RampFoot", nullptr, {kPickGround.x, 0.0f, kRampFoot - 3.0f});
    models::Pivot(world, "BankTop", nullptr, {kPickGround.x, kBankHeight, kPickGround.z - 4.0f});
    models::Pivot(world, "BreachWay", nullptr, {4.0f, 0.0f, -5.0f});
    models::Pivot(world, "BreachPoint", nullptr, kDropGround);
    models::Pivot(world, "YardCorner", nullptr, {14.0f, 0.0f, -30.0f});
}

}  // namespace

void BuildScene21(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = kTruckStart;
    spec.truckYaw = -90.0f;
    spec.sky = Color(0.56f, 0.62f, 0.70f, 1.0f);
    spec.fogStart = 90.0f;
    MissionScene m = BuildMission(world, spec);
    BuildRiverside(world);
    BuildMarkers(world);

    // The container excavator Xa, starting in the flooded park, and its parked copy, waiting at
    // the wall for the hand-over to show it.
    ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", kExcavatorStart, -90.0f);
    ExcavatorRig xa = BuildExcavatorRig(world, xs);
    AddExcavatorToCamera(world, m, xa);
    xs.ground = kExcavatorAtWall;
    xs.yaw = -150.0f;
    ExcavatorRig xTemp = BuildParkedExcavator(world, xs);
    xTemp.drive->SetActive(false);

    // The flood truck Tf, parked on the river road with the barrier container: its static look
    // until the hand-over, its drivable body (the trailer stands as it is) after.
    TruckRig truck = BuildTruckRig(world, kFloodTruckModel, "FloodTruck", kTruckStart, -90.0f);
    AddPlayerVehicle(m, truck.truck, truck.truckBody->transform());
    GameObject* onTrailer =
        PutContainerOnTrailer(world, "TrailerContainer", truck.trailer->transform(),
                              kFloodTruckModel, ContainerKind::Site);
    GameObject* dummyTruck = BuildParkedTruckLook(world, kFloodTruckModel);
    dummyTruck->name = "FloodTruckDummy";
    dummyTruck->transform()->SetPositionAndRotation(truck.truckBody->transform()->position(),
                                                    truck.truckBody->transform()->rotation());
    dummyTruck->SetActive(true);
    truck.truck->SetActive(false);
    GameObject* truckTemp = BuildParkedTruckLook(world, kFloodTruckModel);
    GameObject* truckTempPos =
        models::Pivot(world, "TruckTempPos", nullptr, kTruckParked, {0.0f, 90.0f, 0.0f});

    // The hand-over at the wall: excavator to truck, no button.
    GameObject* wall = terrain::TriggerVolume(
        world, "WallHandOver", kExcavatorAtWall + Vector3(0.0f, 1.5f, 0.0f), {8.0f, 4.0f, 8.0f});
    BuildGoalArrow(world, "WallArrow", wall->transform(), {0.0f, 6.0f, 0.0f});
    auto* handOver = wall->AddComponent<RescueLevel20Control>();
    handOver->dummyTruck = dummyTruck;
    handOver->realTruck = truck.truck;
    handOver->dummyExcavator = xTemp.drive;
    handOver->realExcavator = xa.drive;
    GameObject* fetch = MessagePanel(world, "FetchTruckMsg", m.hud.root, ui::anchor::kTop,
                                     {900, 50}, {0, -128}, kFetchTruck);
    terrain::TriggerVolume(world, "FetchTruckMsgTrigger", kTruckStart + Vector3(-4.0f, 1.5f, 0.0f),
                           {16.0f, 4.0f, 6.0f})
        ->AddComponent<DisplayMsg>()
        ->MsgShow = fetch;

    // The pick off the trailer from the loading bank, then the drop into the breach.
    ContainerPickSpec ps;
    ps.ground = kPickGround;
    ps.kind = ContainerKind::Site;
    ps.standing = onTrailer;
    ps.secondDriveObject = false;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    pick.station->SetActive(false);
    ContainerDropSpec ds;
    ds.ground = kDropGround;
    const Vector3 gap{0.0f, -0.5f, kWallZ - 0.2f};
    ds.setDown = BuildGroundContainer(world, "BarrierContainer", gap, {0.0f, 90.0f, 0.0f},
                                      ContainerKind::Site);
    ds.setDown->SetActive(false);
    ds.finalMarker = models::Pivot(world, "BreachMarker", nullptr, gap);
    ds.finalMarker->SetActive(false);
    ds.level20Handler = true;
    ds.stationSize = {8.0f, 3.0f, 8.0f};
    ContainerDrop drop = BuildContainerDrop(world, m, pick, ds);
    drop.station->SetActive(false);
    pick.pick->DestinationTrailer = drop.station;

    // The loading lane's station: truck to excavator, active from the start.
    GameObject* lane = terrain::TriggerVolume(
        world, "LoadingStation", {kTruckParked.x - 9.0f, 1.5f, kLaneZ}, {7.0f, 4.0f, 5.0f});
    // Its arrow and pointer target only once the truck is driven (one target at a time), shown
    // as the truck appears.
    GameObject* guide = world.CreateGameObject("LoadingGuide", lane->transform());
    BuildGoalArrow(world, "LoadingArrow", guide->transform(), {0.0f, 6.0f, 0.0f});
    guide->SetActive(false);
    terrain::TriggerVolume(world, "LoadingGuideTrigger", kTruckStart + Vector3(-4.0f, 1.5f, 0.0f),
                           {16.0f, 4.0f, 6.0f})
        ->AddComponent<DisplayMsg>()
        ->MsgShow = guide;
    auto* picker = lane->AddComponent<RescueLevel2DestinationConatinerPicker>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn", kToExcavator);
    ui::OnClick(excavatorBtn, picker, "SwitchtoExcavatorBtnClick");
    GameObject* liftOff = MessagePanel(world, "LiftOffMsg", m.hud.root, ui::anchor::kTop, {980, 50},
                                       {0, -128}, kLiftOff);
    WireContainerPickerStation(*picker, m,
                               {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
                                .TruckControl = truck.truck,
                                .TruckTemp = truckTemp,
                                .TruckTempPos = truckTempPos,
                                .ExacuvatorControl = xa.drive,
                                .ExacuvatorTemp = xTemp.drive,
                                .ExcuvatorConatinerPickDestination = pick.station,
                                .MsgDisplay = liftOff});
    // Shown with the excavator: the arrow at the bank's ramp and the stand under the parked
    // trailer's front.
    GameObject* parked = world.CreateGameObject("ParkedTruckExtras");
    terrain::GuidanceArrow(world, "BankArrow", {kPickGround.x, 2.5f, kRampFoot - 2.0f}, 0.0f, 0.0f,
                           4.0f, 0.3f)
        ->transform()
        ->SetParent(parked->transform());
    BuildTrailerStand(world, truck, kTruckParked, 90.0f, parked->transform());
    picker->excavator = parked;
    parked->SetActive(false);

    // Arrows on the ground showing the way to the pick and the drop, each shown while its
    // station is.
    GameObject* pickWay = terrain::GuidanceArrow(world, "PickWayArrow", {12.0f, 0.4f, -24.0f},
                                                 -120.0f, 0.0f, 4.0f, 0.12f);
    GameObject* dropWay =
        terrain::GuidanceArrow(world, "DropWayArrow", {2.0f, 0.4f, -8.0f}, 0.0f, 0.0f, 4.0f, 0.12f);
    auto* arrows = world.CreateGameObject("ArrowChecker")->AddComponent<CheckArrowDestination>();
    arrows->Destination1 = pick.station;
    arrows->DestinationArrow1 = pickWay;
    arrows->Destination2 = drop.station;
    arrows->DestinationArrow2 = dropWay;
    for (GameObject* msg : {fetch, liftOff})
        msg->AddComponent<DestroyObject>();

    // The traffic: round the blocks south of the river road, its north side the road's
    // east-bound lane, clear of the yard, the park and the wall.
    city::TrafficPlan plan;
    city::TrafficRing ring{-70.0f, 290.0f, -112.0f, kOncomingZ, 6};
    ring.roadWidth = 7.0f;
    plan.rings.push_back(ring);
    plan.workAreas.push_back({{0.0f, 0.0f, -10.0f}, {72.0f, 6.0f, 48.0f}});
    plan.workAreas.push_back({{51.0f, 0.0f, -11.0f}, {80.0f, 6.0f, 46.0f}});
    plan.seed = 21 * 5;
    city::AddMissionTraffic(world, m, plan);
    traffic::MarkForTraffic(world, truck);
    KeepTrafficMarksOffTheGround(truck, 0.15f);
}

}  // namespace kestrel::scenes
