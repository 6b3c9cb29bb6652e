// Build index 12, level 11: the feed container from the flooded field. The fields round the
// farm lie under water; only the dykes stand clear. The container excavator starts on the
// north dyke, drives 60 m to its end, where the feed container lies in the flood below, and
// lifts it out from the dyke's edge (`RescueLevel2DestinationChangetoConatinerPick`, then the
// work copy's `PickController`: boom down until the hooks reach the container). The pick hands
// the driving to the loaded excavator, which carries the container 14 m back and 125 m west
// along the farm dyke to the barn yard: the tight bay A between the hay stacks (`Level6Clear`,
// back in) or the wide bay B at the barn (`Level15Clear`, drive in) ends the mission. Off the
// dykes the excavator sinks into the flood (`VehicleDrop`).
//
// Layout: dyke tops at height 0 (north dyke x −5…5, z −60…17; farm dyke z −5…5, x −150…5; the
// barn yard x −165…−125, z −20…20; a 20 m square where the dykes meet); the fields' floor at the
// height where the container rests, about 3.2 m down, under water 1.2 m deep.
//
// Time allowance 300 s: an expert needs about 83 s (60 m and 150 m at 3.5 m/s, the lift, the
// buttons), so three stars need about 120 s and two about 180 s.
//
// Markers for drivers and tests: "DykeCorner" (where the dykes meet), "FarmDykeWaypoint"
// (on the farm dyke past the corner), "BayAPoint", "BayBPoint".

#include <cmath>
#include <string>

#include "game/levels/FloodWater.h"
#include "game/levels/Level15Clear.h"
#include "game/levels/Level6Clear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/container_strings.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 300.0f;
const Vector3 kStart{0.0f, 0.0f, -46.0f};
const Vector3 kPickPose{0.0f, 0.0f, 14.0f};
constexpr float kFloodDepth = 1.2f;

struct Rect2 {
    float cx, cz, hx, hz;
};
// The dykes and the yard, standing clear of the flood.
constexpr Rect2 kDry[] = {
    {0.0f, -21.5f, 5.0f, 38.5f},    // the north dyke
    {-72.5f, 0.0f, 77.5f, 5.0f},    // the farm dyke
    {-145.0f, 0.0f, 20.0f, 20.0f},  // the barn yard
    {0.0f, 0.0f, 10.0f, 10.0f},     // where the dykes meet, room to turn
};

/// How far (x, z) lies outside the dry ground.
float DryDistance(float x, float z) {
    float d = 1e9f;
    for (const Rect2& r : kDry)
        d = std::min(d, std::max(std::fabs(x - r.cx) - r.hx, std::fabs(z - r.cz) - r.hz));
    return std::max(0.0f, d);
}

struct Field {
    float floor;
    float Height(float x, float z) const {
        const float n = 0.15f * terrain::Noise(x * 0.08f, z * 0.08f);
        return Mathf::Lerp(n * 0.2f, floor, terrain::SmoothStep(0.0f, 2.4f, DryDistance(x, z)));
    }
};

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.34f, 0.48f, 0.22f, 1.0f};
    const Color track{0.50f, 0.42f, 0.30f, 1.0f};
    const Color mud{0.36f, 0.30f, 0.22f, 1.0f};
    const float d = DryDistance(p.x, p.z);
    const bool northTrack = std::fabs(p.x) < 3.5f && p.z < 17.0f;
    const bool farmTrack = std::fabs(p.z) < 3.5f && p.x > -150.0f && p.x < 3.5f;
    const float onTrack = northTrack || farmTrack ? 1.0f : 0.0f;
    Color c = Color::Lerp(grass, track, onTrack * 0.8f);
    c = Color::Lerp(c, mud, terrain::SmoothStep(0.5f, 2.5f, d));
    return Color::Lerp(c, Color(0.42f, 0.38f, 0.32f, 1.0f), terrain::SmoothStep(0.4f, 0.7f, slope));
}

