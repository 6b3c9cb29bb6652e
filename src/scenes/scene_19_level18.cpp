// Build index 19, level 18: a delivery of bricks through the city centre's traffic to the new
// tower's site.
//
// The centre is a grid of 5 × 5 blocks (60 m, 14 m two-lane roads). The truck starts at the
// south edge on the road between the first and second block columns, drives north four
// blocks, turns right and drives east three and a half blocks to the tower site, a fenced
// work site in block (4, 3) with its gate on that road. Inside the gate the site is a two-bay
// yard: bay A, tight by the west fence, is reversed into (`Level14Clear`, "ParkBtn"); bay B,
// farther in, is driven into (`Level17Clear`, "LevelCompleteBtn"). Either ends the mission.
// Crossing the gate shows the bays' message (`DisplayMsg`).
//
// Traffic: 30 cars on the loops of the blocks on the route's left (the first column's four
// blocks along the north-bound stretch, the top row's four along the east-bound one). Loops
// keep to the lane next to their block, so on the route they are all oncoming; no loop runs
// round the site or the blocks on the route's right, and none crosses the route.
//
// Time allowance: 400 s (about 560 m at 6 m/s in traffic, the gate and a bay: E ≈ 114 s).
//
// An overpass carries the east-bound lane over the junction of roads 3 and 4 (no loop passes
// under it); "OverpassZone" on its deck is where the camera's far plane is widened.
//
// Markers for drivers and tests: "RouteTurn" before the right turn, "RouteCorner" halfway round it,
// "RouteLane" in the east-bound lane after the turn, "RouteEast" on the overpass, "GateTurn" where
// the swing into the gate starts, "GateIn" inside it, "BayAPoint" / "BayBPoint" where the truck
// stands with its trailer in bay A / bay B.

#include <cmath>
#include <string>
#include <vector>

#include "game/cameras/CameraFarIncrease.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowDirectionScrolling.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/Level14Clear.h"
#include "game/levels/Level17Clear.h"
#include "game/mechanics/ArrowScrollingTexturesCurve.h"
#include "game/mechanics/ColorChanger.h"
#include "scenes/builders/city.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/traffic.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 400.0f;

// clang-format off
constexpr LabelTexts kObjective{
    "Deliver the bricks to the tower site",
    "把砖块送到大楼工地",
    "Liefere die Ziegel zur Turmbaustelle",
    "Lleva los ladrillos a la obra de la torre",
    "Livrez les briques au chantier de la tour",
    "ईंटें टावर की साइट तक पहुँचाएँ",
    "レンガをタワーの建設現場へ届けよう"};
constexpr LabelTexts kDescription{
    "Deliver a load of bricks through the busy city centre to the new tower's site.",
    "穿过繁忙的市中心，把一车砖块送到新大楼的工地。",
    "Bring eine Ladung Ziegel durch die belebte Innenstadt zur Baustelle des neuen Turms.",
    "Lleva una carga de ladrillos por el concurrido centro de la ciudad hasta la obra de la nueva torre.",
    "Livrez un chargement de briques à travers le centre-ville animé jusqu'au chantier de la nouvelle tour.",
    "व्यस्त शहर के बीच से ईंटों का एक भार नए टावर की साइट तक पहुँचाएँ।",
    "にぎやかな市街地を抜けて、レンガを新しいタワーの建設現場へ届けよう。"};
constexpr LabelTexts kFailReason{
    "Time is up: the site closed before the bricks arrived.",
    "时间到了：砖块送到之前工地已经关门。",
    "Die Zeit ist um: Die Baustelle hat vor den Ziegeln geschlossen.",
    "Se acabó el tiempo: la obra cerró antes de que llegaran los ladrillos.",
    "Temps écoulé : le chantier a fermé avant l'arrivée des briques.",
    "समय समाप्त: ईंटें पहुँचने से पहले साइट बंद हो गई।",
    "時間切れ：レンガが届く前に現場が閉まりました。"};
