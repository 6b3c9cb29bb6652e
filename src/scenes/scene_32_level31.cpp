// Build index 32, level 31: the district is flooded. The player's truck drives 530 m from the
// dry south of the city, where traffic still runs, north through streets under water to the
// edge of the drowned park, where the truck station (`RescueLevel2Destination`) hands over to
// the excavator parked there; the excavator wades 90 m through the park along a marked lane
// (1.3 m of water; either side it is far deeper, and a vehicle that sinks in has fallen,
// `VehicleDrop`), to the bulldozer station (`RescueLevel2ChangetoCatterpillar`) on Hill Street.
// The bulldozer fetches the last family from their house (`RescueFamily`, two `FamilyAnim`,
// `PickingController`) and takes them 100 m along Hill Street to the school shelter: through
// the main gate (`Level18Clear`, "LevelCompleteBtn", which holds the bulldozer) or the side gate
// (`Level7Clear`, "ParkBtn"). Ground arrows show the way to the house and then to the shelter
// while each is the goal (`CheckArrowDestination`).
//
// The city is a grid of 4 × 4 blocks (60 m, 14 m roads) on a ground that sinks gently to the
// north: from z = 140 the streets lie under a hand's breadth of water, the pavements just above
// it. North of the grid lies the park, a basin of deep water, with Hill Street above the water
// beyond it.
//
// Time allowance 630 s (an expert: 530 m at 6 m/s, 90 m at 3.5 m/s, 130 m at 3 m/s, five buttons
// and the family's run, about 180 s).
//
// Markers for drivers and tests: "RouteTurn", "RouteCorner", "RouteEast", "RouteNorth",
// "StationStop", "LaneEntry", "LaneExit", "HouseApproach", "MainGatePoint", "SideGatePoint".

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/CheckArrowDestination.h"
#include "game/levels/FloodWater.h"
#include "game/levels/Level18Clear.h"
#include "game/levels/Level7Clear.h"
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ColorChanger.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/city.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/family.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/traffic.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 630.0f;

// The streets sink from z = 140 to z = 190, under the water level from about z = 155.
constexpr float kSinkFrom = 140.0f;
constexpr float kSinkTo = 190.0f;
constexpr float kStreetSink = -0.35f;
constexpr float kWaterLevel = -0.1f;
// The park north of the grid: its deep basin, the wading lane across it, Hill Street beyond.
constexpr float kParkSouth = 318.0f;
constexpr float kParkNorth = 414.0f;
constexpr float kLaneX = 222.0f;
constexpr float kLaneHalfWidth = 6.0f;
constexpr float kLaneDeepFrom = 13.0f;
constexpr float kLaneBed = -1.4f;
constexpr float kDeepBed = -3.8f;
constexpr float kHillStreet = 0.6f;
constexpr float kHillStreetZ = 432.0f;

const Vector3 kExcavatorParked{214.0f, kStreetSink, 306.0f};
const Vector3 kBulldozerParked{234.0f, kHillStreet, kHillStreetZ};
const Vector3 kHouse{190.0f, kHillStreet, 446.0f};
const Vector3 kRescuePose{190.0f, kHillStreet, kHillStreetZ};
constexpr float kRescueYaw = -90.0f;
const Vector3 kShelter{92.0f, kHillStreet, 455.0f};

// clang-format off
constexpr LabelTexts kObjective{
    "Rescue the last family and bring them to the school shelter",
    "救出最后一家人，送到学校避难所",
    "Rette die letzte Familie und bring sie in die Notunterkunft der Schule",
    "Rescata a la última familia y llévala al refugio de la escuela",
    "Secourez la dernière famille et amenez-la à l'abri de l'école",
    "आख़िरी परिवार को बचाकर स्कूल के आश्रय तक पहुँचाएँ",
    "最後の家族を救い、学校の避難所へ運ぼう"};
constexpr LabelTexts kFailReason{
    "Time is up: the last family is still waiting for help.",
    "时间到了：最后一家人仍在等待救援。",
    "Die Zeit ist um: Die letzte Familie wartet noch auf Hilfe.",
    "Se acabó el tiempo: la última familia sigue esperando ayuda.",
    "Temps écoulé : la dernière famille attend toujours des secours.",
    "समय समाप्त: आख़िरी परिवार अब भी मदद की राह देख रहा है।",
    "時間切れ：最後の家族はまだ助けを待っています。"};
