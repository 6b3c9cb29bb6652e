// Build index 16, level 15: a landslide has cut the village off. The player's truck drives
// 330 m up the valley road to the ford, where trucks can't cross; the ford station hands over
// to the excavator parked on the bank, which wades 50 m through the shallow ford (the water
// either side is deep: a vehicle driven off the ford falls, `VehicleDrop`); on the far bank the
// bulldozer station hands over to the bulldozer, which climbs 110 m up the slide to the
// village yard: bay north (`Level13Clear`, "ParkBtn") or bay south (`Level4Clear`,
// "SandDropBtn") ends the mission.
//
// Layout along +z: the road (ground 0) from z = −330 to the ford station at z = 26; the river
// from z = 42 to z = 78 (bed −0.6 in the ford, |x| < 7; −3 beyond |x| > 14; water at −0.1);
// the bulldozer station at z = 92 on the far bank; the slide rising 6 m from z = 100 to
// z = 190; the village yard at z = 200–216 on top.
//
// The parked excavator and bulldozer are static copies (kinematic, engine off, untagged); the
// drivable ones appear at their poses when the stations switch. The vehicle camera follows
// whichever of the truck, the excavator and the bulldozer is active.
//
// Time allowance 390 s (an expert: 330 m at 9 m/s, 60 m at 3.5 m/s, 110 m at 3 m/s and three
// buttons, about 110 s).
//
// "Trucks can't cross" shows 70 m before the ford.
//
// Markers for drivers and tests: "FordStop" (where the truck stops with its trailer in the
// station), "FordEntry", "FordExit" (the ford's ends on the excavator's line), "SlideFoot",
// "SouthBayPoint", "NorthBayPoint".

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/FloodWater.h"
#include "game/levels/Level13Clear.h"
#include "game/levels/Level4Clear.h"
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"
#include "vehicle/camera_manager.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 390.0f;

constexpr float kRiverSouth = 42.0f;
constexpr float kRiverNorth = 78.0f;
constexpr float kFordHalfWidth = 7.0f;
constexpr float kDeepFrom = 14.0f;
constexpr float kFordBed = -0.6f;
constexpr float kDeepBed = -3.0f;
constexpr float kWaterLevel = -0.1f;
constexpr float kSlideFoot = 100.0f;
constexpr float kSlideTop = 190.0f;
constexpr float kVillageHeight = 6.0f;

const Vector3 kExcavatorParked{6.5f, 0.0f, 30.0f};
const Vector3 kBulldozerParked{8.0f, 0.0f, 96.0f};

// clang-format off
constexpr LabelTexts kObjective{
    "Reach the cut-off village",
    "抵达被切断的村庄",
    "Erreiche das abgeschnittene Dorf",
    "Llega al pueblo aislado",
    "Rejoignez le village coupé du monde",
    "कटे हुए गाँव तक पहुँचें",
    "孤立した村へたどり着こう"};
constexpr LabelTexts kFailReason{
    "Time is up: the village is still cut off.",
    "时间到了：村庄仍然被切断。",
    "Die Zeit ist um: Das Dorf ist noch abgeschnitten.",
    "Se acabó el tiempo: el pueblo sigue aislado.",
    "Temps écoulé : le village est toujours coupé du monde.",
    "समय समाप्त: गाँव अब भी कटा हुआ है।",
    "時間切れ：村はまだ孤立しています。"};
constexpr LabelTexts kDescription{
    "A landslide has cut off the village: truck to the ford, excavator across it, bulldozer up the slide.",
    "山体滑坡切断了村庄：开卡车到浅滩，用挖掘机涉水过河，再开推土机爬上滑坡。",
    "Ein Erdrutsch hat das Dorf abgeschnitten: mit dem Lkw zur Furt, mit dem Bagger hindurch, mit der Planierraupe den Hang hinauf.",
    "Un deslizamiento ha aislado el pueblo: camión hasta el vado, excavadora para cruzarlo, bulldozer por la ladera.",
    "Un glissement de terrain a coupé le village : camion jusqu'au gué, pelleteuse pour le traverser, bulldozer pour gravir l'éboulement.",
    "भूस्खलन ने गाँव को काट दिया है: ट्रक से घाट तक, खुदाई मशीन से उसके पार, बुलडोज़र से ढलान के ऊपर।",
    "土砂崩れで村が孤立した：トラックで浅瀬まで、ショベルで渡り、ブルドーザーで斜面を登ろう。"};
