// Build index 13, level 12: supplies over the mountain pass, then the tunnel road cleared. The
// player's truck climbs the pass road from the south valley over the summit and down to the
// tunnel depot on the far side, about 450 m, in the north-bound lane; two traffic cars come the
// other way down the pass road and go back up by the old road west of it. East of the road the
// ground falls away into a gorge (a vehicle that goes over the edge has fallen, `VehicleDrop`).
// At the depot the station hands over to the excavator parked there (`RescueLevel2Destination`);
// a rockfall has buried the tunnel road in its cutting: the excavator drives 60 m up to it and
// into it with its bucket (the bucket's "TerrainRemover" trigger, `MyPlayerController`), which
// clears it, and parks 40 m on in the tunnel yard: bay A (tight, reverse in, `Level9Clear`) or
// bay B (drive in, farther, `Level10Clear`) ends the mission.
//
// Layout along +z: the valley (ground 0) from the start at z = −230 to the pass's foot at −180;
// the climb to the summit plateau (16 m, z −25 … 25); the descent to the north valley at 180; the
// depot station at z = 208; the cutting (rock walls west of x −9 and east of x 14) from z = 250,
// the rubble across it at z = 283; the tunnel yard at z = 300–325 before the portal at 332. The
// pass road's lanes run along x = 3.5 (north-bound, the player's) and x = −3.5; the old road
// along x = −36.
//
// The parked excavator is a static copy (kinematic, engine off, untagged); the drivable one
// appears at its pose when the station switches. The vehicle camera follows whichever of the
// truck and the excavator is active.
//
// Time allowance 330 s (an expert: 450 m at 9 m/s over the pass, 100 m at 3.5 m/s and two
// buttons, about 93 s).
//
// Markers for drivers and tests: "PassFoot", "Summit", "DescentFoot" on the lane, "DepotStop"
// (where the truck stops with its trailer in the station), "RubbleApproach" (the excavator
// before the rubble, in line with it), "RubbleThrough" (past it), "BayAPoint", "BayBPoint".

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/cameras/CameraFarIncrease.h"
#include "game/levels/DisplayMsg.h"
#include "game/levels/Level10Clear.h"
#include "game/levels/Level9Clear.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ArrowScrollingTexturesCurve.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/MyPlayerController.h"
#include "scenes/builders/bulldozer.h"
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
#include "vehicle/camera_manager.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 330.0f;

constexpr float kLaneX = 3.5f;
constexpr float kOncomingX = -3.5f;
constexpr float kOldRoadX = -36.0f;
constexpr float kStartZ = -230.0f;
constexpr float kPassFoot = -180.0f;
constexpr float kSummitFrom = -25.0f;
constexpr float kSummitTo = 25.0f;
constexpr float kDescentFoot = 180.0f;
constexpr float kSummitHeight = 16.0f;
constexpr float kGorgeEdge = 13.0f;
constexpr float kGorgeFloor = -8.0f;
constexpr float kCuttingFrom = 250.0f;
constexpr float kCuttingWest = -9.0f;
constexpr float kCuttingEast = 14.0f;
constexpr float kRubbleZ = 283.0f;
constexpr float kPortalZ = 332.0f;

const Vector3 kStationCentre{kLaneX, 0.0f, 208.0f};
const Vector3 kExcavatorParked{11.0f, 0.0f, 224.0f};

// clang-format off
constexpr LabelTexts kObjective{
    "Cross the pass and clear the tunnel road",
    "翻越山口，清理隧道道路",
    "Überquere den Pass und räume die Tunnelstraße",
    "Cruza el puerto y despeja la carretera del túnel",
    "Franchissez le col et dégagez la route du tunnel",
    "दर्रा पार करें और सुरंग की सड़क साफ़ करें",
    "峠を越えてトンネルの道を片付けよう"};
