// Build index 4, level 3: a family is trapped by the flood. The rescue team's truck has brought
// the excavator to the water's edge; two seconds after the start the player is in the excavator
// (`RescueLevel2Destination` switches by itself here), which wades 80 m along the drowned farm
// track to the far bank, where a fallen tree lies across the way. Lowering the bucket onto it
// (stick and bucket sliders beside the driving controls; the boom stays raised) clears it
// (`MyPlayerController`), which opens the bulldozer station behind it; the bulldozer wades 55 m
// on to the family's house, fetches the mother and her boy (`RescueFamily`, `FamilyAnim`,
// `PickingController`) and takes them 60 m up the hill to the relief camp
// (`RescueLevel2LevelClear`), where the completion dialogue opens at once.
//
// Layout along +z: dry ground (0) south of z = −8, where the truck and the parked excavator
// stand; the flood from there to the far bank at z = 60 (the track |x| < 6 shallow, bed −0.6;
// deep, −3, beyond |x| > 13, where a vehicle falls, `VehicleDrop`; water at −0.1); the bank
// (+0.3) from z = 64 with the fallen tree at z = 63 and the bulldozer parked at z = 78; the
// track under shallow water again from z = 96, the family's house on its mound at z = 128 west
// of it; the hill rising 4.5 m from z = 146 to z = 176, the camp on top at z = 188.
//
// Time allowance 300 s (an expert: the 2 s start, 80 m at 3.5 m/s, the arm 5 s, 115 m at 3 m/s,
// four buttons and the family's run, about 85 s).
//
// Markers for drivers and tests: "TreeApproach" (where the excavator stops before the tree),
// "DozerStop" (in the bulldozer station), "HouseApproach", "CampPoint".

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/FamilyAnim.h"
#include "game/levels/FloodWater.h"
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/RescueLevel2LevelClear.h"
#include "game/levels/VehicleDrop.h"
#include "game/levels/tutr.h"
#include "game/localization/LanguageLabel.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/ExcuvatorHand1.h"
#include "game/mechanics/ExcuvatorHand2.h"
#include "game/mechanics/ExcuvatorHand3.h"
#include "game/mechanics/MyPlayerController.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/family.h"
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
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 300.0f;

// The scene's own truck: the rescue team's, whatever the player drives elsewhere.
constexpr int kTeamTruck = 1;

constexpr float kFloodSouth = -8.0f;
constexpr float kBankFoot = 60.0f;
constexpr float kBankTop = 64.0f;
constexpr float kSecondFlood = 96.0f;
constexpr float kHillFoot = 146.0f;
constexpr float kHillTop = 176.0f;
constexpr float kHillHeight = 4.5f;
constexpr float kTrackHalfWidth = 6.0f;
constexpr float kDeepFrom = 13.0f;
constexpr float kTrackBed = -0.6f;
constexpr float kDeepBed = -3.0f;
constexpr float kBankHeight = 0.3f;
constexpr float kWaterLevel = -0.1f;
constexpr float kTreeZ = 63.0f;

const Vector3 kTruckStart{0.0f, 0.0f, -26.0f};
const Vector3 kExcavatorParked{6.0f, 0.0f, -20.0f};
const Vector3 kBulldozerParked{7.0f, kBankHeight, 80.0f};
const Vector3 kHouse{-22.0f, kBankHeight, 128.0f};
const Vector3 kRescuePose{-4.5f, kBankHeight, 128.0f};
const Vector3 kCamp{0.0f, kHillHeight, 188.0f};

// clang-format off
constexpr LabelTexts kObjective{
    "Fetch the trapped family and bring them to the camp",
    "接回被困的一家人，送到营地",
    "Hol die eingeschlossene Familie und bring sie ins Lager",
    "Rescata a la familia atrapada y llévala al campamento",
    "Allez chercher la famille bloquée et amenez-la au camp",
    "फँसे परिवार को लाकर शिविर तक पहुँचाएँ",
    "取り残された家族を迎えに行き、キャンプへ運ぼう"};
