// Build index 30, level 29: the skip in the market street. A builder's skip has toppled into
// the open roadworks trench at the west end of the market street. The container excavator
// starts 30 m down the street, drives into the pick station beside the trench
// (`RescueLevel2DestinationChangetoConatinerPick`), and the work copy lowers its hooks onto the
// skip (`PickController`); the pick hands the driving to the loaded excavator, which carries
// the skip 240 m east along the market street, past the market square, against the traffic
// coming the other way, and into the recycling yard: the tight bay A between the skip stacks
// (`Level16Clear`, back in) or the wide bay B straight ahead of the gate (`Level19Clear`) ends
// the mission.
//
// Layout: the street along x (centre z = 0, asphalt z −9…9, pavements to ±13), ground 0; the
// trench in its north lane round the pick point (its floor where the toppled skip rests, about
// 3 m down); the market square north of the street at x 60…120; the recycling yard north of
// the street at x 232…290 behind its gate (x 238…250). Traffic: a ring round the market square
// whose south side is the street's north lane (westbound, so the loaded excavator meets it
// head-on in the south lane), and one round the district south of the street.
//
// Time allowance 450 s: an expert needs about 126 s (30 m and 280 m at 3.5 m/s in the street,
// the lift, the buttons), so three stars need about 180 s and two about 270 s.
//
// Markers for drivers and tests: "StreetEast" (in the south lane before the yard's gate),
// "YardGate", "BayAPoint", "BayBPoint".

#include <cmath>
#include <string>

#include "game/levels/Level16Clear.h"
#include "game/levels/Level19Clear.h"
#include "game/mechanics/DestroyObject.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/city.h"
#include "scenes/builders/container_strings.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rescue.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 450.0f;
const Vector3 kStart{-30.0f, 0.0f, -4.5f};
const Vector3 kPickPose{0.0f, 0.0f, -3.5f};
constexpr float kStreetHalf = 9.0f;
constexpr float kPavement = 4.0f;

struct Trench {
    float west, east, south, north, floor;
};