constexpr LabelTexts kFailReason{
    "Time is up: the tunnel road is still buried.",
    "时间到了：隧道道路仍被掩埋。",
    "Die Zeit ist um: Die Tunnelstraße ist noch verschüttet.",
    "Se acabó el tiempo: la carretera del túnel sigue sepultada.",
    "Temps écoulé : la route du tunnel est toujours ensevelie.",
    "समय समाप्त: सुरंग की सड़क अब भी दबी हुई है।",
    "時間切れ：トンネルの道はまだ埋まっています。"};
constexpr LabelTexts kDescription{
    "Drive supplies over the mountain pass, then clear the rubble from the tunnel with the excavator.",
    "开车把物资运过山口，再用挖掘机清除隧道口的碎石。",
    "Bring Vorräte über den Bergpass und räume dann mit dem Bagger den Schutt vor dem Tunnel weg.",
    "Lleva suministros por el puerto de montaña y despeja luego los escombros del túnel con la excavadora.",
    "Transportez des vivres par le col, puis dégagez les gravats du tunnel avec la pelleteuse.",
    "पहाड़ी दर्रे के पार सामान पहुँचाएँ, फिर खुदाई मशीन से सुरंग का मलबा हटाएँ।",
    "峠を越えて物資を運び、ショベルでトンネルのがれきを取り除こう。"};
constexpr LabelTexts kSteepDescent{
    "Steep descent ahead: ease off and keep to your lane",
    "前方陡坡下行：减速并保持在本车道",
    "Steiles Gefälle: Gas weg und in der Spur bleiben",
    "Bajada pronunciada: levanta el pie y sigue en tu carril",
    "Forte descente : levez le pied et restez dans votre voie",
    "आगे तीखी ढलान: गति कम करें और अपनी लेन में रहें",
    "この先急な下り坂：速度を落とし車線を守ろう"};
constexpr LabelTexts kClearRubble{
    "Drive the bucket into the rubble to clear the tunnel road",
    "把铲斗开进碎石堆，清理隧道道路",
    "Fahre mit der Schaufel in den Schutt und räume die Tunnelstraße",
    "Mete la cuchara en los escombros para despejar la carretera",
    "Enfoncez le godet dans les gravats pour dégager la route",
    "सुरंग की सड़क साफ़ करने के लिए बाल्टी को मलबे में चलाएँ",
    "バケットをがれきに突っ込んで道を片付けよう"};
constexpr LabelTexts kToExcavator{
    "Excavator", "挖掘机", "Bagger", "Excavadora", "Pelleteuse", "खुदाई मशीन", "ショベル"};
constexpr LabelTexts kPark{
    "Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici", "यहाँ पार्क करें", "ここに停める"};
// clang-format on

/// The pass road's height at z: the valley, the climb, the summit plateau, the descent.
float Profile(float z) {
    return kSummitHeight * terrain::SmoothStep(kPassFoot, kSummitFrom, z) *
           (1.0f - terrain::SmoothStep(kSummitTo, kDescentFoot, z));
}

/// How much of the gorge east of the road there is at z (none in the valleys).
float GorgeShare(float z) {
    return terrain::SmoothStep(kPassFoot - 10.0f, kPassFoot + 20.0f, z) *
           (1.0f - terrain::SmoothStep(kDescentFoot - 20.0f, kDescentFoot + 10.0f, z));
}