constexpr LabelTexts kFailReason{
    "Time is up: the family is still trapped by the flood.",
    "时间到了：这家人仍被洪水围困。",
    "Die Zeit ist um: Die Familie sitzt noch im Hochwasser fest.",
    "Se acabó el tiempo: la familia sigue atrapada por la inundación.",
    "Temps écoulé : la famille est toujours bloquée par la crue.",
    "समय समाप्त: परिवार अब भी बाढ़ में फँसा है।",
    "時間切れ：家族はまだ洪水に取り残されています。"};
constexpr LabelTexts kDescription{
    "A family is trapped by the flood: wade in with the excavator, clear the tree, fetch them by bulldozer.",
    "一家人被洪水围困：开挖掘机涉水进去，清除倒下的树，再用推土机把他们接回来。",
    "Eine Familie sitzt im Hochwasser fest: wate mit dem Bagger hinein, räum den Baum weg, hol sie mit der Planierraupe.",
    "Una familia está atrapada por la inundación: entra con la excavadora, retira el árbol y recógela con el bulldozer.",
    "Une famille est bloquée par la crue : entrez dans l'eau en pelleteuse, dégagez l'arbre, allez la chercher en bulldozer.",
    "एक परिवार बाढ़ में फँसा है: खुदाई मशीन से पानी में उतरें, पेड़ हटाएँ, बुलडोज़र से उन्हें लाएँ।",
    "家族が洪水に取り残された：ショベルで水の中を進み、倒木をどけて、ブルドーザーで迎えに行こう。"};
constexpr LabelTexts kWadeMsg{
    "Wade along the track to the fallen tree: the water beside the posts is deep",
    "沿着道路涉水到倒下的树那里：标杆外侧水很深",
    "Wate auf dem Weg zum umgestürzten Baum: neben den Pfosten ist es tief",
    "Avanza por el camino hasta el árbol caído: fuera de los postes es profundo",
    "Avancez sur le chemin jusqu'à l'arbre tombé : au-delà des piquets, c'est profond",
    "रास्ते पर चलते हुए गिरे पेड़ तक जाएँ: खंभों के बाहर पानी गहरा है",
    "道に沿って倒木まで進もう：杭の外側は深い"};
constexpr LabelTexts kTreeMsg{
    "Lower the bucket onto the tree with the Stick and Bucket sliders",
    "用小臂和铲斗滑块把铲斗放到树上",
    "Senke die Schaufel mit den Reglern Stiel und Schaufel auf den Baum",
    "Baja el cazo sobre el árbol con los deslizadores Balancín y Cazo",
    "Abaissez le godet sur l'arbre avec les curseurs Bras et Godet",
    "स्टिक और बकेट स्लाइडर से बकेट को पेड़ पर उतारें",
    "アームとバケットのスライダーでバケットを倒木に下ろそう"};
constexpr LabelTexts kBucketSlider{
    "Bucket", "铲斗", "Schaufel", "Cazo", "Godet", "बकेट", "バケット"};
constexpr LabelTexts kToBulldozer{
    "Bulldozer", "推土机", "Planierraupe", "Bulldozer", "Bulldozer", "बुलडोज़र", "ブルドーザー"};
constexpr LabelTexts kToHouseMsg{
    "Drive the bulldozer to the family's house",
    "开推土机去这家人的房子",
    "Fahre mit der Planierraupe zum Haus der Familie",
    "Lleva el bulldozer a la casa de la familia",
    "Conduisez le bulldozer jusqu'à la maison de la famille",
    "बुलडोज़र को परिवार के घर तक ले जाएँ",
    "ブルドーザーで家族の家へ向かおう"};
constexpr LabelTexts kRescue{
    "Rescue", "营救", "Retten", "Rescatar", "Secourir", "बचाएँ", "救助"};
constexpr LabelTexts kOk{
    "OK", "好", "OK", "OK", "OK", "ठीक है", "OK"};