constexpr LabelTexts kDescription{
    "The district is flooded: drive in, wade through by excavator, rescue the last family by bulldozer.",
    "城区被洪水淹没：开车进去，用挖掘机涉水穿过，再用推土机救出最后一家人。",
    "Das Viertel steht unter Wasser: fahr hinein, wate mit dem Bagger hindurch, rette die letzte Familie mit der Planierraupe.",
    "El barrio está inundado: entra con el camión, cruza el agua con la excavadora y rescata a la última familia con el bulldozer.",
    "Le quartier est inondé : entrez en camion, traversez en pelleteuse, secourez la dernière famille en bulldozer.",
    "मोहल्ला बाढ़ में डूबा है: ट्रक से अंदर जाएँ, खुदाई मशीन से पानी पार करें, बुलडोज़र से आख़िरी परिवार को बचाएँ।",
    "地区が洪水に沈んだ：車で入り、ショベルで水を渡り、ブルドーザーで最後の家族を救おう。"};
constexpr LabelTexts kWadeMsg{
    "Wade across the park between the posts: beside them the water is far too deep",
    "在标杆之间涉水穿过公园：两侧的水太深了",
    "Wate zwischen den Pfosten durch den Park: daneben ist das Wasser viel zu tief",
    "Cruza el parque entre los postes: a los lados el agua es demasiado profunda",
    "Traversez le parc entre les piquets : à côté, l'eau est bien trop profonde",
    "खंभों के बीच से पार्क पार करें: बाहर पानी बहुत गहरा है",
    "杭の間を通って公園を渡ろう：外側はとても深い"};
constexpr LabelTexts kToHouseMsg{
    "Fetch the family from their house on Hill Street",
    "去山街的房子接这家人",
    "Hol die Familie aus ihrem Haus in der Hill Street",
    "Recoge a la familia en su casa de Hill Street",
    "Allez chercher la famille dans sa maison de Hill Street",
    "हिल स्ट्रीट पर उनके घर से परिवार को लाएँ",
    "ヒル通りの家まで家族を迎えに行こう"};
constexpr LabelTexts kToExcavator{
    "Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"};
constexpr LabelTexts kToBulldozer{
    "Bulldozer", "推土机", "Planierraupe", "Bulldozer", "Bulldozer", "बुलडोज़र", "ブルドーザー"};
constexpr LabelTexts kRescue{
    "Rescue", "营救", "Retten", "Rescatar", "Secourir", "बचाएँ", "救助"};
constexpr LabelTexts kOk{
    "OK", "好", "OK", "OK", "OK", "ठीक है", "OK"};
constexpr LabelTexts kMainGate{
    "Into the shelter", "进入避难所", "In die Unterkunft", "Al refugio", "Dans l'abri",
    "आश्रय में", "避難所へ"};
constexpr LabelTexts kSideGate{
    "Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici", "यहाँ पार्क करें",
    "ここに停める"};
// clang-format on

/// The city of this mission: 4 × 4 blocks.
const city::Layout& Layout() {
    static const city::Layout layout = [] {
        city::Layout l;
        l.blocksX = 4;
        l.blocksZ = 4;
        return l;
    }();
    return layout;
}

// The right-hand lanes of the route: north-bound on road 1, east-bound on the north road, north
// again on road 3's end beyond the grid.
float NorthLaneX() {
    return Layout().RoadX(1) + Layout().laneOffset;
}
float EastLaneZ() {
    return Layout().RoadZ(4) - Layout().laneOffset;
}
float StationLaneX() {
    return Layout().RoadX(3) + Layout().laneOffset;
}

bool OnExtraRoad(float x, float z) {
    const city::Layout& l = Layout();
    // The approach from the south on road 1, and road 3's end out to the park.
    const bool south = std::fabs(x - l.RoadX(1)) < l.road * 0.5f && z < l.RoadZ(0);
    const bool north =
        std::fabs(x - l.RoadX(3)) < l.road * 0.5f && z > l.RoadZ(4) && z < kParkSouth;
    const bool hill =
        std::fabs(z - kHillStreetZ) < 6.0f && x > kShelter.x - 30.0f && x < kLaneX + 20.0f;
    return south || north || hill;
}

