// Build index 3, level 2: the flooded farm. The player's truck comes 150 m down the farm road to
// the flood's edge, where the gate station (`RescueLevel2DestinationConatinerPicker`) parks it
// and hands over to the container excavator waiting there ("ExcuvatorContainerTag"
// throughout). The excavator wades 50 m through the shallow flood to the farm's yard, where the
// pick station (`RescueLevel2DestinationChangetoConatinerPick`) switches to the work copy: the
// boom lowered onto the supply container (`PickController`, hint pointers on all three joints)
// lifts it. Then either the excavator carries it back to the trailer, whose station
// (`RescueLevel2ChangeToContainer`) puts it on the trailer and hands back to the truck for the
// 120 m along the dyke road to the relief camp, or the excavator carries it to the camp itself
// (slower). The camp (`RescueLevel1Clear`, no button) ends the mission for either.
//
// Layout: the farm road along x = 0 from the start at z = −150 to the gate at z = 0; the dyke
// road east from the gate along z = −4 to the camp at x = 110; north of z = 16 the flooded field
// (bed −0.6, water at −0.1) up to the farm's yard at z = 42–84, where the excavator works from
// the loading bank (3.2 m high, z 58–65) over the container on the yard; east of the excavator's
// way a drainage channel (3 m deep: a vehicle driven into it has fallen, `VehicleDrop`).
//
// Time allowance 280 s (an expert: 270 m by truck at 9 m/s, 100 m by excavator at 3.5 m/s, the
// pick and three buttons, about 79 s).
//
// Markers for drivers and tests: "GateStop" (where the truck stops with its trailer in the
// station), "FloodEntry", "FloodExit", "BankTop" (the excavator's way through the water and up the
// bank), "TrailerSide" (where the excavator stops beside the trailer), "DykeTurn", "DykeEnd" (the
// truck's way to the camp), "CampPoint".

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "game/levels/CheckArrowDestination.h"
#include "game/levels/FloodWater.h"
#include "game/levels/RescueLevel1Clear.h"
#include "game/levels/RescueLevel2ChangeToContainer.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 280.0f;

constexpr float kFloodSouth = 16.0f;
constexpr float kYardSouth = 42.0f;
constexpr float kYardNorth = 84.0f;
/// The loading bank the excavator works from: its top this high over the yard, where the
/// lowered boom's grab meets a container's roof on the yard; the ramp up from the south.
constexpr float kBankHeight = 3.2f;
constexpr float kRampFoot = 44.0f;
constexpr float kBankFront = 58.0f;
constexpr float kFloodBed = -0.6f;
constexpr float kWaterLevel = -0.1f;
constexpr float kChannelWest = 12.0f;
constexpr float kChannelEast = 20.0f;
constexpr float kChannelBed = -3.0f;
constexpr float kDykeZ = -4.0f;
constexpr float kCampX = 110.0f;

const Vector3 kExcavatorParked{-7.0f, 0.0f, 4.0f};
const Vector3 kPickGround{-8.0f, kBankHeight, 61.0f};
/// The truck's body where it stands in the gate station (its static copy's pose).
const Vector3 kTruckParked{0.0f, 0.0f, -1.9f};

// clang-format off
constexpr LabelTexts kObjective{
    "Get the farm's supply container to the relief camp",
    "把农场的物资集装箱运到救援营地",
    "Bring den Vorratscontainer des Hofs ins Hilfslager",
    "Lleva el contenedor de suministros de la granja al campamento",
    "Apportez le conteneur de vivres de la ferme au camp de secours",
    "खेत का राहत-सामग्री कंटेनर राहत शिविर तक पहुँचाएँ",
    "農場の物資コンテナを救援キャンプへ運ぼう"};
constexpr LabelTexts kFailReason{
    "Time is up: the supplies never reached the camp.",
    "时间到了：物资没能送到营地。",
    "Die Zeit ist um: Die Vorräte sind nicht im Lager angekommen.",
    "Se acabó el tiempo: los suministros no llegaron al campamento.",
    "Temps écoulé : les vivres ne sont pas arrivés au camp.",
    "समय समाप्त: सामग्री शिविर तक नहीं पहुँची।",
    "時間切れ：物資はキャンプに届きませんでした。"};