constexpr LabelTexts kPark{
    "Drop them off", "送他们下车", "Absetzen", "Dejarlos aquí", "Les déposer", "उन्हें उतारें",
    "ここで降ろす"};
// clang-format on

float Height(float x, float z) {
    const float across = std::fabs(x);
    const float bed =
        Mathf::Lerp(kTrackBed, kDeepBed, terrain::SmoothStep(kTrackHalfWidth, kDeepFrom, across));
    // The two flooded stretches: the long one the excavator wades, the shorter one before the
    // house.
    const float firstFlood = terrain::SmoothStep(kFloodSouth - 6.0f, kFloodSouth, z) *
                             (1.0f - terrain::SmoothStep(kBankFoot, kBankTop, z));
    const float bank = terrain::SmoothStep(kBankFoot, kBankTop, z) *
                       (1.0f - terrain::SmoothStep(kSecondFlood - 4.0f, kSecondFlood, z));
    // The second stretch is shallower on the track: a bulldozer wades it.
    const float secondBed = Mathf::Lerp(-0.35f, kDeepBed, terrain::SmoothStep(7.0f, 14.0f, across));
    const float secondFlood = terrain::SmoothStep(kSecondFlood - 4.0f, kSecondFlood, z) *
                              (1.0f - terrain::SmoothStep(kHillFoot - 6.0f, kHillFoot, z));
    // The family's mound, west of the track, reaching onto it.
    const float mound =
        1.0f -
        terrain::SmoothStep(14.0f, 20.0f, Vector2::Distance({x, z}, {kHouse.x + 4.0f, kHouse.z}));
    const float hill = kHillHeight * terrain::SmoothStep(kHillFoot, kHillTop, z);
    const float sides =
        7.0f * terrain::SmoothStep(42.0f, 70.0f, across) +
        1.2f * terrain::Noise(x * 0.05f, z * 0.05f) * terrain::SmoothStep(30.0f, 45.0f, across);
    float h = bed * firstFlood + kBankHeight * bank + secondBed * secondFlood;
    h = Mathf::Lerp(h, kBankHeight,
                    mound * (1.0f - terrain::SmoothStep(kHillFoot - 6.0f, kHillFoot, z)));
    return h + hill + sides;
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.34f, 0.50f, 0.24f, 1.0f};
    const Color mud{0.40f, 0.32f, 0.22f, 1.0f};
    const Color track{0.55f, 0.48f, 0.38f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, track, 1.0f - terrain::SmoothStep(4.0f, 6.5f, std::fabs(p.x)));
    // Mud wherever the flood has been.
    const float wet = 1.0f - terrain::SmoothStep(-0.1f, 0.6f, p.y);
    c = Color::Lerp(c, mud, wet * (0.7f + 0.3f * n));
    c = Color::Lerp(c, Color(0.48f, 0.45f, 0.40f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
    return c;
}

void BuildFloodPlain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "FamilyFloodPlain";
    spec.origin = {-90.0f, -4.0f, -60.0f};
    spec.size = {180.0f, 20.0f, 290.0f};
    spec.resolution = 181;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // One sheet of flood water over both stretches and the fields round the house.
    terrain::WaterSpec water;
    water.name = "FloodWater";
    water.center = {0.0f, kWaterLevel, (kFloodSouth + kHillFoot) * 0.5f};
    water.size = {180.0f, kHillFoot - kFloodSouth + 4.0f};
    water.flow = {0.8f, 0.3f};
    GameObject* surface = terrain::BuildWater(world, water);
    surface->AddComponent<FloodWater>();

    // The deep water either side of the track: a vehicle that sinks into it has fallen.
    for (const float side : {-1.0f, 1.0f}) {
        for (const auto& [name, south, north] :
             {std::tuple{"First", kFloodSouth, kBankFoot}, {"Second", kSecondFlood, kHillFoot}}) {
            GameObject* zone = terrain::TriggerVolume(
                world, std::string("DeepWater") + name + (side < 0 ? "West" : "East"),
                {side * (kDeepFrom + 2.0f + 30.0f), kDeepBed + 0.9f, (south + north) * 0.5f},
                {60.0f, 1.6f, north - south});
            zone->AddComponent<VehicleDrop>();
        }
    }
    // Posts along the track's edges through the first stretch.
    int n = 0;
    for (float z = kFloodSouth + 4.0f; z <= kBankFoot; z += 8.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            terrain::SolidBox(world, "TrackPost" + std::to_string(++n),
                              {side * (kTrackHalfWidth + 1.5f), 0.2f, z}, {0.25f, 1.6f, 0.25f},
                              {0.95f, 0.45f, 0.1f, 1.0f});
        }
    }
    // Drowned trees and fences out in the fields, the camp's tents on the hill.
    for (int i = 0; i < 14; ++i) {
        const float z = -4.0f + 20.0f * static_cast<float>(i);
        const float x =
            (i % 2 == 0 ? -1.0f : 1.0f) * (24.0f + 8.0f * std::fabs(terrain::Noise(z, 3.0f)));
        if (std::fabs(z - kHouse.z) < 16.0f && x < 0.0f)
            continue;
        terrain::Tree(world, "FloodTree" + std::to_string(i + 1), {x, Height(x, z) - 0.2f, z},
                      1.3f);
    }
    const Color canvas{0.92f, 0.90f, 0.84f, 1.0f};
    const Color relief{0.85f, 0.20f, 0.18f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const float x = (i < 2 ? -1.0f : 1.0f) * 14.0f;
        const float z = kCamp.z - 4.0f + 10.0f * static_cast<float>(i % 2);
        terrain::SolidBox(world, "CampTent" + std::to_string(i + 1), {x, kHillHeight + 1.2f, z},
                          {5.0f, 2.4f, 6.0f}, i == 0 ? relief : canvas);
    }
}