constexpr LabelTexts kGateMessage{
    "Park the trailer in bay A (reverse in) or bay B",
    "把拖车停进 A 车位（倒车入库）或 B 车位",
    "Parke den Anhänger in Bucht A (rückwärts) oder Bucht B",
    "Aparca el remolque en la plaza A (marcha atrás) o en la B",
    "Garez la remorque dans la place A (en marche arrière) ou la B",
    "ट्रेलर को बे A (पीछे से) या बे B में पार्क करें",
    "トレーラーをA区画（バックで）かB区画に停めよう"};
constexpr LabelTexts kPark{
    "Park Trailer", "停放拖车", "Anhänger parken", "Aparcar remolque", "Garer la remorque",
    "ट्रेलर पार्क करें", "トレーラーを駐車"};
// clang-format on

/// The city of this mission: the default grid.
const city::Layout& Layout() {
    static const city::Layout layout;
    return layout;
}

constexpr int kSiteI = 4, kSiteJ = 3;
constexpr float kGateWidth = 24.0f;
constexpr float kOverpassHalfLength = 30.0f;
constexpr float kOverpassHeight = 4.5f;

float SiteMidX() {
    return (Layout().West(kSiteI) + Layout().East(kSiteI)) * 0.5f;
}

// The right-hand lanes of the route: north-bound on road 1, east-bound on road 4.
float NorthLaneX() {
    return Layout().RoadX(1) + Layout().laneOffset;
}
float EastLaneZ() {
    return Layout().RoadZ(4) - Layout().laneOffset;
}

// Bay centres (ground) and sizes.
Vector3 BayACentre() {
    return {Layout().West(kSiteI) + 9.0f, 0.0f, Layout().North(kSiteJ) - 16.0f};
}
const Vector3 kBayASize{5.0f, 4.0f, 11.0f};
Vector3 BayBCentre() {
    return {SiteMidX(), 0.0f, Layout().South(kSiteJ) + 20.0f};
}
const Vector3 kBayBSize{9.0f, 4.0f, 16.0f};

/// Returns the trigger on the overpass's deck.
GameObject* BuildCity(World& world) {
    const city::Layout& l = Layout();
    city::BuildStreets(world, l);
    for (int i = 0; i < l.blocksX; ++i) {
        for (int j = 0; j < l.blocksZ; ++j) {
            if (i == kSiteI && j == kSiteJ)
                continue;
            city::BuildBlock(world, l, i, j);
        }
    }
    city::BuildWorkSite(world, l, kSiteI, kSiteJ, kGateWidth);
    // The overpass: the whole east-bound lane, up to the centre line.
    const float x = l.RoadX(3), z = EastLaneZ();
    city::BuildBridge(world, "Overpass", {x - kOverpassHalfLength, 0.0f, z},
                      {x + kOverpassHalfLength, 0.0f, z}, l.road * 0.5f, kOverpassHeight, 18.0f);
    return terrain::TriggerVolume(world, "OverpassZone", {x, kOverpassHeight + 2.0f, z},
                                  {20.0f, 4.0f, l.road * 0.5f});
}

void BuildTraffic(World& world) {
    const city::Layout& l = Layout();
    struct Loop {
        int i, j, cars;
    };
    // Left of the route: column 0 beside the north-bound stretch, row 4 beside the east-bound.
    const Loop loops[] = {{0, 0, 4}, {0, 1, 4}, {0, 2, 4}, {0, 3, 4},
                          {1, 4, 4}, {2, 4, 4}, {3, 4, 3}, {4, 4, 3}};
    // Painted with the shared template, so each car's colour changer gives it a colour of its
    // own.
    traffic::CarTuning tuning;
    tuning.templatePaint = true;
    int seed = 0;
    for (const Loop& loop : loops) {
        const city::BlockTraffic block =
            city::AddBlockTraffic(world, l, loop.i, loop.j, loop.cars, seed, 1, tuning);
        for (const traffic::TrafficCar& car : block.cars)
            car.root->AddComponent<ColorChanger>()->paintMat = {traffic::PaintTemplate()->name};
        seed += loop.cars;
    }
}