float Height(float x, float z) {
    const float city = kStreetSink * terrain::SmoothStep(kSinkFrom, kSinkTo, z);
    // The park's basin: the lane across it, deep water either side.
    const float across = std::fabs(x - kLaneX);
    const float bed =
        Mathf::Lerp(kLaneBed, kDeepBed, terrain::SmoothStep(kLaneHalfWidth, kLaneDeepFrom, across));
    const float inPark = terrain::SmoothStep(kParkSouth, kParkSouth + 10.0f, z) *
                         (1.0f - terrain::SmoothStep(kParkNorth - 10.0f, kParkNorth, z));
    const float hill = terrain::SmoothStep(kParkNorth - 10.0f, kParkNorth, z);
    return Mathf::Lerp(Mathf::Lerp(city, kHillStreet, hill), bed, inPark);
}

// Whether a point is on asphalt. The field asks for a vertex's ground mix and then its colour
// at the same point, so the last answer is kept for the second question.
bool OnAnyRoad(Vector3 p) {
    static Vector3 last{std::nanf(""), 0.0f, 0.0f};
    static bool lastOnRoad = false;
    if (p.x != last.x || p.z != last.z) {
        last = p;
        lastOnRoad = city::OnRoad(Layout(), p) || OnExtraRoad(p.x, p.z);
    }
    return lastOnRoad;
}

Color GroundColor(Vector3 p, float slope) {
    (void)slope;
    if (OnAnyRoad(p))
        return terrain::kAsphaltColor;
    const float n = terrain::Noise(p.x * 0.2f, p.z * 0.2f);
    const float wet = 1.0f - terrain::SmoothStep(-0.6f, 0.2f, p.y);
    return Color::Lerp(Color(0.36f, 0.50f, 0.26f, 1.0f), Color(0.38f, 0.32f, 0.24f, 1.0f),
                       wet * (0.75f + 0.25f * n));
}

terrain::GroundMix GroundOf(Vector3 p, float slope) {
    terrain::GroundMix mix;
    if (OnAnyRoad(p)) {
        mix.asphalt = 1.0f;
        return mix;
    }
    mix.dirt = 1.0f - terrain::SmoothStep(-0.6f, 0.2f, p.y);
    mix.rock = terrain::SmoothStep(0.4f, 0.7f, slope);
    return mix;
}