constexpr LabelTexts kTrucksCantCross{
    "Trucks can't cross",
    "卡车无法通过",
    "Lkw kommen nicht hinüber",
    "Los camiones no pueden cruzar",
    "Les camions ne peuvent pas passer",
    "ट्रक पार नहीं कर सकते",
    "トラックは渡れません"};
constexpr LabelTexts kWadeAcross{
    "Wade across the ford: keep to the markers, the water beside them is deep",
    "沿着标记涉水过浅滩：两侧水很深",
    "Durchquere die Furt zwischen den Markierungen: daneben ist es tief",
    "Cruza el vado entre las balizas: a los lados es profundo",
    "Traversez le gué entre les balises : à côté, c'est profond",
    "निशानों के बीच घाट पार करें: दोनों ओर पानी गहरा है",
    "目印の間を渡ろう：外側は深い"};
constexpr LabelTexts kUpTheSlide{
    "Take the bulldozer up the slide to the village",
    "开推土机爬上滑坡，前往村庄",
    "Fahre mit der Planierraupe den Hang hinauf ins Dorf",
    "Sube con el bulldozer por la ladera hasta el pueblo",
    "Montez l'éboulement en bulldozer jusqu'au village",
    "बुलडोज़र को ढलान पर चढ़ाकर गाँव तक ले जाएँ",
    "ブルドーザーで斜面を登り村へ"};
constexpr LabelTexts kToExcavator{
    "Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"};
constexpr LabelTexts kToBulldozer{
    "Bulldozer", "推土机", "Planierraupe", "Bulldozer", "Bulldozer", "बुलडोज़र", "ブルドーザー"};
constexpr LabelTexts kPark{
    "Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici", "यहाँ पार्क करें", "ここに停める"};
// clang-format on

float Height(float x, float z) {
    // The river: a shallow ford in the middle, deep water either side, banks 4 m wide.
    const float across = std::fabs(x);
    const float bed =
        Mathf::Lerp(kFordBed, kDeepBed, terrain::SmoothStep(kFordHalfWidth, kDeepFrom, across));
    const float inRiver = terrain::SmoothStep(kRiverSouth - 4.0f, kRiverSouth, z) *
                          (1.0f - terrain::SmoothStep(kRiverNorth, kRiverNorth + 4.0f, z));
    const float slide = kVillageHeight * terrain::SmoothStep(kSlideFoot, kSlideTop, z);
    // Valley sides away from the road.
    const float sides =
        9.0f * terrain::SmoothStep(22.0f, 50.0f, across) +
        1.5f * terrain::Noise(x * 0.05f, z * 0.05f) * terrain::SmoothStep(20.0f, 30.0f, across);
    return bed * inRiver + slide + sides;
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.36f, 0.50f, 0.25f, 1.0f};
    const Color mud{0.42f, 0.33f, 0.22f, 1.0f};
    const Color road{0.55f, 0.50f, 0.42f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, road, 1.0f - terrain::SmoothStep(4.0f, 7.0f, std::fabs(p.x)));
    // The slide's mud and the river's banks.
    const float slideMud = terrain::SmoothStep(kSlideFoot - 10.0f, kSlideFoot, p.z) *
                           (1.0f - terrain::SmoothStep(kSlideTop, kSlideTop + 8.0f, p.z));
    const float bank = p.z > kRiverSouth - 8.0f && p.z < kRiverNorth + 8.0f ? 1.0f : 0.0f;
    c = Color::Lerp(c, mud, std::max(slideMud, bank) * (0.7f + 0.3f * n));
    c = Color::Lerp(c, Color(0.48f, 0.45f, 0.40f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
    return c;
}

void BuildValley(World& world) {
    terrain::FieldSpec spec;
    spec.name = "LandslideValley";
    spec.origin = {-60.0f, -4.0f, -340.0f};
    spec.size = {120.0f, 20.0f, 600.0f};
    spec.resolution = 201;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    terrain::WaterSpec water;
    water.name = "FloodWater";
    water.center = {0.0f, kWaterLevel, (kRiverSouth + kRiverNorth) * 0.5f};
    water.size = {120.0f, kRiverNorth - kRiverSouth + 6.0f};
    water.flow = {1.0f, 0.15f};
    GameObject* surface = terrain::BuildWater(world, water);
    surface->AddComponent<FloodWater>();

    // The deep water either side of the ford: a vehicle that sinks into it has fallen.
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* zone =
            terrain::TriggerVolume(world, side < 0 ? "DeepWaterWest" : "DeepWaterEast",
                                   {side * (kDeepFrom + 1.0f + 24.0f), kDeepBed + 0.9f,
                                    (kRiverSouth + kRiverNorth) * 0.5f},
                                   {48.0f, 1.6f, kRiverNorth - kRiverSouth});
        zone->AddComponent<VehicleDrop>();
    }
    // Posts marking the ford's edges.
    const Color post{0.95f, 0.45f, 0.1f, 1.0f};
    int n = 0;
    for (float z = kRiverSouth; z <= kRiverNorth; z += 6.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            terrain::SolidBox(world, "FordPost" + std::to_string(++n),
                              {side * (kFordHalfWidth + 1.5f), 0.2f, z}, {0.25f, 1.6f, 0.25f}, post,
                              0.0f);
        }
    }
    // The slide's debris beside the track, and the village on top.
    for (int i = 0; i < 8; ++i) {
        const float z = kSlideFoot + 10.0f + 10.0f * static_cast<float>(i);
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (11.0f + 3.0f * terrain::Noise(z, 2.0f));
        terrain::Rock(world, "SlideRock" + std::to_string(i + 1), {x, Height(x, z) - 0.3f, z},
                      {2.4f, 1.6f, 2.0f});
    }
    const Color wall{0.88f, 0.84f, 0.76f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const float x = (i < 2 ? -1.0f : 1.0f) * 22.0f;
        const float z = 205.0f + 16.0f * static_cast<float>(i % 2);
        terrain::SolidBox(world, "House" + std::to_string(i + 1),
                          {x, kVillageHeight + 2.5f + Height(x, z) - kVillageHeight, z},
                          {8.0f, 5.0f, 7.0f}, wall);
    }
    for (float z = -320.0f; z < 30.0f; z += 24.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * (16.0f + 4.0f * std::fabs(terrain::Noise(z * 0.1f, side)));
            terrain::Tree(world,
                          "RoadTree" + std::to_string(static_cast<int>(z)) + (side < 0 ? "W" : "E"),
                          {x, Height(x, z) - 0.2f, z}, 1.4f);
        }
    }
}

}  // namespace