float Height(float x, float z) {
    const float road = Profile(z);
    // The mountain's flank west of the old road.
    const float west =
        40.0f * terrain::SmoothStep(-48.0f, -85.0f, x) +
        4.0f * terrain::Noise(x * 0.04f, z * 0.04f) * terrain::SmoothStep(-48.0f, -60.0f, x);
    // The gorge east of the road: a cliff down to its floor.
    const float gorge = (road - kGorgeFloor) * GorgeShare(z) *
                        terrain::SmoothStep(kGorgeEdge, kGorgeEdge + 5.0f, x);
    // The cutting's rock walls and the mountain over the tunnel.
    const float cutting = terrain::SmoothStep(kCuttingFrom - 15.0f, kCuttingFrom, z) *
                          std::max(terrain::SmoothStep(kCuttingWest, kCuttingWest - 4.0f, x),
                                   terrain::SmoothStep(kCuttingEast, kCuttingEast + 4.0f, x)) *
                          12.0f;
    const float mountain = 30.0f * terrain::SmoothStep(kPortalZ - 2.0f, kPortalZ + 14.0f, z);
    return road + west - gorge + std::max(cutting, mountain);
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.40f, 0.52f, 0.30f, 1.0f};
    const Color road{0.30f, 0.30f, 0.32f, 1.0f};
    const Color gravel{0.55f, 0.52f, 0.46f, 1.0f};
    const Color rock{0.50f, 0.47f, 0.44f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, gravel, 0.2f + 0.2f * n);
    const float pass = 1.0f - terrain::SmoothStep(7.5f, 8.5f, std::fabs(p.x));
    const float oldRoad = 1.0f - terrain::SmoothStep(4.0f, 5.0f, std::fabs(p.x - kOldRoadX));
    c = Color::Lerp(c, road, std::max(pass, oldRoad) * (p.z < kCuttingFrom - 40.0f ? 1.0f : 0.0f));
    // The depot's and the yard's gravel, the lane's centre line.
    if (p.z >= kCuttingFrom - 40.0f && p.x > -14.0f && p.x < 20.0f)
        c = Color::Lerp(gravel, road, 0.3f + 0.2f * n);
    if (std::fabs(p.x) < 0.12f && p.z < kDescentFoot && std::fmod(p.z + 1000.0f, 8.0f) < 4.0f)
        c = Color(0.92f, 0.92f, 0.85f, 1.0f);
    return Color::Lerp(c, rock, terrain::SmoothStep(0.35f, 0.6f, slope));
}

void BuildPass(World& world) {
    terrain::FieldSpec spec;
    spec.name = "MountainPass";
    spec.origin = {-90.0f, -10.0f, -260.0f};
    spec.size = {150.0f, 60.0f, 620.0f};
    spec.resolution = 241;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The gorge: a stream at its floor; a vehicle that reaches the floor has fallen.
    terrain::WaterSpec stream;
    stream.name = "GorgeStream";
    stream.center = {42.0f, kGorgeFloor + 0.4f, 0.0f};
    stream.size = {40.0f, 320.0f};
    stream.flow = {0.2f, 1.0f};
    terrain::BuildWater(world, stream);
    terrain::TriggerVolume(world, "GorgeFall", {42.0f, kGorgeFloor + 1.0f, 0.0f},
                           {46.0f, 4.0f, 320.0f})
        ->AddComponent<VehicleDrop>();

    // Guard posts along the cliff edge, trees between the pass road and the old road.
    const Color post{0.95f, 0.95f, 0.92f, 1.0f};
    int n = 0;
    for (float z = kPassFoot + 20.0f; z < kDescentFoot - 20.0f; z += 12.0f)
        terrain::SolidBox(world, "GuardPost" + std::to_string(++n), {10.0f, Profile(z) + 0.5f, z},
                          {0.25f, 1.0f, 0.25f}, post);
    // (Only beside the straights: the traffic's bends at the ends sweep across the gap.)
    for (float z = kPassFoot - 10.0f; z < kDescentFoot - 15.0f; z += 22.0f) {
        const float x = -20.0f + 3.0f * terrain::Noise(z * 0.1f, 3.0f);
        terrain::Tree(world, "PassTree" + std::to_string(static_cast<int>(z + 300.0f)),
                      {x, Height(x, z) - 0.2f, z}, 1.3f);
    }
    // The summit's rocks beside the old road.
    for (int i = 0; i < 5; ++i) {
        const float z = kSummitFrom + 12.0f * static_cast<float>(i);
        const float x = -50.0f - 3.0f * static_cast<float>(i % 2);
        terrain::Rock(world, "SummitRock" + std::to_string(i + 1), {x, Height(x, z) - 0.4f, z},
                      {3.0f, 2.2f, 2.6f});
    }
    // The tunnel's portal in the mountain face.
    const Color concrete{0.70f, 0.69f, 0.66f, 1.0f};
    terrain::SolidBox(world, "TunnelMouth", {2.5f, 3.0f, kPortalZ + 1.5f}, {9.0f, 6.0f, 1.0f},
                      Color(0.05f, 0.05f, 0.06f, 1.0f));
    terrain::SolidBox(world, "PortalLeft", {-3.0f, 3.5f, kPortalZ}, {2.0f, 7.0f, 2.0f}, concrete);
    terrain::SolidBox(world, "PortalRight", {8.0f, 3.5f, kPortalZ}, {2.0f, 7.0f, 2.0f}, concrete);
    terrain::SolidBox(world, "PortalLintel", {2.5f, 7.6f, kPortalZ}, {13.0f, 1.4f, 2.2f}, concrete);
    // The depot's shed.
    terrain::SolidBox(world, "DepotShed", {-6.0f, 2.0f, 226.0f}, {7.0f, 4.0f, 10.0f},
                      Color(0.62f, 0.36f, 0.22f, 1.0f));
}