/// The arrow's mesh (where its renderer is).
GameObject* ArrowMesh(GameObject* arrow) {
    return arrow->transform()->Find("Arrow")->gameObject();
}

/// Bobs an arrow `drop` up and down from where it stands.
void Bob(World& world, GameObject* arrow, float drop) {
    const Vector3 top = arrow->transform()->position();
    auto* bob = arrow->AddComponent<ArrowAnim>();
    bob->Target1 = models::Pivot(world, arrow->name + "Top", nullptr, top)->transform();
    bob->Target2 =
        models::Pivot(world, arrow->name + "Bottom", nullptr, top - Vector3(0.0f, drop, 0.0f))
            ->transform();
    bob->speed = 1.5f;
}

void BuildRoute(World& world) {
    const city::Layout& l = Layout();
    const float turnZ = EastLaneZ();
    models::Pivot(world, "RouteTurn", nullptr, {NorthLaneX(), 0.0f, turnZ - 16.0f});
    // Halfway round the bend, following the kerb's curve in the lane.
    models::Pivot(world, "RouteCorner", nullptr, {l.RoadX(1) + 6.9f, 0.0f, l.RoadZ(4) - 6.9f});
    models::Pivot(world, "RouteLane", nullptr, {l.RoadX(1) + 34.0f, 0.0f, turnZ});
    models::Pivot(world, "RouteEast", nullptr, {l.RoadX(3), 0.0f, turnZ});
    models::Pivot(world, "GateTurn", nullptr, {SiteMidX() - 9.0f, 0.0f, turnZ});
    models::Pivot(world, "GateIn", nullptr, {SiteMidX(), 0.0f, l.North(kSiteJ) - 10.0f});
    // The truck's front where its trailer stands in a bay (the trailer's centre is about 8 m
    // behind): bay A reversed into from the north, bay B driven into heading south.
    models::Pivot(world, "BayAPoint", nullptr, BayACentre() + Vector3(0.0f, 0.0f, 8.0f));
    models::Pivot(world, "BayBPoint", nullptr, BayBCentre() - Vector3(0.0f, 0.0f, 8.0f));

    // Flat arrows in the lane every 30 m, pointing the way, and round the turn into the gate.
    int n = 0;
    for (float z = l.RoadZ(0) + 30.0f; z < turnZ - 20.0f; z += 30.0f)
        ArrowMesh(terrain::GuidanceArrow(world, "RouteArrow" + std::to_string(++n),
                                         {NorthLaneX(), 0.03f, z}, 0.0f, 0.0f, 4.2f, 0.12f))
            ->AddComponent<ArrowDirectionScrolling>();
    for (float x = l.RoadX(1) + 20.0f; x < SiteMidX() - 12.0f; x += 30.0f) {
        if (std::fabs(x - l.RoadX(3)) < kOverpassHalfLength + 2.0f)
            continue;  // under the overpass
        ArrowMesh(terrain::GuidanceArrow(world, "RouteArrow" + std::to_string(++n),
                                         {x, 0.03f, turnZ}, 90.0f, 0.0f, 4.2f, 0.12f))
            ->AddComponent<ArrowDirectionScrolling>();
    }
    // The gate's arrow stands over the gate, its stripes a second material that scrolls.
    GameObject* gate = terrain::GuidanceArrow(
        world, "GateArrow", {SiteMidX(), 4.0f, l.North(kSiteJ) - 4.0f}, 180.0f, 0.0f, 4.2f, 0.12f);
    auto* renderer = ArrowMesh(gate)->GetComponent<MeshRenderer>();
    Material* stripes = models::SharedMaterial("gate_arrow_stripes", {1.0f, 0.85f, 0.2f, 1.0f},
                                               ShaderKind::Transparent, "arrow_stripes");
    renderer->SetSharedMaterials({renderer->sharedMaterial(), stripes});
    ArrowMesh(gate)->AddComponent<ArrowScrollingTexturesCurve>();
    Bob(world, gate, 1.0f);
}