void BuildFarm(World& world, float floor) {
    const Field field{floor};
    terrain::FieldSpec spec;
    spec.name = "Level11Terrain";
    spec.origin = {-200.0f, floor - 1.0f, -90.0f};
    spec.size = {260.0f, 6.0f, 180.0f};
    spec.resolution = 181;
    spec.height = [field](float x, float z) { return field.Height(x, z); };
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    terrain::WaterSpec water;
    water.name = "FloodWater";
    water.center = {-70.0f, floor + kFloodDepth, 0.0f};
    water.size = {260.0f, 180.0f};
    water.shallow = Color(0.26f, 0.42f, 0.48f, 0.6f);  // silty flood water
    water.deep = Color(0.08f, 0.20f, 0.28f, 1.0f);
    water.flow = {0.3f, 0.2f};
    terrain::BuildWater(world, water)->AddComponent<FloodWater>();

    // Off the dykes a vehicle sinks into the flood.
    const float y = floor + 0.5f;
    struct Zone {
        const char* name;
        Vector3 centre, size;
    };
    const Zone zones[] = {
        {"FloodEast", {45.0f, y, 0.0f}, {72.0f, 2.0f, 170.0f}},
        {"FloodNorthWest", {-95.0f, y, 48.0f}, {172.0f, 2.0f, 78.0f}},
        {"FloodNorth", {0.0f, y, 55.0f}, {18.0f, 2.0f, 64.0f}},
        {"FloodSouthWest", {-68.0f, y, -48.0f}, {118.0f, 2.0f, 78.0f}},
    };
    for (const Zone& z : zones)
        terrain::TriggerVolume(world, z.name, z.centre, z.size)->AddComponent<VehicleDrop>();

    // The farm: the barn, hay stacks, fence posts along the dykes, half-drowned trees.
    const Color barn{0.62f, 0.18f, 0.12f, 1.0f};
    terrain::SolidBox(world, "Barn", {-157.0f, 4.0f, -2.0f}, {12.0f, 8.0f, 26.0f}, barn);
    terrain::SolidBox(world, "BarnRoof", {-157.0f, 8.4f, -2.0f}, {13.0f, 0.8f, 27.0f},
                      {0.30f, 0.28f, 0.27f, 1.0f});
    const Color hay{0.86f, 0.74f, 0.38f, 1.0f};
    for (const float x : {-137.25f, -128.75f})
        terrain::SolidBox(world, "HayStack", {x, 1.2f, 12.0f}, {3.5f, 2.4f, 8.0f}, hay);
    terrain::SolidBox(world, "HayStackBack", {-133.0f, 1.2f, 17.5f}, {12.0f, 2.4f, 3.0f}, hay);
    // Marker posts along the dyke edges (looks only: a track may brush past them).
    Material* post = models::SharedMaterial("dyke_post", {0.92f, 0.92f, 0.90f, 1.0f});
    Material* band = models::SharedMaterial("dyke_post_band", {0.85f, 0.20f, 0.12f, 1.0f});
    GameObject* posts = models::Pivot(world, "DykePosts", nullptr, Vector3::zero());
    auto postAt = [&](float x, float z) {
        models::Box(world, "DykePost", posts->transform(), {x, 0.5f, z}, {0.14f, 1.0f, 0.14f},
                    post);
        models::Box(world, "DykePostBand", posts->transform(), {x, 0.85f, z}, {0.16f, 0.14f, 0.16f},
                    band);
    };
    for (float z = -56.0f; z < 10.0f; z += 8.0f) {
        postAt(-4.8f, z);
        postAt(4.8f, z);
    }
    for (float x = -124.0f; x < -10.0f; x += 8.0f) {
        postAt(x, -4.8f);
        postAt(x, 4.8f);
    }
    int tree = 0;
    for (float z = -80.0f; z < 85.0f; z += 15.0f) {
        for (float x = -190.0f; x < 55.0f; x += 17.0f) {
            const float jx = x + 5.0f * terrain::Noise(x * 0.3f, z * 0.3f);
            const float jz = z + 5.0f * terrain::Noise(z * 0.3f + 7.0f, x * 0.3f);
            if (DryDistance(jx, jz) < 8.0f || (std::fabs(jx) < 12.0f && jz > 10.0f && jz < 32.0f))
                continue;
            terrain::Tree(world, "FloodTree" + std::to_string(++tree),
                          {jx, field.Height(jx, jz) - 0.2f, jz}, 1.2f);
        }
    }
    models::Pivot(world, "DykeCorner", nullptr, {0.0f, 0.0f, 0.0f});
    models::Pivot(world, "FarmDykeWaypoint", nullptr, {-18.0f, 0.0f, 0.0f});
}

}  // namespace