/// The rockfall across the cutting: a solid heap (its core) with loose rocks on it, all under
/// "Rubble", which the bucket's clearing hides; and the volume round it the bucket reaches in.
GameObject* BuildRubble(World& world) {
    GameObject* rubble = world.CreateGameObject("Rubble");
    const float width = kCuttingEast - kCuttingWest + 6.0f;
    const float mid = (kCuttingEast + kCuttingWest) * 0.5f;
    terrain::SolidBox(world, "RubbleCore", {mid, 1.2f, kRubbleZ + 0.5f}, {width, 2.4f, 3.6f},
                      Color(0.46f, 0.42f, 0.38f, 1.0f))
        ->transform()
        ->SetParent(rubble->transform());
    // Boulders heaped on it and at its foot.
    int n = 0;
    for (int row = 0; row < 2; ++row) {
        const int count = row == 0 ? 8 : 6;
        const float step = (width - 3.0f) / static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) {
            const float x = kCuttingWest - 1.5f + (row == 0 ? 0.0f : step * 0.5f) +
                            step * static_cast<float>(i);
            const float wobble = terrain::Noise(x * 0.7f, 3.0f + static_cast<float>(row));
            const float z = kRubbleZ + (row == 0 ? -1.6f : 0.8f) + 0.5f * wobble;
            // A rock is placed by its centre.
            const float centre = row == 0 ? 0.7f : 2.8f + 0.3f * wobble;
            const Vector3 size{2.6f + 0.6f * std::fabs(wobble), row == 0 ? 1.9f : 1.6f + wobble,
                               2.2f};
            terrain::Rock(world, "RubbleRock" + std::to_string(++n), {x, centre, z}, size)
                ->transform()
                ->SetParent(rubble->transform());
        }
    }
    GameObject* reach =
        terrain::TriggerVolume(world, "RubbleReach", {mid, 3.0f, kRubbleZ}, {width, 6.0f, 7.0f});
    reach->AddComponent<MyPlayerController>()->removeAbleObj = rubble;
    return reach;
}

/// A guidance arrow lying on the road whose stripes (its second material) run along it.
void StripedArrow(World& world, const std::string& name, Vector3 at, float yaw, float pitch) {
    GameObject* arrow = terrain::GuidanceArrow(world, name, at, yaw, pitch, 4.2f, 0.12f);
    GameObject* mesh = arrow->transform()->Find("Arrow")->gameObject();
    auto* renderer = mesh->GetComponent<MeshRenderer>();
    Material* stripes = models::SharedMaterial("pass_arrow_stripes", {1.0f, 0.85f, 0.2f, 1.0f},
                                               ShaderKind::Transparent, "arrow_stripes");
    renderer->SetSharedMaterials({renderer->sharedMaterial(), stripes});
    mesh->AddComponent<ArrowScrollingTexturesCurve>();
}

}  // namespace