void BuildDistrict(World& world) {
    const city::Layout& l = Layout();
    terrain::FieldSpec spec;
    spec.name = "FloodedDistrict";
    spec.origin = {-120.0f, -5.0f, -120.0f};
    spec.size = {480.0f, 10.0f, 680.0f};
    spec.resolution = 241;
    spec.height = Height;
    spec.color = GroundColor;
    spec.ground = GroundOf;
    terrain::BuildField(world, spec);
    for (int i = 0; i < l.blocksX; ++i) {
        for (int j = 0; j < l.blocksZ; ++j)
            city::BuildBlock(world, l, i, j);
    }

    // One sheet of flood water over the northern streets and the park.
    terrain::WaterSpec water;
    water.name = "FloodWater";
    water.center = {120.0f, kWaterLevel, (kSinkFrom + 520.0f) * 0.5f};
    water.size = {480.0f, 520.0f - kSinkFrom};
    water.flow = {0.5f, 0.6f};
    GameObject* surface = terrain::BuildWater(world, water);
    surface->AddComponent<FloodWater>();

    // The park's deep water either side of the lane: a vehicle that sinks into it has fallen.
    const float midZ = (kParkSouth + kParkNorth) * 0.5f;
    const float depthZ = kParkNorth - kParkSouth - 12.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const float inner = kLaneX + side * (kLaneDeepFrom + 1.0f);
        const float outer = side < 0 ? -120.0f : 360.0f;
        GameObject* zone =
            terrain::TriggerVolume(world, side < 0 ? "DeepWaterWest" : "DeepWaterEast",
                                   {(inner + outer) * 0.5f, kDeepBed + 0.9f, midZ},
                                   {std::fabs(outer - inner), 1.6f, depthZ});
        zone->AddComponent<VehicleDrop>();
    }
    // Posts along the lane, and the park's drowned trees and benches.
    int n = 0;
    for (float z = kParkSouth + 8.0f; z <= kParkNorth - 6.0f; z += 8.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            terrain::SolidBox(world, "LanePost" + std::to_string(++n),
                              {kLaneX + side * (kLaneHalfWidth + 1.5f), kLaneBed + 1.1f, z},
                              {0.25f, 2.4f, 0.25f}, {0.95f, 0.45f, 0.1f, 1.0f});
        }
    }
    for (int i = 0; i < 12; ++i) {
        const float z = kParkSouth + 12.0f + 7.0f * static_cast<float>(i);
        const float x =
            kLaneX + (i % 2 == 0 ? -1.0f : 1.0f) * (20.0f + 9.0f * static_cast<float>(i % 3));
        terrain::Tree(world, "ParkTree" + std::to_string(i + 1), {x, kDeepBed, z}, 2.2f);
    }
    // Houses along Hill Street's north side, west and east of the family's.
    const Color walls[] = {
        {0.86f, 0.80f, 0.70f, 1.0f}, {0.78f, 0.84f, 0.88f, 1.0f}, {0.90f, 0.76f, 0.64f, 1.0f}};
    int h = 0;
    for (const float x : {130.0f, 150.0f, 170.0f, 214.0f, 238.0f}) {
        terrain::SolidBox(world, "HillHouse" + std::to_string(h + 1),
                          {x, kHillStreet + 3.0f, 452.0f}, {10.0f, 6.0f, 9.0f}, walls[h % 3]);
        ++h;
    }
}

void BuildTraffic(World& world) {
    const city::Layout& l = Layout();
    // Only where the streets are dry, on the blocks left of the route: all oncoming.
    struct Loop {
        int i, j, cars;
    };
    const Loop loops[] = {{0, 0, 4}, {0, 1, 4}};
    traffic::CarTuning tuning;
    tuning.templatePaint = true;
    int seed = 5;
    for (const Loop& loop : loops) {
        const city::BlockTraffic block =
            city::AddBlockTraffic(world, l, loop.i, loop.j, loop.cars, seed, 1, tuning);
        for (const traffic::TrafficCar& car : block.cars)
            car.root->AddComponent<ColorChanger>()->paintMat = {traffic::PaintTemplate()->name};
        seed += loop.cars;
    }
}

/// A row of flat arrows on the ground from `from` to `to`, pointing along the way, under
/// `parent`.
void WayArrows(World& world, Transform* parent, const std::string& name, Vector3 from, Vector3 to,
               int count) {
    const Vector3 d = to - from;
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        terrain::GuidanceArrow(world, name + std::to_string(i + 1), from + d * t, yaw, 0.0f, 3.0f,
                               0.12f)
            ->transform()
            ->SetParent(parent);
    }
}