void BuildStreet(World& world, const Trench& trench) {
    // The ground: four solid slabs round the trench's hole, the trench's floor below.
    const Color paving{0.62f, 0.60f, 0.56f, 1.0f};
    const float x0 = -70.0f, x1 = 350.0f, z0 = -130.0f, z1 = 130.0f, depth = 4.0f;
    auto slab = [&](const std::string& name, float xa, float xb, float za, float zb) {
        terrain::SolidBox(world, name, {(xa + xb) * 0.5f, -depth * 0.5f, (za + zb) * 0.5f},
                          {xb - xa, depth, zb - za}, paving);
    };
    slab("GroundWest", x0, trench.west, z0, z1);
    slab("GroundEast", trench.east, x1, z0, z1);
    slab("GroundSouth", trench.west, trench.east, z0, trench.south);
    slab("GroundNorth", trench.west, trench.east, trench.north, z1);
    const Color earth{0.42f, 0.33f, 0.24f, 1.0f};
    terrain::SolidBox(world, "TrenchFloor",
                      {(trench.west + trench.east) * 0.5f, trench.floor - 0.5f,
                       (trench.south + trench.north) * 0.5f},
                      {trench.east - trench.west, 1.0f, trench.north - trench.south}, earth);
    // The dug earth of its walls, and the street's asphalt and centre line over the slabs.
    Material* dug = models::SharedMaterial("trench_earth", earth);
    GameObject* street = models::Pivot(world, "MarketStreet", nullptr, Vector3::zero());
    const float wallH = -trench.floor;
    const float cx = (trench.west + trench.east) * 0.5f, cz = (trench.south + trench.north) * 0.5f;
    models::Box(world, "TrenchWall", street->transform(), {cx, -wallH * 0.5f, trench.south + 0.02f},
                {trench.east - trench.west, wallH, 0.04f}, dug);
    models::Box(world, "TrenchWall", street->transform(), {cx, -wallH * 0.5f, trench.north - 0.02f},
                {trench.east - trench.west, wallH, 0.04f}, dug);
    models::Box(world, "TrenchWall", street->transform(), {trench.west + 0.02f, -wallH * 0.5f, cz},
                {0.04f, wallH, trench.north - trench.south}, dug);
    models::Box(world, "TrenchWall", street->transform(), {trench.east - 0.02f, -wallH * 0.5f, cz},
                {0.04f, wallH, trench.north - trench.south}, dug);
    Material* asphalt =
        models::SharedMaterial("market_street_asphalt", {0.22f, 0.22f, 0.24f, 1.0f});
    Material* line = models::SharedMaterial("market_street_line", {0.92f, 0.92f, 0.88f, 1.0f});
    // The asphalt either side of the trench's hole.
    models::Box(world, "Asphalt", street->transform(), {(x0 + trench.west) * 0.5f, 0.006f, 0.0f},
                {trench.west - x0, 0.012f, 2.0f * kStreetHalf}, asphalt);
    models::Box(world, "Asphalt", street->transform(), {(trench.east + x1) * 0.5f, 0.006f, 0.0f},
                {x1 - trench.east, 0.012f, 2.0f * kStreetHalf}, asphalt);
    models::Box(world, "Asphalt", street->transform(),
                {cx, 0.006f, (-kStreetHalf + trench.south) * 0.5f},
                {trench.east - trench.west, 0.012f, trench.south + kStreetHalf}, asphalt);
    models::Box(world, "Asphalt", street->transform(),
                {cx, 0.006f, (trench.north + kStreetHalf) * 0.5f},
                {trench.east - trench.west, 0.012f, kStreetHalf - trench.north}, asphalt);
    for (float x = x0 + 4.0f; x < x1; x += 12.0f) {
        if (x + 3.0f > trench.west - 3.0f && x - 3.0f < trench.east + 3.0f)
            continue;
        models::Box(world, "CentreLine", street->transform(), {x, 0.016f, 0.0f},
                    {6.0f, 0.01f, 0.18f}, line);
    }
    // Kerbs along both sides of the street.
    Material* kerb = models::SharedMaterial("market_street_kerb", {0.78f, 0.77f, 0.74f, 1.0f});
    for (const float side : {-1.0f, 1.0f}) {
        models::Box(world, "Kerb", street->transform(),
                    {(x0 + x1) * 0.5f, 0.06f, side * kStreetHalf}, {x1 - x0, 0.12f, 0.25f}, kerb);
    }

    // The trench's barriers (solid) with warning lamps, and the digger's spoil beside it.
    const Color barrier{0.95f, 0.95f, 0.92f, 1.0f};
    const Color red{0.88f, 0.16f, 0.12f, 1.0f};
    const float w = trench.east - trench.west + 1.6f;
    const float d = trench.north - trench.south + 1.6f;
    terrain::SolidBox(world, "TrenchBarrierNorth", {cx, 0.45f, trench.north + 0.8f},
                      {w, 0.9f, 0.2f}, barrier);
    terrain::SolidBox(world, "TrenchBarrierSouth", {cx, 0.45f, trench.south - 0.8f},
                      {w, 0.9f, 0.2f}, barrier);
    terrain::SolidBox(world, "TrenchBarrierWest", {trench.west - 0.8f, 0.45f, cz}, {0.2f, 0.9f, d},
                      barrier);
    terrain::SolidBox(world, "TrenchBarrierEast", {trench.east + 0.8f, 0.45f, cz}, {0.2f, 0.9f, d},
                      barrier);
    Material* stripe = models::SharedMaterial("trench_stripe", red);
    Material* lamp =
        models::SharedMaterial("trench_lamp", {1.0f, 0.62f, 0.10f, 1.0f}, ShaderKind::Unlit);
    GameObject* marks = models::Pivot(world, "TrenchMarks", nullptr, Vector3::zero());
    for (const float z : {trench.north + 0.8f, trench.south - 0.8f}) {
        models::Box(world, "Stripe", marks->transform(), {cx, 0.7f, z}, {w, 0.18f, 0.22f}, stripe);
        for (const float x : {trench.west - 0.8f, trench.east + 0.8f})
            models::Box(world, "Lamp", marks->transform(), {x, 1.0f, z}, {0.16f, 0.16f, 0.16f},
                        lamp);
    }
    terrain::Rock(world, "SpoilHeap", {trench.east + 5.0f, 0.0f, 6.5f}, {3.0f, 1.4f, 2.5f});

    // The street's houses: a row south of it, and north of it between the side roads, the
    // square and the yard.
    const Color walls[] = {{0.86f, 0.78f, 0.64f, 1.0f},
                           {0.74f, 0.52f, 0.42f, 1.0f},
                           {0.88f, 0.86f, 0.80f, 1.0f},
                           {0.62f, 0.66f, 0.70f, 1.0f}};
    int n = 0;
    auto row = [&](float fromX, float toX, float z, float side) {
        for (float x = fromX; x + 10.0f <= toX; x += 14.0f) {
            const float h = 8.0f + 5.0f * std::fabs(terrain::Noise(x * 0.11f, side));
            ++n;
            terrain::SolidBox(world, "House" + std::to_string(n),
                              {x + 6.0f, h * 0.5f, z + side * 5.0f}, {12.0f, h, 10.0f},
                              walls[n % 4]);
        }
    };
    row(-70.0f, 320.0f, -(kStreetHalf + kPavement), -1.0f);
    row(-70.0f, 28.0f, kStreetHalf + kPavement, 1.0f);
    row(128.0f, 196.0f, kStreetHalf + kPavement, 1.0f);
    row(300.0f, 350.0f, kStreetHalf + kPavement, 1.0f);
    // Lamp posts along both pavements.
    Material* pole = models::SharedMaterial("street_lamp_pole", {0.25f, 0.27f, 0.30f, 1.0f});
    GameObject* lamps = models::Pivot(world, "StreetLamps", nullptr, Vector3::zero());
    for (float x = -60.0f; x < 320.0f; x += 24.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            models::Part(world, "LampPost", lamps->transform(), models::UnitCylinder(),
                         {x, 2.5f, side * (kStreetHalf + 1.0f)}, {0.16f, 5.0f, 0.16f}, pole);
        }
    }
}