void BuildScene12(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ContainerStrings::Get("objective_level11");
    spec.failReason = ContainerStrings::Get("fail_level11");
    spec.description = ContainerStrings::Get("description_level11");
    spec.truckStart = {-140.0f, 0.0f, -10.0f};  // no truck works here
    spec.sky = Color(0.58f, 0.64f, 0.70f, 1.0f);
    spec.fogStart = 70.0f;
    spec.farPlane = 260.0f;
    MissionScene m = BuildMission(world, spec);

    // The container excavator on the north dyke.
    ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", kStart, 0.0f);
    xs.arm = ArmSet::SandArm;
    ExcavatorRig xa = BuildExcavatorRig(world, xs);
    AddExcavatorToCamera(world, m, xa);

    // The barn yard with its two bays, shown by the pick.
    GameObject* yard = world.CreateGameObject("BarnYard");
    yard->transform()->SetPosition({-140.0f, 0.0f, 0.0f});
    BuildGoalArrow(world, "YardArrow", yard->transform(), {0.0f, 7.0f, 0.0f});
    Button* parkA =
        BuildConfirmButton(world, m.hud, "BayAParkBtn", ContainerStrings::Get("park_here"));
    Button* parkB =
        BuildConfirmButton(world, m.hud, "BayBParkBtn", ContainerStrings::Get("park_here"));
    const Vector3 bayA{-133.0f, 0.0f, 11.0f};
    const Vector3 bayB{-145.0f, 0.0f, -2.0f};
    auto* goalA = BuildPostedYardBay(world, yard, "BayA", bayA, {4.6f, 0.0f, 7.0f},
                                     {0.95f, 0.75f, 0.2f, 0.45f})
                      ->AddComponent<Level6Clear>();
    auto* goalB = BuildPostedYardBay(world, yard, "BayB", bayB, {8.0f, 0.0f, 9.0f},
                                     {0.2f, 0.95f, 0.35f, 0.45f})
                      ->AddComponent<Level15Clear>();
    goalA->ExcuvatorParkBtn = parkA->gameObject();
    goalB->ExcuvatorParkBtn = parkB->gameObject();
    ui::OnClick(parkA, goalA, "LevelClearBtnClick");
    ui::OnClick(parkB, goalB, "LevelClearBtnClick");
    models::Pivot(world, "BayAPoint", nullptr, bayA);
    models::Pivot(world, "BayBPoint", nullptr, bayB);
    // The way: arrows on the farm dyke pointing west.
    for (int i = 0; i < 4; ++i) {
        terrain::GuidanceArrow(world, "DykeWayArrow" + std::to_string(i + 1),
                               {-12.0f - 28.0f * static_cast<float>(i), 0.15f, 0.0f}, -90.0f, 0.0f,
                               3.5f, 0.12f)
            ->transform()
            ->SetParent(yard->transform(), true);
    }
    yard->SetActive(false);

    // The pick at the north dyke's end; the container lies in the flood below it.
    ContainerPickSpec ps;
    ps.ground = kPickPose;
    ps.kind = ContainerKind::Feed;
    ps.destination = yard;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    pick.standing->name = "FeedContainer";
    for (GearButtonGoal* g :
         {static_cast<GearButtonGoal*>(goalA), static_cast<GearButtonGoal*>(goalB)}) {
        g->GearButton1 = pick.buttons.GearButton1;
        g->GearButton2 = pick.buttons.GearButton2;
        g->GearButton3 = pick.buttons.GearButton3;
    }
    BuildFarm(world, pick.restPoint.y);

    // What to do next, for a while after the pick.
    GameObject* carry = MessagePanel(world, "CarryToBarnMsg", m.hud.root, ui::anchor::kTop,
                                     {760, 50}, {0, -128}, ContainerStrings::Get("carry_to_barn"));
    carry->AddComponent<DestroyObject>();
    ui::OnClickShow(pick.pickButton, carry, true);

    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
}

}  // namespace kestrel::scenes