/// The school shelter on Hill Street: the hall, its fenced yard with the main gate on the
/// street and the side gate on the east, each with its goal. Returns the yard (the final goal,
/// hidden until the family is aboard).
GameObject* BuildShelter(World& world, const MissionScene& m, const BulldozerRig& dozer) {
    const Color wall{0.82f, 0.78f, 0.70f, 1.0f};
    const Color fence{0.45f, 0.47f, 0.50f, 1.0f};
    const float y = kHillStreet;
    terrain::SolidBox(world, "ShelterHall", kShelter + Vector3(0.0f, 4.0f, 8.0f),
                      {36.0f, 8.0f, 14.0f}, wall);
    terrain::SolidBox(world, "ShelterBanner", kShelter + Vector3(0.0f, 6.2f, 0.9f),
                      {8.0f, 1.6f, 0.2f}, {0.92f, 0.18f, 0.16f, 1.0f});
    // The yard in front of the hall: x 70..114, z 438..448; main gate south (on the street),
    // side gate east.
    const float west = kShelter.x - 22.0f, east = kShelter.x + 22.0f;
    const float south = kHillStreetZ + 6.0f, north = kShelter.z + 1.0f;
    auto fenceRun = [&](const std::string& name, Vector3 a, Vector3 b) {
        const Vector3 c = (a + b) * 0.5f;
        const Vector3 d = b - a;
        terrain::SolidBox(world, name, {c.x, y + 0.7f, c.z},
                          {std::max(std::fabs(d.x), 0.2f), 1.4f, std::max(std::fabs(d.z), 0.2f)},
                          fence);
    };
    constexpr float kMainGateWidth = 9.0f;
    constexpr float kSideGateWidth = 5.0f;
    fenceRun("FenceSouthW", {west, 0, south}, {kShelter.x - kMainGateWidth * 0.5f, 0, south});
    fenceRun("FenceSouthE", {kShelter.x + kMainGateWidth * 0.5f, 0, south}, {east, 0, south});
    fenceRun("FenceWest", {west, 0, south}, {west, 0, north});
    fenceRun("FenceEastS", {east, 0, south}, {east, 0, south + 1.0f});
    fenceRun("FenceEastN", {east, 0, south + 1.0f + kSideGateWidth}, {east, 0, north});

    GameObject* yard = world.CreateGameObject("ShelterYard");
    yard->tag = "ArrowTarget";
    yard->transform()->SetPosition({kShelter.x, y, (south + north) * 0.5f});
    BuildGoalArrow(world, "ShelterArrow", yard->transform(), {0.0f, 9.0f, 0.0f});
    auto goal = [&](const std::string& name, Vector3 centre, Vector3 size, Color color) {
        GameObject* g = terrain::TriggerVolume(world, name, centre + Vector3(0.0f, 2.0f, 0.0f),
                                               size, yard->transform());
        Material* pad =
            models::SharedMaterial("shelter_pad_" + name, color, ShaderKind::Transparent);
        models::Box(world, "Pad", g->transform(), {0.0f, -1.95f, 0.0f}, {size.x, 0.06f, size.z},
                    pad);
        terrain::CornerPosts(world, g->transform(), size);
        return g;
    };
    // Main gate: drive in off the street and stop inside.
    const Vector3 mainCentre{kShelter.x, y, south + 3.5f};
    GameObject* main =
        goal("MainGate", mainCentre, {8.0f, 4.0f, 6.0f}, {0.2f, 0.95f, 0.35f, 0.45f});
    auto* mainClear = main->AddComponent<Level18Clear>();
    Button* complete = BuildConfirmButton(world, m.hud, "LevelCompleteBtn", kMainGate);
    mainClear->LevelCompleteBtn = complete->gameObject();
    ui::OnClick(complete, mainClear, "LevelCompleteClick");
    // Side gate: the tight one in the east fence.
    const Vector3 sideCentre{east - 3.0f, y, south + 1.0f + kSideGateWidth * 0.5f};
    GameObject* sideGoal =
        goal("SideGate", sideCentre, {4.6f, 4.0f, 4.6f}, {0.95f, 0.75f, 0.2f, 0.45f});
    auto* sideClear = sideGoal->AddComponent<Level7Clear>();
    Button* park = BuildConfirmButton(world, m.hud, "ParkBtn", kSideGate);
    sideClear->ParkBtn = park->gameObject();
    ui::OnClick(park, sideClear, "LevelClearBtnClick");
    models::Pivot(world, "MainGatePoint", nullptr, mainCentre);
    models::Pivot(world, "SideGatePoint", nullptr, sideCentre);
    (void)dozer;
    yard->SetActive(false);
    return yard;
}

}  // namespace