constexpr LabelTexts kDescription{
    "The farm is flooded: lift the supply container out with the excavator and get it to the relief camp.",
    "农场被淹了：用挖掘机把物资集装箱吊出来，运到救援营地。",
    "Der Hof steht unter Wasser: Hol den Vorratscontainer mit dem Bagger heraus und bring ihn ins Hilfslager.",
    "La granja está inundada: saca el contenedor de suministros con la excavadora y llévalo al campamento.",
    "La ferme est inondée : sortez le conteneur de vivres avec la pelleteuse et apportez-le au camp de secours.",
    "खेत में बाढ़ है: खुदाई मशीन से राहत-सामग्री का कंटेनर निकालें और राहत शिविर तक पहुँचाएँ।",
    "農場が浸水した：ショベルで物資コンテナを吊り出し、救援キャンプへ運ぼう。"};
constexpr LabelTexts kWadeToFarm{
    "Wade through the flood to the farm and lift the container out",
    "涉水穿过洪水到农场，把集装箱吊出来",
    "Wate durch das Hochwasser zum Hof und hol den Container heraus",
    "Cruza el agua hasta la granja y saca el contenedor",
    "Traversez l'eau jusqu'à la ferme et sortez le conteneur",
    "बाढ़ के पानी से होकर खेत तक जाएँ और कंटेनर निकालें",
    "水の中を農場まで進み、コンテナを吊り出そう"};
constexpr LabelTexts kToCamp{
    "Take the container to the relief camp along the dyke road",
    "沿堤坝路把集装箱运到救援营地",
    "Bring den Container über die Deichstraße ins Hilfslager",
    "Lleva el contenedor al campamento por la carretera del dique",
    "Apportez le conteneur au camp par la route de la digue",
    "बाँध वाली सड़क से कंटेनर राहत शिविर तक ले जाएँ",
    "堤防の道でコンテナを救援キャンプへ運ぼう"};
constexpr LabelTexts kToExcavator{
    "Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"};
constexpr LabelTexts kLoadTruck{
    "Load the truck", "装上卡车", "Lkw beladen", "Cargar el camión", "Charger le camion",
    "ट्रक में लादें", "トラックに積む"};
// clang-format on