void BuildScene16(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = {0.0f, 0.0f, -300.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.60f, 0.68f, 0.78f, 1.0f);
    spec.fogStart = 80.0f;
    MissionScene m = BuildMission(world, spec);
    BuildValley(world);

    // The truck the player drives (the chosen model; none when the stored index is out of
    // range, as the mission activates none) and its parked look.
    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    GameObject* truckTemp = BuildParkedTruckLook(world, chosen);

    // The excavator: parked on the near bank, the drivable one appears there at the switch.
    ExcavatorSpec xs;
    xs.ground = kExcavatorParked;
    ExcavatorRig excavator = BuildStationExcavator(world, m, xs);
    ExcavatorRig excavatorTemp = BuildParkedExcavator(world, xs);

    // The bulldozer: parked on the far bank.
    BulldozerRig dozer = BuildStationBulldozer(world, m, kBulldozerParked, 0.0f);
    BulldozerRig dozerTemp = BuildParkedBulldozer(world, kBulldozerParked, 0.0f);

    // "Trucks can't cross", on the way to the ford.
    GameObject* noTrucks = MessagePanel(world, "TrucksCantCrossMsg", m.hud.root, ui::anchor::kTop,
                                        {560, 50}, {0, -128}, kTrucksCantCross);
    terrain::TriggerVolume(world, "TrucksCantCrossTrigger", {0.0f, 2.0f, -45.0f},
                           {16.0f, 4.0f, 4.0f})
        ->AddComponent<DisplayMsg>()
        ->MsgShow = noTrucks;

    // The ford station: truck to excavator.
    GameObject* ford =
        terrain::TriggerVolume(world, "FordStation", {0.0f, 1.5f, 24.0f}, {14.0f, 4.0f, 14.0f});
    ford->tag = "ArrowTarget";
    BuildGoalArrow(world, "FordArrow", ford->transform(), {0.0f, 6.0f, 0.0f});
    auto* toExcavator = ford->AddComponent<RescueLevel2Destination>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn", kToExcavator);
    ui::OnClick(excavatorBtn, toExcavator, "SwitchtoExcavatorBtnClick");
    models::Pivot(world, "FordStop", nullptr, {0.0f, 0.0f, 36.0f});

    // The bulldozer station on the far bank: excavator to bulldozer.
    GameObject* bank =
        terrain::TriggerVolume(world, "BulldozerStation", {0.0f, 1.5f, 92.0f}, {10.0f, 4.0f, 8.0f});
    bank->tag = "ArrowTarget";
    BuildGoalArrow(world, "BankArrow", bank->transform(), {0.0f, 6.0f, 0.0f});
    bank->SetActive(false);
    auto* toDozer = bank->AddComponent<RescueLevel2ChangetoCatterpillar>();
    Button* dozerBtn = BuildConfirmButton(world, m.hud, "CatterpillarChangeBtn", kToBulldozer);
    ui::OnClick(dozerBtn, toDozer, "SwitchtoCatterPillarBtnClick");
    models::Pivot(world, "FordEntry", nullptr, {0.0f, 0.0f, kRiverSouth + 2.0f});
    models::Pivot(world, "FordExit", nullptr, {0.0f, 0.0f, kRiverNorth + 6.0f});
    models::Pivot(world, "SlideFoot", nullptr, {0.0f, 0.0f, kSlideFoot});

    // The village yard: bay south (drive in), bay north (farther, tight).
    GameObject* yard = world.CreateGameObject("VillageYard");
    yard->tag = "ArrowTarget";
    yard->transform()->SetPosition({0.0f, kVillageHeight, 207.0f});
    BuildGoalArrow(world, "YardArrow", yard->transform(), {0.0f, 7.0f, 0.0f});
    const Vector3 southBay{6.0f, kVillageHeight, 200.0f};
    const Vector3 northBay{-6.0f, kVillageHeight, 214.0f};
    Button* drop = BuildConfirmButton(world, m.hud, "SandDropBtn", kPark);
    auto* south = BuildYardBay(world, yard, "SouthBay", southBay, {8.0f, 0, 8.0f},
                               {0.2f, 0.95f, 0.35f, 0.45f})
                      ->AddComponent<Level4Clear>();
    south->SandDropBtn = drop->gameObject();
    ui::OnClick(drop, south, "LevelClearBtnClick");
    Button* park = BuildConfirmButton(world, m.hud, "ParkBtn", kPark);
    auto* north = BuildYardBay(world, yard, "NorthBay", northBay, {5.5f, 0, 7.0f},
                               {0.95f, 0.75f, 0.2f, 0.45f})
                      ->AddComponent<Level13Clear>();
    north->ParkBtn = park->gameObject();
    ui::OnClick(park, north, "LevelClearBtnClick");
    models::Pivot(world, "SouthBayPoint", nullptr, southBay);
    models::Pivot(world, "NorthBayPoint", nullptr, northBay);
    yard->SetActive(false);

    // The stations' wiring.
    GameObject* wade = MessagePanel(world, "WadeMsg", m.hud.root, ui::anchor::kTop, {820, 50},
                                    {0, -128}, kWadeAcross);
    // What the bulldozer station shows: the blade's controls and the message.
    GameObject* dozerHud = ui::Stretched(world, "BulldozerHud", m.hudCanvas);
    BladeControls blade = BuildBladeControls(world, dozerHud, dozer);
    HintPlaceholders(world, blade, dozer);
    GameObject* climb = MessagePanel(world, "SlideMsg", dozerHud, ui::anchor::kTop, {720, 50},
                                     {0, -128}, kUpTheSlide);
    climb->SetActive(true);
    dozerHud->SetActive(false);
    WireExcavatorStation(
        *toExcavator, m,
        {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].truck : nullptr,
         .TruckTemp = truckTemp,
         .ExacuvatorControl = excavator.drive,
         .ExacuvatorTemp = excavatorTemp.drive,
         .ExcuvatorDestinationCollider = bank,
         .DisplayMsg = wade});

    WireBulldozerStation(*toDozer, m,
                         {.CatterpillarChangeBtn = dozerBtn->gameObject(),
                          .ExacuvatorControl = excavator.drive,
                          .ExacuvatorTemp = excavatorTemp.drive,
                          .CatterpillarControl = dozer.body,
                          .CatterpillarTemp = dozerTemp.body,
                          .DestinationPoint = yard,
                          .DisplayMsg = dozerHud});
    // Each message goes a while after it shows.
    for (GameObject* msg : {noTrucks, wade, climb})
        msg->AddComponent<DestroyObject>();
}

}  // namespace kestrel::scenes