void BuildScene13(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = kObjective;
    spec.failReason = kFailReason;
    spec.description = kDescription;
    spec.truckStart = {kLaneX, 0.0f, kStartZ};
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.64f, 0.74f, 0.88f, 1.0f);
    spec.fogStart = 90.0f;
    MissionScene m = BuildMission(world, spec);
    BuildPass(world);

    const int chosen = PlayerPrefs::GetInt("Truck");
    const bool haveTruck = chosen >= 0 && chosen < kTruckCount;
    GameObject* truckTemp = BuildParkedTruckLook(world, chosen);

    // The excavator parked at the depot; the drivable one appears there at the switch. Its
    // bucket clears the rubble.
    ExcavatorSpec xs;
    xs.ground = kExcavatorParked;
    ExcavatorRig excavator = BuildExcavatorRig(world, xs);
    GameObject* remover = world.CreateGameObject("TerrainRemover", excavator.driveBucket);
    remover->tag = "TerrainRemover";
    remover->transform()->SetLocalPosition({0.0f, -0.6f, 0.5f});
    auto* removerBox = remover->AddComponent<BoxCollider>();
    removerBox->isTrigger = true;
    removerBox->size = {1.4f, 1.0f, 1.2f};
    excavator.drive->SetActive(false);
    FollowExcavator(m.camera->gameObject(), excavator);
    ExcavatorRig excavatorTemp = BuildParkedExcavator(world, xs);

    // The summit: the camera draws farther; the message before the descent.
    terrain::TriggerVolume(world, "SummitView", {kLaneX, kSummitHeight + 2.0f, -12.0f},
                           {10.0f, 4.0f, 4.0f})
        ->AddComponent<CameraFarIncrease>()
        ->MainCam = m.camera;
    GameObject* descent = MessagePanel(world, "DescentMsg", m.hud.root, ui::anchor::kTop, {780, 50},
                                       {0, -128}, kSteepDescent);
    terrain::TriggerVolume(world, "DescentMsgTrigger", {kLaneX, kSummitHeight + 2.0f, 12.0f},
                           {10.0f, 4.0f, 4.0f})
        ->AddComponent<DisplayMsg>()
        ->MsgShow = descent;
    // On the summit's lane: arrows pointing on over the crest, stripes running.
    StripedArrow(world, "CrestArrow1", {kLaneX, kSummitHeight + 0.05f, 2.0f}, 0.0f, 0.0f);
    StripedArrow(world, "CrestArrow2", {kLaneX, kSummitHeight + 0.05f, 20.0f}, 0.0f, 0.0f);

    // The depot station: truck to excavator.
    GameObject* station = terrain::TriggerVolume(
        world, "DepotStation", kStationCentre + Vector3(0.0f, 1.5f, 0.0f), {10.0f, 4.0f, 14.0f});
    station->tag = "ArrowTarget";
    BuildGoalArrow(world, "DepotArrow", station->transform(), {0.0f, 6.0f, 0.0f});
    auto* toExcavator = station->AddComponent<RescueLevel2Destination>();
    Button* excavatorBtn = BuildConfirmButton(world, m.hud, "ExcavatorChangeBtn", kToExcavator);
    ui::OnClick(excavatorBtn, toExcavator, "SwitchtoExcavatorBtnClick");
    models::Pivot(world, "DepotStop", nullptr, {kLaneX, 0.0f, kStationCentre.z + 12.0f});

    BuildRubble(world);

    // The tunnel yard: bay A tight beside the cutting's west wall (reverse in), bay B farther,
    // before the portal (drive in).
    GameObject* yard = world.CreateGameObject("TunnelYard");
    yard->tag = "ArrowTarget";
    yard->transform()->SetPosition({2.5f, 0.0f, 312.0f});
    BuildGoalArrow(world, "YardArrow", yard->transform(), {0.0f, 7.0f, 0.0f});
    const Vector3 bayA{-4.5f, 0.0f, 301.0f};
    const Vector3 bayB{6.5f, 0.0f, 321.0f};
    Button* parkA = BuildConfirmButton(world, m.hud, "BayAParkBtn", kPark);
    auto* goalA =
        BuildYardBay(world, yard, "BayA", bayA, {4.6f, 0, 6.5f}, {0.95f, 0.75f, 0.2f, 0.45f})
            ->AddComponent<Level9Clear>();
    goalA->ParkBtn = parkA->gameObject();
    ui::OnClick(parkA, goalA, "LevelClearBtnClick");
    Button* parkB = BuildConfirmButton(world, m.hud, "BayBParkBtn", kPark);
    auto* goalB =
        BuildYardBay(world, yard, "BayB", bayB, {7.0f, 0, 8.0f}, {0.2f, 0.95f, 0.35f, 0.45f})
            ->AddComponent<Level10Clear>();
    goalB->ParkBtn = parkB->gameObject();
    ui::OnClick(parkB, goalB, "LevelClearBtnClick");
    models::Pivot(world, "BayAPoint", nullptr, bayA);
    models::Pivot(world, "BayBPoint", nullptr, bayB);
    yard->SetActive(false);

    // Markers on the way.
    models::Pivot(world, "PassFoot", nullptr, {kLaneX, 0.0f, kPassFoot});
    models::Pivot(world, "Summit", nullptr, {kLaneX, kSummitHeight, 0.0f});
    models::Pivot(world, "DescentFoot", nullptr, {kLaneX, 0.0f, kDescentFoot});
    models::Pivot(world, "RubbleApproach", nullptr, {4.0f, 0.0f, kRubbleZ - 12.0f});
    models::Pivot(world, "RubbleThrough", nullptr, {4.0f, 0.0f, kRubbleZ + 8.0f});

    // The station's wiring.
    GameObject* clear = MessagePanel(world, "ClearRubbleMsg", m.hud.root, ui::anchor::kTop,
                                     {860, 50}, {0, -128}, kClearRubble);
    WireExcavatorStation(
        *toExcavator, m,
        {.ExcavatorChangeBtn = excavatorBtn->gameObject(),
         .TruckControl = haveTruck ? m.trucks[static_cast<std::size_t>(chosen)].truck : nullptr,
         .TruckTemp = truckTemp,
         .ExacuvatorControl = excavator.drive,
         .ExacuvatorTemp = excavatorTemp.drive,
         .ExcuvatorDestinationCollider = yard,
         .DisplayMsg = clear});
    // Each message goes a while after it shows.
    for (GameObject* msg : {descent, clear})
        msg->AddComponent<DestroyObject>();

    // The traffic: down the pass road's south-bound lane, back up by the old road. Clear of the
    // depot, the cutting and the yard.
    city::TrafficPlan plan;
    city::TrafficRing pass{kOldRoadX, kOncomingX, -215.0f, 188.0f, 2};
    pass.roadWidth = 7.0f;
    pass.cornerRadius = 10.0f;
    pass.paved = {false, false, false, false};
    plan.rings.push_back(pass);
    plan.workAreas.push_back({{2.5f, 0.0f, 272.0f}, {36.0f, 6.0f, 130.0f}});
    plan.seed = 13 * 5;
    const city::MissionTraffic traffic = city::AddMissionTraffic(world, m, plan);
    for (const TruckRig& rig : m.trucks)
        KeepTrafficMarksOffTheGround(rig, 0.15f);
    // The ring is laid out on level ground: stand its points, its reset point and the cars on
    // the pass (the cars steer by their waypoints' ground positions only).
    auto onGround = [&world](Transform* t) {
        Vector3 p = t->position();
        p.y += terrain::FieldHeightAt(world, p.x, p.z, 0.0f);
        t->SetPosition(p);
    };
    for (const traffic::TrafficLoop& loop : traffic.loops) {
        for (Transform* point : loop.waypoints)
            onGround(point);
        onGround(loop.resetPoint);
    }
    for (const traffic::TrafficCar& car : traffic.cars)
        onGround(car.root->transform());
}

}  // namespace kestrel::scenes