float Height(float x, float z) {
    // The flooded field between the gate and the farm's yard, a little deeper in the middle.
    const float flood = terrain::SmoothStep(kFloodSouth - 3.0f, kFloodSouth + 1.0f, z) *
                        (1.0f - terrain::SmoothStep(kYardSouth - 4.0f, kYardSouth, z)) *
                        (1.0f - terrain::SmoothStep(34.0f, 44.0f, std::fabs(x + 8.0f)));
    // The drainage channel east of the excavator's way.
    const float channel =
        terrain::SmoothStep(kChannelWest - 1.0f, kChannelWest + 1.0f, x) *
        (1.0f - terrain::SmoothStep(kChannelEast - 1.0f, kChannelEast + 1.0f, x)) *
        terrain::SmoothStep(kFloodSouth - 4.0f, kFloodSouth, z) *
        (1.0f - terrain::SmoothStep(kYardNorth - 4.0f, kYardNorth, z));
    const float hills = 3.0f * terrain::SmoothStep(60.0f, 90.0f, std::fabs(x - 30.0f)) +
                        0.6f * terrain::Noise(x * 0.05f, z * 0.05f) *
                            terrain::SmoothStep(20.0f, 40.0f, std::fabs(x - 40.0f));
    // The loading bank: a ramp up from the yard and a flat top 7 m across.
    const float across = 1.0f - terrain::SmoothStep(3.5f, 5.0f, std::fabs(x - kPickGround.x));
    const float along = terrain::SmoothStep(kRampFoot, kBankFront, z) *
                        (1.0f - terrain::SmoothStep(kBankFront + 6.0f, kBankFront + 7.5f, z));
    const float bank = kBankHeight * across * along;
    return std::min(kFloodBed * flood, kChannelBed * channel) + hills + bank;
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.38f, 0.52f, 0.26f, 1.0f};
    const Color mud{0.40f, 0.32f, 0.22f, 1.0f};
    const Color road{0.56f, 0.50f, 0.40f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, mud, p.y < -0.05f ? 0.8f : 0.15f + 0.15f * n);
    const bool farmRoad = std::fabs(p.x) < 3.5f && p.z < 4.0f;
    const bool dyke = std::fabs(p.z - kDykeZ) < 3.5f && p.x > -3.5f && p.x < kCampX + 10.0f;
    if (farmRoad || dyke)
        c = Color::Lerp(road, mud, 0.2f * n);
    return Color::Lerp(c, Color(0.45f, 0.42f, 0.36f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
}

void BuildFarm(World& world) {
    terrain::FieldSpec spec;
    spec.name = "FloodedFarm";
    spec.origin = {-70.0f, -4.0f, -170.0f};
    spec.size = {210.0f, 14.0f, 270.0f};
    spec.resolution = 201;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    terrain::WaterSpec water;
    water.name = "FloodWater";
    water.center = {-5.0f, kWaterLevel, (kFloodSouth + kYardSouth) * 0.5f + 4.0f};
    water.size = {80.0f, kYardSouth - kFloodSouth + 16.0f};
    water.flow = {0.3f, 0.6f};
    terrain::BuildWater(world, water)->AddComponent<FloodWater>();
    terrain::WaterSpec drain;
    drain.name = "ChannelWater";
    drain.center = {(kChannelWest + kChannelEast) * 0.5f, kWaterLevel, 46.0f};
    drain.size = {kChannelEast - kChannelWest + 2.0f, 68.0f};
    drain.flow = {0.0f, 1.2f};
    terrain::BuildWater(world, drain)->AddComponent<FloodWater>();
    terrain::TriggerVolume(world, "ChannelFall",
                           {(kChannelWest + kChannelEast) * 0.5f, kChannelBed + 1.0f, 46.0f},
                           {kChannelEast - kChannelWest - 2.0f, 1.6f, 66.0f})
        ->AddComponent<VehicleDrop>();

    // The farm: house and barn on the yard, fence posts sticking out of the water.
    terrain::SolidBox(world, "FarmHouse", {-28.0f, 3.0f, 70.0f}, {10.0f, 6.0f, 8.0f},
                      Color(0.90f, 0.86f, 0.76f, 1.0f));
    terrain::SolidBox(world, "Barn", {6.0f, 3.5f, 76.0f}, {12.0f, 7.0f, 9.0f},
                      Color(0.62f, 0.20f, 0.16f, 1.0f));
    const Color post{0.45f, 0.33f, 0.22f, 1.0f};
    int n = 0;
    for (float z = kFloodSouth + 4.0f; z < kYardSouth; z += 5.0f) {
        terrain::SolidBox(world, "FencePost" + std::to_string(++n), {-30.0f, 0.0f, z},
                          {0.2f, 1.4f, 0.2f}, post);
        // The channel's edge marked every 10 m.
        if (n % 2 == 1)
            terrain::SolidBox(world, "ChannelPost" + std::to_string(n),
                              {kChannelWest - 2.0f, 0.0f, z}, {0.25f, 1.6f, 0.25f},
                              Color(0.95f, 0.45f, 0.1f, 1.0f));
    }
    for (float z = -150.0f; z < -10.0f; z += 20.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * (9.0f + 3.0f * std::fabs(terrain::Noise(z * 0.1f, side)));
            terrain::Tree(
                world, "FarmTree" + std::to_string(static_cast<int>(-z)) + (side < 0 ? "W" : "E"),
                {x, Height(x, z) - 0.2f, z}, 1.2f);
        }
    }
    // The relief camp's tents beside the dyke road's end.
    const Color tent{0.92f, 0.92f, 0.88f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const float x = kCampX - 6.0f + 6.0f * static_cast<float>(i % 2);
        const float z = kDykeZ + (i < 2 ? 10.0f : -10.0f);
        terrain::SolidBox(world, "CampTent" + std::to_string(i + 1), {x, 1.2f, z},
                          {4.5f, 2.4f, 4.0f}, tent);
    }
}

}  // namespace