// The fallen tree across the track on the far bank: its trunk, and the tangle of broken
// branches in front of it that the excavator cannot pass (the bucket reaches over them onto the
// trunk); its crown in the water beside the track. Returns the tree (what the bucket clears).
GameObject* BuildFallenTree(World& world) {
    GameObject* tree = world.CreateGameObject("FallenTree");
    tree->transform()->SetPosition({0.0f, kBankHeight, kTreeZ});
    Material* bark = models::SharedMaterial("fallen_tree_bark", {0.36f, 0.25f, 0.16f, 1.0f});
    Material* leaves = models::SharedMaterial("fallen_tree_leaves", {0.24f, 0.42f, 0.18f, 1.0f});
    GameObject* trunk = models::Part(world, "Trunk", tree->transform(), models::UnitCylinder(),
                                     {1.0f, 0.5f, 0.0f}, {1.0f, 15.0f, 1.0f}, bark, {0, 0, 90.0f});
    (void)trunk;
    auto* solid = tree->AddComponent<BoxCollider>();
    solid->center = {1.0f, 0.4f, -2.1f};
    solid->size = {15.0f, 2.0f, 4.6f};
    for (int i = 0; i < 5; ++i) {
        const float x = 8.5f + 1.1f * static_cast<float>(i);
        models::Part(world, "Crown", tree->transform(), models::UnitSphere(),
                     {x, 0.9f + 0.3f * static_cast<float>(i % 2), (i % 2 == 0 ? 0.8f : -0.9f)},
                     {3.2f, 2.2f, 3.0f}, leaves);
        models::Box(world, "Branch", tree->transform(), {x - 1.0f, 0.9f, 0.0f}, {0.2f, 0.2f, 2.6f},
                    bark, {0, 25.0f * static_cast<float>(i - 2), 0});
    }
    // The broken branches lying in front of the trunk, low enough to see the trunk over them.
    for (int i = 0; i < 9; ++i) {
        const float x = -6.0f + 1.5f * static_cast<float>(i);
        const float z = -1.2f - 2.6f * std::fabs(terrain::Noise(x, 1.7f));
        models::Box(world, "Brushwood", tree->transform(), {x, 0.35f, z - 0.6f},
                    {0.16f, 0.16f, 3.4f}, bark,
                    {8.0f, 35.0f * terrain::Noise(x * 0.7f, 4.0f), 0.0f});
        if (i % 2 == 0) {
            models::Part(world, "Twigs", tree->transform(), models::UnitSphere(), {x, 0.45f, z},
                         {1.5f, 0.8f, 1.3f}, leaves);
        }
    }
    models::Part(world, "RootPlate", tree->transform(), models::UnitCylinder(), {-7.0f, 1.0f, 0.0f},
                 {2.6f, 0.5f, 2.6f},
                 models::SharedMaterial("fallen_tree_roots", {0.30f, 0.24f, 0.18f, 1.0f}),
                 {0, 0, 90.0f});
    return tree;
}

}  // namespace