GameObject* Bay(World& world, GameObject* yard, const std::string& name, Vector3 centre,
                Vector3 size, Color color) {
    GameObject* bay = terrain::TriggerVolume(world, name, centre + Vector3(0.0f, 2.0f, 0.0f), size,
                                             yard->transform());
    Material* pad = models::SharedMaterial("bay_pad_" + name, color, ShaderKind::Transparent);
    models::Box(world, "Pad", bay->transform(), {0.0f, -1.95f, 0.0f}, {size.x, 0.06f, size.z}, pad);
    terrain::CornerPosts(world, bay->transform(), size);
    return bay;
}

void BuildYard(World& world, const MissionScene& m) {
    const city::Layout& l = Layout();
    // One yard object, the goal of the guidance, holding both bays.
    GameObject* yard = world.CreateGameObject("TowerSiteYard");
    yard->tag = "ArrowTarget";
    yard->transform()->SetPosition({SiteMidX(), 0.0f, (l.South(kSiteJ) + l.North(kSiteJ)) * 0.5f});

    Button* park = BuildConfirmButton(world, m.hud, "ParkBtn", kPark);
    GameObject* bayA =
        Bay(world, yard, "BayA", BayACentre(), kBayASize, {0.95f, 0.75f, 0.2f, 0.45f});
    auto* clearA = bayA->AddComponent<Level14Clear>();
    clearA->ParkBtn = park->gameObject();
    ui::OnClick(park, clearA, "LevelClearBtnClick");

    Button* complete = BuildConfirmButton(world, m.hud, "LevelCompleteBtn", kPark);
    GameObject* bayB =
        Bay(world, yard, "BayB", BayBCentre(), kBayBSize, {0.2f, 0.95f, 0.35f, 0.45f});
    auto* clearB = bayB->AddComponent<Level17Clear>();
    clearB->LevelCompleteBtn = complete->gameObject();
    ui::OnClick(complete, clearB, "LevelCompleteClick");

    Bob(world,
        terrain::GuidanceArrow(world, "BayArrowA", BayACentre() + Vector3(0.0f, 7.0f, 0.0f), 0.0f,
                               90.0f, 3.0f),
        1.5f);
    Bob(world,
        terrain::GuidanceArrow(world, "BayArrowB", BayBCentre() + Vector3(0.0f, 7.0f, 0.0f), 0.0f,
                               90.0f, 3.5f),
        1.5f);

    // The message at the gate, under the objective line.
    GameObject* msg = ui::Panel(world, "GateMsg", m.hud.root, ui::anchor::kTop, {720, 50},
                                {40, -128}, Color(0.05f, 0.07f, 0.11f, 0.72f));
    ui::Label(world, "GateMsgText", msg, ui::anchor::kCenter, {700, 44}, {0, 0}, kGateMessage, 22);
    GameObject* gate =
        terrain::TriggerVolume(world, "GateMsgTrigger", {SiteMidX(), 2.0f, l.North(kSiteJ) - 3.0f},
                               {kGateWidth, 4.0f, 4.0f});
    gate->AddComponent<DisplayMsg>()->MsgShow = msg;
}

}  // namespace

void BuildScene19(World& world) {
    const city::Layout& l = Layout();
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = {NorthLaneX(), 0.0f, l.RoadZ(0) + 14.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.66f, 0.76f, 0.86f, 1.0f);
    spec.fogStart = 90.0f;
    MissionScene m = BuildMission(world, spec);
    for (const TruckRig& rig : m.trucks)
        traffic::MarkForTraffic(world, rig);
    GameObject* overpass = BuildCity(world);
    overpass->AddComponent<CameraFarIncrease>()->MainCam = m.camera;
    BuildTraffic(world);
    BuildRoute(world);
    BuildYard(world, m);
}

}  // namespace kestrel::scenes