void BuildScene32(World& world) {
    const city::Layout& l = Layout();
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = {NorthLaneX(), 0.0f, l.RoadZ(0) - 60.0f};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.60f, 0.68f, 0.78f, 1.0f);
    spec.fogStart = 90.0f;
    MissionScene m = BuildMission(world, spec);
    for (const TruckRig& rig : m.trucks)
        traffic::MarkForTraffic(world, rig);
    BuildDistrict(world);
    BuildTraffic(world);

    // The truck the player drives (the chosen model; none when the stored index is out of
    // range, as the mission activates none) and its parked look.
    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    GameObject* truckTemp = BuildParkedTruckLook(world, chosen);

    // The excavator at the park's edge, and its parked look.
    ExcavatorSpec xs;
    xs.ground = kExcavatorParked;
    ExcavatorRig excavator = BuildStationExcavator(world, m, xs);
    ExcavatorRig excavatorTemp = BuildParkedExcavator(world, xs);

    // The bulldozer on Hill Street, and its parked look.
    BulldozerRig dozer = BuildStationBulldozer(world, m, kBulldozerParked, -90.0f);
    BulldozerRig dozerTemp = BuildParkedBulldozer(world, kBulldozerParked, -90.0f);

    // The machines marked for the traffic sensors like the trucks, their parked copies as
    // obstacles to queue behind.
    traffic::SensorMarker(world, excavator.drive->transform(), "Player", {0.0f, 1.2f, 0.0f},
                          {2.8f, 2.4f, 4.2f});
    traffic::SensorMarker(world, excavatorTemp.drive->transform(), "StopTraffic",
                          {0.0f, 1.2f, 0.0f}, {2.8f, 2.4f, 4.2f});
    traffic::SensorMarker(world, dozer.body->transform(), "Player", {0.0f, 1.2f, 0.0f},
                          {2.4f, 2.4f, 4.6f});
    traffic::SensorMarker(world, dozerTemp.body->transform(), "StopTraffic", {0.0f, 1.2f, 0.0f},
                          {2.4f, 2.4f, 4.6f});

    // The route's markers and the arrows at its turns.
    models::Pivot(world, "RouteTurn", nullptr, {NorthLaneX(), 0.0f, EastLaneZ() - 16.0f});
    // Halfway round the bend, following the kerb's curve in the lane.
    models::Pivot(world, "RouteCorner", nullptr, {l.RoadX(1) + 6.9f, 0.0f, l.RoadZ(4) - 6.9f});
    models::Pivot(world, "RouteEast", nullptr, {l.RoadX(2), 0.0f, EastLaneZ()});
    models::Pivot(world, "RouteNorth", nullptr, {StationLaneX() - 12.0f, 0.0f, EastLaneZ()});
    GameObject* routeArrows = world.CreateGameObject("RouteArrows");
    WayArrows(world, routeArrows->transform(), "TurnArrowA",
              {NorthLaneX(), 0.05f, EastLaneZ() - 30.0f},
              {NorthLaneX(), 0.05f, EastLaneZ() - 12.0f}, 3);
    WayArrows(world, routeArrows->transform(), "TurnArrowB",
              {StationLaneX() - 28.0f, kStreetSink + 0.3f, EastLaneZ()},
              {StationLaneX() - 10.0f, kStreetSink + 0.3f, EastLaneZ()}, 3);

    // The truck station at the park's edge: truck to excavator.
    GameObject* station = terrain::TriggerVolume(
        world, "TruckStation", {StationLaneX(), kStreetSink + 1.5f, 309.0f}, {12.0f, 4.0f, 22.0f});
    station->tag = "ArrowTarget";
    BuildGoalArrow(world, "StationArrow", station->transform(), {0.0f, 6.0f, 6.0f});
    auto* toExcavator = station->AddComponent<RescueLevel2Destination>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn", kToExcavator);
    ui::OnClick(excavatorBtn, toExcavator, "SwitchtoExcavatorBtnClick");
    models::Pivot(world, "StationStop", nullptr, {StationLaneX(), 0.0f, 316.0f});
    models::Pivot(world, "LaneEntry", nullptr, {kLaneX, 0.0f, kParkSouth + 16.0f});
    models::Pivot(world, "LaneExit", nullptr, {kLaneX, 0.0f, kParkNorth - 4.0f});

    // The bulldozer station on Hill Street: excavator to bulldozer.
    GameObject* bank = terrain::TriggerVolume(world, "BulldozerStation",
                                              {kLaneX, kHillStreet + 1.5f, kParkNorth + 3.0f},
                                              {10.0f, 4.0f, 8.0f});
    bank->tag = "ArrowTarget";
    BuildGoalArrow(world, "BankArrow", bank->transform(), {0.0f, 6.0f, 0.0f});
    bank->SetActive(false);
    auto* toDozer = bank->AddComponent<RescueLevel2ChangetoCatterpillar>();
    Button* dozerBtn = BuildConfirmButton(world, m.hud, "CatterpillarChangeBtn", kToBulldozer);
    ui::OnClick(dozerBtn, toDozer, "SwitchtoCatterPillarBtnClick");

    // The shelter, the final goal, and the family, whose OK shows it.
    GameObject* yard = BuildShelter(world, m, dozer);
    FamilyKitSpec family;
    family.house = kHouse;
    family.houseYaw = 180.0f;
    family.rescuePose = kRescuePose;
    family.rescueYaw = kRescueYaw;
    // The bulldozer is held where its front enters: just at the rescue pose.
    family.station = kRescuePose + Vector3(-3.0f, 0.0f, 0.0f);
    family.stationSize = {6.0f, 4.0f, 9.0f};
    family.rescueLabel = kRescue;
    family.okLabel = kOk;
    FamilyKit kit = BuildFamilyKit(world, m, dozer, family, yard);
    models::Pivot(world, "HouseApproach", nullptr, kRescuePose + Vector3(6.0f, 0.0f, 0.0f));

    // The way to the house and then to the shelter, each shown while it is the goal.
    GameObject* houseWay = world.CreateGameObject("HouseWayArrows");
    WayArrows(world, houseWay->transform(), "HouseWayArrow",
              {kLaneX + 2.0f, kHillStreet + 0.05f, kParkNorth + 12.0f},
              {kRescuePose.x + 12.0f, kHillStreet + 0.05f, kHillStreetZ}, 4);
    GameObject* shelterWay = world.CreateGameObject("ShelterWayArrows");
    WayArrows(world, shelterWay->transform(), "ShelterWayArrow",
              {kRescuePose.x - 10.0f, kHillStreet + 0.05f, kHillStreetZ},
              {kShelter.x + 10.0f, kHillStreet + 0.05f, kHillStreetZ}, 5);
    auto* arrows = world.CreateGameObject("WayArrowChecks")->AddComponent<CheckArrowDestination>();
    arrows->Destination1 = kit.station;
    arrows->DestinationArrow1 = houseWay;
    arrows->Destination2 = yard;
    arrows->DestinationArrow2 = shelterWay;
    houseWay->SetActive(false);
    shelterWay->SetActive(false);

    // Each vehicle's message, shown by its station and gone a while after.
    GameObject* excavatorHud = ui::Stretched(world, "ExcavatorHud", m.hudCanvas);
    GameObject* wade = MessagePanel(world, "WadeMsg", excavatorHud, ui::anchor::kTop, {860, 50},
                                    {0, -128}, kWadeMsg);
    wade->SetActive(true);
    wade->AddComponent<DestroyObject>();
    excavatorHud->SetActive(false);
    GameObject* dozerHud = ui::Stretched(world, "BulldozerHud", m.hudCanvas);
    BladeControls blade = BuildBladeControls(world, dozerHud, dozer);
    HintPlaceholders(world, blade, dozer);
    GameObject* toHouse = MessagePanel(world, "ToHouseMsg", dozerHud, ui::anchor::kTop, {720, 50},
                                       {0, -128}, kToHouseMsg);
    toHouse->SetActive(true);
    toHouse->AddComponent<DestroyObject>();
    dozerHud->SetActive(false);

    // The stations' wiring.
    WireExcavatorStation(
        *toExcavator, m,
        {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].truck : nullptr,
         .TruckTemp = truckTemp,
         .ExacuvatorControl = excavator.drive,
         .ExacuvatorTemp = excavatorTemp.drive,
         .ExcuvatorDestinationCollider = bank,
         .DisplayMsg = excavatorHud});

    WireBulldozerStation(*toDozer, m,
                         {.CatterpillarChangeBtn = dozerBtn->gameObject(),
                          .ExacuvatorControl = excavator.drive,
                          .ExacuvatorTemp = excavatorTemp.drive,
                          .CatterpillarControl = dozer.body,
                          .CatterpillarTemp = dozerTemp.body,
                          .DestinationPoint = kit.station,
                          .DisplayMsg = dozerHud});
}

}  // namespace kestrel::scenes