void BuildScene04(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = kTruckStart;
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.58f, 0.64f, 0.72f, 1.0f);
    spec.fogStart = 80.0f;
    MissionScene m = BuildMission(world, spec);
    BuildFloodPlain(world);

    // The rescue team's truck, which brought the excavator, and its parked look.
    const TruckRig& team = m.trucks[kTeamTruck];
    team.root->SetActive(true);
    GameObject* truckTemp = BuildParkedTruckLook(world, kTeamTruck);

    // The excavator: parked beside the truck; the drivable one appears there at the switch.
    ExcavatorSpec xs;
    xs.ground = kExcavatorParked;
    ExcavatorRig excavator = BuildStationExcavator(world, m, xs);
    ExcavatorRig excavatorTemp = BuildParkedExcavator(world, xs);

    // The arm is worked while driving: the boom's lever does nothing here and is not shown;
    // the stick and bucket sliders turn the drive copy's own joints.
    ExcavatorRig arm;
    arm.boomLever = excavator.driveBoom->gameObject()->AddComponent<ExcuvatorHand1>();
    arm.stickSlider = excavator.driveStick->gameObject()->AddComponent<ExcuvatorHand2>();
    arm.bucketSlider = excavator.driveBucket->gameObject()->AddComponent<ExcuvatorHand3>();
    GameObject* remover = world.CreateGameObject("TerrainRemover", excavator.driveBucket);
    remover->tag = "TerrainRemover";
    remover->transform()->SetLocalPosition({0.0f, -0.4f, 0.45f});
    auto* removerBox = remover->AddComponent<BoxCollider>();
    removerBox->isTrigger = true;
    removerBox->size = {1.3f, 0.9f, 1.0f};

    GameObject* excavatorHud = ui::Stretched(world, "ExcavatorHud", m.hudCanvas);
    HudParts armHud = m.hud;
    armHud.root = excavatorHud;
    ArmSliders sliders = BuildArmSliders(world, armHud, {&arm});
    // On the left above the steering, clear of the view ahead and the confirm buttons.
    for (auto [slider, y] :
         {std::pair{sliders.stickSlider, 450.0f}, {sliders.bucketSlider, 370.0f}}) {
        auto* rect = slider->GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = ui::anchor::kBottomLeft;
        rect->anchoredPosition = {210.0f, y};
    }
    if (Transform* label = sliders.bucketSlider->transform()->Find("Label")) {
        if (auto* text = label->gameObject()->GetComponent<Text>()) {
            MenuStrings::Fill(*label->gameObject()->GetComponent<LanguageLabel>(), kBucketSlider);
            text->text = std::string(kBucketSlider.english);
        }
    }
    // The sliders start where the joints stand (the scene keeps them: no set-up here).
    sliders.stickSlider->SetValue(0.6f);
    sliders.bucketSlider->SetValue(0.6f);
    arm.stickSlider->UpDownValue2 = xs.stickAngle;
    arm.bucketSlider->UpDownValue2 = xs.bucketAngle;
    sliders.GearButton2->SetActive(true);
    sliders.GearButton3->SetActive(true);
    // What the sliders are for, over them while the excavator is driven.
    GameObject* armHint = MessagePanel(world, "ArmHint", excavatorHud, ui::anchor::kBottomLeft,
                                       {380, 84}, {210.0f, 538.0f}, kTreeMsg);
    armHint->SetActive(true);
    GameObject* wade = MessagePanel(world, "WadeMsg", excavatorHud, ui::anchor::kTop, {900, 50},
                                    {0, -128}, kWadeMsg);
    wade->SetActive(true);
    wade->AddComponent<DestroyObject>();
    excavatorHud->SetActive(false);

    // The bulldozer, parked on the bank behind the tree, and its parked look.
    BulldozerRig dozer = BuildStationBulldozer(world, m, kBulldozerParked, 0.0f);
    BulldozerRig dozerTemp = BuildParkedBulldozer(world, kBulldozerParked, 0.0f);

    // The start: the truck's station, which switches to the excavator by itself.
    GameObject* start =
        terrain::TriggerVolume(world, "TruckStation", {0.0f, 1.5f, -34.0f}, {8.0f, 4.0f, 18.0f});
    auto* toExcavator = start->AddComponent<RescueLevel2Destination>();
    Button* excavatorBtn = BuildConfirmButton(
        world, m.hud, "ExcavatorChangeBtn",
        {"Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"});
    ui::OnClick(excavatorBtn, toExcavator, "SwitchtoExcavatorBtnClick");

    // The fallen tree and the volume the bucket must reach (low over the trunk: the raised
    // bucket passes over it), which goes with the tree.
    GameObject* tree = BuildFallenTree(world);
    GameObject* treeZone =
        terrain::TriggerVolume(world, "TreeZone", {0.0f, kBankHeight + 0.8f, kTreeZ - 0.2f},
                               {13.0f, 1.6f, 5.5f}, tree->transform());
    treeZone->tag = "ArrowTarget";
    BuildGoalArrow(world, "TreeArrow", treeZone->transform(), {0.0f, 5.0f, -1.5f});
    treeZone->AddComponent<MyPlayerController>()->removeAbleObj = tree;
    treeZone->SetActive(false);
    models::Pivot(world, "TreeApproach", nullptr, {0.0f, 0.0f, kTreeZ - 6.6f});

    // The bulldozer station behind the tree, open once the tree is gone.
    GameObject* bank = terrain::TriggerVolume(
        world, "BulldozerStation", {0.0f, kBankHeight + 1.5f, 76.0f}, {10.0f, 4.0f, 8.0f});
    bank->tag = "ArrowTarget";
    BuildGoalArrow(world, "BankArrow", bank->transform(), {0.0f, 6.0f, 0.0f});
    auto* toDozer = bank->AddComponent<RescueLevel2ChangetoCatterpillar>();
    Button* dozerBtn = BuildConfirmButton(world, m.hud, "CatterpillarChangeBtn", kToBulldozer);
    ui::OnClick(dozerBtn, toDozer, "SwitchtoCatterPillarBtnClick");
    bank->SetActive(false);
    models::Pivot(world, "DozerStop", nullptr, {0.0f, 0.0f, 76.0f});
    GameObject* links = world.CreateGameObject("StepLinks");
    auto* afterTree = links->AddComponent<ShowWhileActive>();
    afterTree->source = tree;
    afterTree->shown = bank;
    afterTree->whileInactive = true;
    // The excavator's controls go with it.
    auto* excavatorControls = links->AddComponent<ShowWhileActive>();
    excavatorControls->source = excavator.drive;
    excavatorControls->shown = excavatorHud;

    // The relief camp on the hill: the final goal, shown by the family's OK.
    GameObject* camp = terrain::TriggerVolume(world, "CampGoal", kCamp + Vector3(0.0f, 2.0f, 0.0f),
                                              {9.0f, 4.0f, 9.0f});
    camp->tag = "ArrowTarget";
    BuildGoalArrow(world, "CampArrow", camp->transform(), {0.0f, 6.0f, 0.0f});
    BuildGoalFlag(world, camp->transform(), {5.5f, -2.0f, 0.0f});
    terrain::CornerPosts(world, camp->transform(), {9.0f, 4.0f, 9.0f});
    auto* clear = camp->AddComponent<RescueLevel2LevelClear>();
    Button* park = BuildConfirmButton(world, m.hud, "LevelClearBtn", kPark);
    ui::OnClick(park, clear, "LevelClearBtnClick");
    clear->LevelClearBtn = park->gameObject();
    clear->CatterpillarControl = dozer.body;
    clear->CatterpillarTemp = dozerTemp.body;
    camp->SetActive(false);
    models::Pivot(world, "CampPoint", nullptr, kCamp);

    // The family at their house, fetched by the bulldozer.
    FamilyKitSpec family;
    family.house = kHouse;
    family.houseYaw = 90.0f;
    // The bulldozer is held where its front enters: just at the rescue pose.
    family.station = kRescuePose + Vector3(0.0f, 0.0f, 3.0f);
    family.stationSize = {9.0f, 4.0f, 6.0f};
    family.rescuePose = kRescuePose;
    family.rescueYaw = 0.0f;
    family.rescueLabel = kRescue;
    family.okLabel = kOk;
    FamilyKit kit = BuildFamilyKit(world, m, dozer, family, camp);
    models::Pivot(world, "HouseApproach", nullptr, kRescuePose + Vector3(0.0f, 0.0f, -5.0f));

    // What the bulldozer station shows: the way to the house (arrows from the bulldozer, gone
    // once it sets off, `tutr`), the family's station, the blade controls and the message.
    GameObject* rescueWay = world.CreateGameObject("RescueWay");
    GameObject* wayArrows =
        models::Pivot(world, "DozerWayArrows", rescueWay->transform(), Vector3::zero());
    for (int i = 0; i < 3; ++i) {
        terrain::GuidanceArrow(
            world, "DozerWayArrow" + std::to_string(i + 1),
            {kBulldozerParked.x - 2.5f * static_cast<float>(i), kBankHeight + 0.05f,
             kBulldozerParked.z + 5.0f + 3.5f * static_cast<float>(i)},
            -25.0f, 0.0f, 2.6f, 0.12f)
            ->transform()
            ->SetParent(wayArrows->transform());
    }
    GameObject* hint = terrain::TriggerVolume(world, "DozerHint", {0.0f, kBankHeight + 2.0f, 92.0f},
                                              {16.0f, 4.0f, 3.0f}, rescueWay->transform());
    auto* tut = hint->AddComponent<tutr>();
    tut->arrows = wayArrows;
    kit.station->transform()->SetParent(rescueWay->transform());
    kit.station->SetActive(true);
    rescueWay->SetActive(false);

    GameObject* dozerHud = ui::Stretched(world, "BulldozerHud", m.hudCanvas);
    BladeControls blade = BuildBladeControls(world, dozerHud, dozer);
    HintPlaceholders(world, blade, dozer);
    GameObject* toHouse = MessagePanel(world, "ToHouseMsg", dozerHud, ui::anchor::kTop, {720, 50},
                                       {0, -128}, kToHouseMsg);
    toHouse->SetActive(true);
    toHouse->AddComponent<DestroyObject>();
    dozerHud->SetActive(false);

    // The stations' wiring.
    WireExcavatorStation(*toExcavator, m,
                         {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
                          .TruckControl = team.truck,
                          .TruckTemp = truckTemp,
                          .ExacuvatorControl = excavator.drive,
                          .ExacuvatorTemp = excavatorTemp.drive,
                          .ExcuvatorDestinationCollider = treeZone,
                          .DisplayMsg = excavatorHud});
    // No excavator control: the excavator is adopted as it drives in.
    WireBulldozerStation(*toDozer, m,
                         {.CatterpillarChangeBtn = dozerBtn->gameObject(),
                          .ExacuvatorTemp = excavatorTemp.drive,
                          .CatterpillarControl = dozer.body,
                          .CatterpillarTemp = dozerTemp.body,
                          .DestinationPoint = rescueWay,
                          .DisplayMsg = dozerHud});
}

}  // namespace kestrel::scenes