void BuildYardWalls(World& world) {
    const Color wall{0.60f, 0.60f, 0.58f, 1.0f};
    // Yard x 232…290, z 13…55; the gate in its south wall at x 238…250.
    terrain::SolidBox(world, "YardWallSouthWest", {235.0f, 1.2f, 13.5f}, {6.0f, 2.4f, 0.4f}, wall);
    terrain::SolidBox(world, "YardWallSouthEast", {270.0f, 1.2f, 13.5f}, {40.0f, 2.4f, 0.4f}, wall);
    terrain::SolidBox(world, "YardWallWest", {232.0f, 1.2f, 34.0f}, {0.4f, 2.4f, 42.0f}, wall);
    terrain::SolidBox(world, "YardWallEast", {290.0f, 1.2f, 34.0f}, {0.4f, 2.4f, 42.0f}, wall);
    terrain::SolidBox(world, "YardWallNorth", {261.0f, 1.2f, 55.0f}, {58.0f, 2.4f, 0.4f}, wall);
    // Stacks of empty skips either side of bay A, and the sorting bins along the north wall.
    for (const float x : {261.4f, 270.6f}) {
        GameObject* stack = BuildGroundContainer(world, "SkipStack", {x, 0.0f, 32.0f},
                                                 {0.0f, 0.0f, 0.0f}, ContainerKind::Skip);
        BuildContainerModel(world, "SkipStackTop", stack->transform(), {0.0f, 1.35f, 0.0f},
                            Vector3::zero(), ContainerKind::Skip);
    }
    const Color bins[] = {{0.20f, 0.45f, 0.75f, 1.0f},
                          {0.85f, 0.70f, 0.15f, 1.0f},
                          {0.25f, 0.55f, 0.30f, 1.0f},
                          {0.45f, 0.45f, 0.45f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        terrain::SolidBox(world, "SortingBin" + std::to_string(i + 1),
                          {258.0f + 8.0f * static_cast<float>(i), 1.0f, 51.5f}, {6.0f, 2.0f, 4.0f},
                          bins[i]);
    }
    GameObject* sign = models::Pivot(world, "YardSign", nullptr, {244.0f, 0.0f, 13.0f});
    models::Box(world, "SignBoard", sign->transform(), {0.0f, 3.6f, 0.0f}, {12.4f, 1.1f, 0.15f},
                models::SharedMaterial("yard_sign", {0.16f, 0.50f, 0.26f, 1.0f}));
    for (const float x : {-6.0f, 6.0f}) {
        models::Part(world, "SignPost", sign->transform(), models::UnitCylinder(), {x, 1.6f, 0.0f},
                     {0.2f, 3.2f, 0.2f},
                     models::SharedMaterial("yard_sign_post", {0.3f, 0.3f, 0.32f, 1.0f}));
    }
}

}  // namespace