void BuildScene03(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = {0.0f, 0.0f, -150.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.58f, 0.64f, 0.72f, 1.0f);
    spec.fogStart = 70.0f;
    MissionScene m = BuildMission(world, spec);
    BuildFarm(world);

    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    GameObject* truckTemp = BuildParkedTruckLook(world, chosen);

    // The container excavator, parked at the flood's edge, and its parked copy.
    ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", kExcavatorParked, 0.0f);
    ExcavatorRig xa = BuildExcavatorRig(world, xs);
    AddExcavatorToCamera(world, m, xa);
    ExcavatorRig xTemp = BuildParkedExcavator(world, xs);

    // What the pick shows: the trailer's station and the camp (the excavator may carry the
    // container there itself).
    GameObject* afterPick = world.CreateGameObject("AfterPick");

    // The gate station: truck to excavator.
    GameObject* gate =
        terrain::TriggerVolume(world, "GateStation", {0.0f, 1.5f, -12.0f}, {6.0f, 4.0f, 8.0f});
    BuildGoalArrow(world, "GateArrow", gate->transform(), {0.0f, 6.0f, 0.0f});
    auto* picker = gate->AddComponent<RescueLevel2DestinationConatinerPicker>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn", kToExcavator);
    ui::OnClick(excavatorBtn, picker, "SwitchtoExcavatorBtnClick");
    models::Pivot(world, "GateStop", nullptr, {0.0f, 0.0f, 0.0f});
    GameObject* truckTempPos = models::Pivot(world, "TruckTempPos", nullptr, kTruckParked);

    // The pick at the farm's yard.
    ContainerPickSpec ps;
    ps.ground = kPickGround;
    ps.kind = ContainerKind::Feed;
    ps.destination = afterPick;
    ps.secondDriveObject = false;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    // The yard's ground under the container, where the kit stands it.
    if (pick.restPoint.y > 0.05f)
        terrain::SolidBox(world, "ContainerPad",
                          {pick.restPoint.x, pick.restPoint.y * 0.5f, pick.restPoint.z},
                          {3.0f, pick.restPoint.y, 4.2f}, Color(0.5f, 0.48f, 0.44f, 1.0f));
    pick.station->SetActive(false);
    xa.drive->SetActive(false);
    // The first container lift: a hint pointer on each joint's button as the work copy comes
    // (the station shows the boom's); each goes once its joint has been worked a moment.
    ui::OnClickShow(pick.workButton, pick.buttons.stickInHint, true);
    ui::OnClickShow(pick.workButton, pick.buttons.bucketCurlHint, true);
    models::Pivot(world, "FloodEntry", nullptr, {kPickGround.x, 0.0f, kFloodSouth});
    models::Pivot(world, "FloodExit", nullptr, {kPickGround.x, 0.0f, kYardSouth - 2.0f});
    models::Pivot(world, "BankTop", nullptr, {kPickGround.x, kBankHeight, kBankFront - 1.0f});

    // The trailer's station: excavator back to the truck, the container onto the trailer.
    GameObject* trailerSide = terrain::TriggerVolume(world, "TrailerStation", {-5.5f, 1.5f, -12.0f},
                                                     {5.0f, 4.0f, 8.0f}, afterPick->transform());
    GameObject* returnArrow =
        BuildGoalArrow(world, "ReturnArrow", trailerSide->transform(), {0.0f, 6.0f, 0.0f});
    auto* toTruck = trailerSide->AddComponent<RescueLevel2ChangeToContainer>();
    Button* loadBtn = BuildConfirmButton(world, m.hud, "ContainerTruckBtn", kLoadTruck);
    ui::OnClick(loadBtn, toTruck, "SwitchtoContainerTruckBtnClick");
    models::Pivot(world, "TrailerSide", nullptr, {-5.5f, 0.0f, -10.0f});
    GameObject* onTrailer = nullptr;
    if (haveTruck) {
        const TruckRig& rig = m.trucks[static_cast<std::size_t>(chosen)];
        onTrailer = PutContainerOnTrailer(world, "TrailerContainer", rig.trailer->transform(),
                                          chosen, ContainerKind::Feed);
        onTrailer->SetActive(false);
    }
    // The parked truck's mark on the ground and the stand under its trailer's front, which go
    // when the truck is driven again.
    GameObject* truckMark = models::Pivot(world, "TruckControlPos", nullptr,
                                          {kTruckParked.x, 0.02f, kTruckParked.z - 6.0f});
    models::Box(world, "Mark", truckMark->transform(), Vector3::zero(), {3.6f, 0.04f, 17.0f},
                models::SharedMaterial("parked_truck_mark", {0.2f, 0.6f, 0.95f, 0.35f},
                                       ShaderKind::Transparent));
    if (haveTruck)
        BuildTrailerStand(world, m.trucks[static_cast<std::size_t>(chosen)], kTruckParked, 0.0f,
                          truckMark->transform());
    truckMark->SetActive(false);

    // The relief camp: the goal, with its own arrow and pointer target shown by the trailer's
    // station.
    GameObject* camp = terrain::TriggerVolume(world, "ReliefCamp", {kCampX, 1.5f, kDykeZ},
                                              {12.0f, 4.0f, 14.0f}, afterPick->transform());
    camp->AddComponent<RescueLevel1Clear>();
    BuildGoalFlag(world, camp->transform(), {4.0f, -1.5f, 5.0f});
    GameObject* campArrow = world.CreateGameObject("CampArrowRoot");
    campArrow->transform()->SetPosition({kCampX, 1.5f, kDykeZ});
    BuildGoalArrow(world, "CampArrow", campArrow->transform(), {0.0f, 6.0f, 0.0f});
    campArrow->SetActive(false);
    afterPick->SetActive(false);
    models::Pivot(world, "DykeTurn", nullptr, {12.0f, 0.0f, 5.0f});
    models::Pivot(world, "DykeEnd", nullptr, {kCampX - 20.0f, 0.0f, kDykeZ});
    models::Pivot(world, "CampPoint", nullptr, {kCampX + 4.0f, 0.0f, kDykeZ});

    // Arrows over the water showing the way to the pick and along the dyke road, each shown
    // while its destination is.
    GameObject* wadeArrow = terrain::GuidanceArrow(
        world, "WadeArrow", {kPickGround.x, 2.5f, kFloodSouth + 10.0f}, 0.0f, 0.0f, 4.0f, 0.3f);
    GameObject* dykeArrow =
        terrain::GuidanceArrow(world, "DykeArrow", {40.0f, 2.5f, kDykeZ}, 90.0f, 0.0f, 4.0f, 0.3f);
    auto* arrows = world.CreateGameObject("ArrowChecker")->AddComponent<CheckArrowDestination>();
    arrows->Destination1 = pick.station;
    arrows->DestinationArrow1 = wadeArrow;
    arrows->Destination2 = campArrow;
    arrows->DestinationArrow2 = dykeArrow;

    // The stations' wiring.
    GameObject* wade = MessagePanel(world, "WadeMsg", m.hud.root, ui::anchor::kTop, {820, 50},
                                    {0, -128}, kWadeToFarm);
    GameObject* toCamp = MessagePanel(world, "ToCampMsg", m.hud.root, ui::anchor::kTop, {820, 50},
                                      {0, -128}, kToCamp);
    WireContainerPickerStation(
        *picker, m,
        {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].truck : nullptr,
         .TruckTemp = truckTemp,
         .TruckTempPos = truckTempPos,
         .ExacuvatorControl = xa.drive,
         .ExacuvatorTemp = xTemp.drive,
         .ExcuvatorConatinerPickDestination = pick.station,
         .MsgDisplay = wade,
         .excavator = truckMark});

    toTruck->CarMainCamera = m.camera->gameObject();
    toTruck->cARcAMsCRIPT = m.chase;
    toTruck->ExcavatorChangeBtn = loadBtn->gameObject();
    if (haveTruck) {
        toTruck->TruckControl = m.trucks[static_cast<std::size_t>(chosen)].truck;
        toTruck->TruckTemp = truckTemp;
    }
    toTruck->TruckControlPos = truckMark;
    toTruck->ExacuvatorControl = xa.drive;
    toTruck->ExacuvatorTemp = xTemp.drive;
    toTruck->TrailerChildSandBin = onTrailer;
    toTruck->DestinationTrailer = campArrow;
    toTruck->DisplayMsg = toCamp;
    toTruck->exvatrreturnArow = returnArrow;
    for (GameObject* msg : {wade, toCamp})
        msg->AddComponent<DestroyObject>();
}

}  // namespace kestrel::scenes