void BuildScene30(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ContainerStrings::Get("objective_level29");
    spec.failReason = ContainerStrings::Get("fail_level29");
    spec.description = ContainerStrings::Get("description_level29");
    spec.truckStart = {-50.0f, 0.0f, -60.0f};  // no truck works here
    spec.sky = Color(0.64f, 0.76f, 0.88f, 1.0f);
    spec.fogStart = 90.0f;
    spec.farPlane = 320.0f;
    MissionScene m = BuildMission(world, spec);

    // The container excavator, down the street west of the trench.
    ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", kStart, 90.0f);
    ExcavatorRig xa = BuildExcavatorRig(world, xs);
    AddExcavatorToCamera(world, m, xa);

    // The toppled skip in the trench: on its side, its open top to the west, its roof edge
    // under the hooks when the pick button shows.
    const Vector3 hooks = ContainerPickPoint(xa, kPickPose, 0.0f);
    const Vector3 skip = ContainerSize(ContainerKind::Skip);
    const float floor = hooks.y - kContainerHookDrop - skip.x;
    const Trench trench{hooks.x - 4.0f, hooks.x + 4.0f, hooks.z - 2.2f, hooks.z + 1.8f, floor};
    GameObject* toppled = BuildGroundContainer(
        world, "ToppledSkip", {hooks.x, floor + skip.x * 0.5f, hooks.z - skip.y * 0.5f},
        {0.0f, 90.0f, 90.0f}, ContainerKind::Skip);

    // The recycling yard with its two bays, shown by the pick.
    GameObject* yard = world.CreateGameObject("RecyclingYard");
    yard->transform()->SetPosition({261.0f, 0.0f, 34.0f});
    BuildGoalArrow(world, "YardArrow", yard->transform(), {0.0f, 8.0f, 0.0f});
    Button* parkA =
        BuildConfirmButton(world, m.hud, "BayAParkBtn", ContainerStrings::Get("park_here"));
    Button* parkB =
        BuildConfirmButton(world, m.hud, "BayBParkBtn", ContainerStrings::Get("park_here"));
    const Vector3 bayA{266.0f, 0.0f, 31.0f};
    const Vector3 bayB{244.0f, 0.0f, 30.0f};
    auto* goalA = BuildPostedYardBay(world, yard, "BayA", bayA, {4.6f, 0.0f, 7.0f},
                                     {0.95f, 0.75f, 0.2f, 0.45f})
                      ->AddComponent<Level16Clear>();
    auto* goalB = BuildPostedYardBay(world, yard, "BayB", bayB, {9.0f, 0.0f, 9.0f},
                                     {0.2f, 0.95f, 0.35f, 0.45f})
                      ->AddComponent<Level19Clear>();
    goalA->ExcuvatorParkBtn = parkA->gameObject();
    goalB->ExcuvatorParkBtn = parkB->gameObject();
    ui::OnClick(parkA, goalA, "LevelClearBtnClick");
    ui::OnClick(parkB, goalB, "LevelClearBtnClick");
    models::Pivot(world, "BayAPoint", nullptr, bayA);
    models::Pivot(world, "BayBPoint", nullptr, bayB);
    models::Pivot(world, "YardGate", nullptr, {244.0f, 0.0f, 13.0f});
    models::Pivot(world, "StreetEast", nullptr, {244.0f, 0.0f, -4.5f});
    // The way: arrows in the south lane pointing east, and one at the gate.
    for (int i = 0; i < 5; ++i) {
        terrain::GuidanceArrow(world, "StreetWayArrow" + std::to_string(i + 1),
                               {20.0f + 48.0f * static_cast<float>(i), 0.12f, -4.5f}, 90.0f, 0.0f,
                               3.5f, 0.12f)
            ->transform()
            ->SetParent(yard->transform(), true);
    }
    terrain::GuidanceArrow(world, "GateWayArrow", {244.0f, 0.12f, 4.0f}, 0.0f, 0.0f, 3.5f, 0.12f)
        ->transform()
        ->SetParent(yard->transform(), true);
    yard->SetActive(false);

    ContainerPickSpec ps;
    ps.ground = kPickPose;
    ps.kind = ContainerKind::Skip;
    ps.standing = toppled;
    ps.destination = yard;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    goalA->GearButton1 = pick.buttons.GearButton1;
    goalA->GearButton2 = pick.buttons.GearButton2;
    goalA->GearButton3 = pick.buttons.GearButton3;

    BuildStreet(world, trench);
    BuildYardWalls(world);
    city::Layout square;
    square.origin = {53.0f, 0.0f, 6.0f};  // block (0, 0) at x 60…120, z 13…73
    city::BuildMarketSquare(world, square, 0, 0);

    GameObject* carry =
        MessagePanel(world, "ThroughTrafficMsg", m.hud.root, ui::anchor::kTop, {760, 50}, {0, -128},
                     ContainerStrings::Get("through_traffic"));
    carry->AddComponent<DestroyObject>();
    ui::OnClickShow(pick.pickButton, carry, true);
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);

    // Traffic round the market square (the street's north lane is its south side) and round
    // the district south of the street; the trench, the street's south lane and the yard stay
    // clear of it.
    city::TrafficPlan plan;
    city::TrafficRing squareRing{40.0f, 210.0f, 4.5f, 90.0f, 6};
    squareRing.paved = {true, true, true, false};
    plan.rings.push_back(squareRing);
    plan.rings.push_back({20.0f, 200.0f, -110.0f, -40.0f, 3});
    plan.workAreas.push_back({{0.0f, 0.0f, 0.0f}, {60.0f, 6.0f, 18.0f}});
    plan.workAreas.push_back({{144.0f, 0.0f, -4.5f}, {210.0f, 6.0f, 4.0f}});
    plan.workAreas.push_back({{261.0f, 0.0f, 34.0f}, {58.0f, 6.0f, 42.0f}});
    plan.seed = 30;
    city::AddMissionTraffic(world, m, plan);
    MarkPickForTraffic(world, pick);
}

}  // namespace kestrel::scenes
