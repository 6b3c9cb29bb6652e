// Build index 9, level 8: the mountain road after a rockfall. The road runs north along a
// ledge between the mountain (west) and a ravine (east). Boulders lie across it; as the level
// starts, more of them come down the mountainside further up the road, 0.3 s apart
// (`Stones_activation` shows Stone16 … Stone22, which fall from above the slope). The player
// lowers the bulldozer's blade and pushes boulders east over the edge: three boulders on the
// ravine floor clear the mission (`StoneDropping`, retagging each so it counts once). A
// bulldozer that follows them over the edge falls (`VehicleDrop`).
//
// Time allowance: 270 s. An expert pushes the three nearest boulders (20–40 m up the road,
// each about 12 m from the edge) in about 75 s; a careful run of 110–160 s keeps two stars.
//
// Markers for drivers and tests: "Push<k>Start" west of boulder k (k = 1, 2, 3, the nearest
// three: Stone1, Stone2, Stone3) on the line to "Push<k>End" near the edge, "FallPoint" (the
// ravine floor), "RockfallSign" (shown 2.5 s after the start by a delayed activator,
// `activateWithDelay`), "EdgeTarget" (the pointer's target, at the edge).

#include <cmath>
#include <string>

#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowController.h"
#include "game/levels/VehicleDrop.h"
#include "game/levels/tutr.h"
#include "game/mechanics/StoneDropping.h"
#include "game/mechanics/Stones_activation.h"
#include "game/mechanics/activateWithDelay.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 270.0f;
constexpr float kEdgeX = 8.0f;
constexpr float kRavineFloor = -16.0f;
constexpr float kWallX = -13.5f;
// The rockfall sign shows once the boulders are down (Stone22 shows 2.1 s after the start).
constexpr float kSignDelay = 2.5f;

float Height(float x, float z) {
    // The road climbs gently north; the mountain rises west of it.
    const float road = 0.02f * std::max(z - 50.0f, 0.0f);
    const float mountain = terrain::SmoothStep(kWallX, kWallX - 14.0f, x) *
                           (22.0f + 5.0f * terrain::Noise(z * 0.05f, 2.0f));
    const float ledge = road + mountain;
    // The ravine east of the edge: steep sides down to a stony floor, a river beyond.
    const float drop = terrain::SmoothStep(kEdgeX, kEdgeX + 4.5f, x);
    const float far = terrain::SmoothStep(40.0f, 60.0f, x) * 18.0f;
    return Mathf::LerpUnclamped(ledge, kRavineFloor + far, drop);
}

Color GroundColor(Vector3 p, float slope) {
    const Color asphalt{0.34f, 0.34f, 0.35f, 1.0f};
    const Color verge{0.46f, 0.52f, 0.30f, 1.0f};
    const Color rock{0.50f, 0.46f, 0.42f, 1.0f};
    const Color scree{0.60f, 0.57f, 0.52f, 1.0f};
    const float n = terrain::Noise(p.x * 0.4f, p.z * 0.4f);
    Color c = Color::Lerp(verge, scree, 0.5f + 0.5f * n);
    const bool onRoad = p.x > -7.0f && p.x < 5.5f && slope < 0.2f;
    if (onRoad)
        c = Color::Lerp(asphalt, scree, 0.15f + 0.1f * n);
    c = Color::Lerp(c, rock, terrain::SmoothStep(0.3f, 0.55f, slope));
    const float shade = 1.0f + 0.06f * terrain::Noise(p.x * 1.7f, p.z * 1.7f);
    return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
}

void BuildTerrain(World& world) {
    terrain::FieldSpec spec;
    spec.name = "MountainRoadTerrain";
    spec.origin = {-60.0f, -17.0f, -50.0f};
    spec.size = {130.0f, 50.0f, 190.0f};
    spec.resolution = 161;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    terrain::Water(world, "RavineRiver", {30.0f, kRavineFloor + 0.4f, 40.0f}, {30.0f, 190.0f});
}

// A boulder: a big loose stone tagged "Stone".
GameObject* Boulder(World& world, Transform* parent, int n, Vector3 at, float size) {
    GameObject* boulder =
        LooseStone(world, "Stone" + std::to_string(n), parent, at,
                   {size * 1.15f, size * 0.9f, size}, 23.0f * static_cast<float>(n), "Stone");
    boulder->GetComponent<Rigidbody>()->settlesInPlace = true;  // none left rocking on the road
    return boulder;
}

void BuildBoulders(World& world, const MissionScene& m) {
    GameObject* root = world.CreateGameObject("Boulders");
    auto* fall = root->AddComponent<Stones_activation>();
    (void)m;
    // The three nearest lie in the middle of the road; the others further up it.
    const struct {
        float x, z, size;
    } lying[15] = {{-1.0f, 22.0f, 1.3f}, {0.0f, 31.0f, 1.2f},  {-0.5f, 40.0f, 1.35f},
                   {4.0f, 50.0f, 1.1f},  {-8.5f, 48.0f, 1.4f}, {-2.0f, 46.0f, 1.0f},
                   {-5.0f, 52.0f, 1.2f}, {-1.0f, 58.0f, 1.5f}, {2.5f, 63.0f, 1.1f},
                   {-6.0f, 68.0f, 1.3f}, {1.0f, 74.0f, 1.2f},  {-3.5f, 80.0f, 1.4f},
                   {3.0f, 86.0f, 1.0f},  {-8.0f, 90.0f, 1.2f}, {-2.0f, 95.0f, 1.3f}};
    Ref<GameObject>* fields[] = {&fall->Stone1,  &fall->Stone2,  &fall->Stone3,  &fall->Stone4,
                                 &fall->Stone5,  &fall->Stone6,  &fall->Stone7,  &fall->Stone8,
                                 &fall->Stone9,  &fall->Stone10, &fall->Stone11, &fall->Stone12,
                                 &fall->Stone13, &fall->Stone14, &fall->Stone15, &fall->Stone16,
                                 &fall->Stone17, &fall->Stone18, &fall->Stone19, &fall->Stone20,
                                 &fall->Stone21, &fall->Stone22};
    for (int i = 0; i < 15; ++i) {
        const auto& b = lying[i];
        *fields[i] = Boulder(world, root->transform(), i + 1, {b.x, Height(b.x, b.z), b.z}, b.size);
    }
    // The rockfall: seven boulders high on the slope above the road, shown one by one; they
    // tumble down onto the road beyond the work area.
    for (int i = 0; i < 7; ++i) {
        const float z = 56.0f + 5.0f * static_cast<float>(i);
        const float x = kWallX - 4.0f - 1.5f * static_cast<float>(i % 3);
        GameObject* b = Boulder(world, root->transform(), 16 + i, {x, Height(x, z) + 1.5f, z},
                                1.0f + 0.1f * static_cast<float>(i % 4));
        b->SetActive(false);
        *fields[15 + i] = b;
    }
}

void BuildRavine(World& world) {
    // The ravine floor counts the boulders pushed over the edge and catches a falling
    // bulldozer. Both reach back to the foot of the drop (it ends 4.5 m past the edge), so a
    // boulder that comes to rest against the slope still counts.
    GameObject* pit = terrain::TriggerVolume(
        world, "RavineFloor", {kEdgeX + 19.5f, kRavineFloor + 2.5f, 40.0f}, {35.0f, 7.0f, 180.0f});
    pit->AddComponent<StoneDropping>();
    GameObject* fall =
        terrain::TriggerVolume(world, "RavineFallZone",
                               {kEdgeX + 19.5f, kRavineFloor + 3.0f, 40.0f}, {35.0f, 8.0f, 180.0f});
    fall->AddComponent<VehicleDrop>();
    models::Pivot(world, "FallPoint", nullptr, {kEdgeX + 14.0f, kRavineFloor, 30.0f});
}

void BuildMarkers(World& world) {
    const float zs[3] = {22.0f, 31.0f, 40.0f};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        models::Pivot(world, "Push" + n + "Start", nullptr, {-9.0f, 0.0f, zs[k]}, {0, 90, 0});
        models::Pivot(world, "Push" + n + "End", nullptr, {6.1f, 0.0f, zs[k]}, {0, 90, 0});
    }
}

void BuildGuidance(World& world, const BulldozerRig& rig) {
    // Arrows from the start to the first boulder, gone once the bulldozer gets there (`tutr`),
    // and arrows at the edge pointing over it.
    GameObject* arrows = world.CreateGameObject("StartArrows");
    for (int i = 0; i < 2; ++i) {
        const float z = 7.0f + 6.0f * static_cast<float>(i);
        GameObject* a = terrain::GuidanceArrow(world, "StartArrow" + std::to_string(i + 1),
                                               {-2.0f, 0.12f, z}, -10.0f, 0.0f, 3.6f, 0.12f);
        a->transform()->SetParent(arrows->transform(), true);
    }
    GameObject* marker =
        terrain::TriggerVolume(world, "TutorialMarker", {-4.0f, 1.5f, 17.0f}, {12.0f, 3.0f, 3.0f});
    auto* t = marker->AddComponent<tutr>();
    t->arrows = arrows;
    (void)rig;
    // The edge: arrows on the road sliding toward it, and the pointer's target at its middle.
    GameObject* edge = world.CreateGameObject("EdgeArrows");
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const float z = 22.0f + 9.0f * static_cast<float>(k);
        GameObject* a = terrain::GuidanceArrow(world, "EdgeArrow" + n, {6.2f, 0.14f, z}, 90.0f,
                                               0.0f, 2.6f, 0.12f);
        a->transform()->SetParent(edge->transform(), true);
        auto* slide = a->AddComponent<ArrowAnim>();
        slide->Target1 =
            models::Pivot(world, "EdgeArrow" + n + "Near", edge->transform(), {5.0f, 0.14f, z})
                ->transform();
        slide->Target2 =
            models::Pivot(world, "EdgeArrow" + n + "Far", edge->transform(), {6.2f, 0.14f, z})
                ->transform();
        slide->speed = 1.0f;
    }
    models::Pivot(world, "EdgeTarget", edge->transform(), {kEdgeX, 0.0f, 31.0f})->tag =
        ArrowController::kTargetTag;
    // The rockfall warning sign by the road, shown a moment after the start.
    GameObject* sign = models::Pivot(world, "RockfallSign", nullptr, {5.5f, 0.0f, 12.0f});
    Material* red = models::SharedMaterial("sign_red", {0.85f, 0.12f, 0.10f, 1.0f});
    Material* white = models::SharedMaterial("sign_white", {0.95f, 0.95f, 0.95f, 1.0f});
    Material* pole = models::SharedMaterial("sign_pole", {0.55f, 0.56f, 0.58f, 1.0f});
    models::Part(world, "Pole", sign->transform(), models::UnitCylinder(), {0, 1.1f, 0},
                 {0.1f, 2.2f, 0.1f}, pole);
    models::Box(world, "Board", sign->transform(), {0, 2.4f, 0}, {1.2f, 1.0f, 0.06f}, red,
                {0, 200.0f, 0});
    models::Box(world, "Face", sign->transform(), {0, 2.4f, -0.04f}, {1.0f, 0.8f, 0.02f}, white,
                {0, 200.0f, 0});
    // The pictogram: a slope with rocks tumbling down it.
    Material* black = models::SharedMaterial("sign_black", {0.08f, 0.08f, 0.08f, 1.0f});
    GameObject* picture =
        models::Pivot(world, "Pictogram", sign->transform(), {0, 2.4f, -0.08f}, {0, 200.0f, 0});
    Transform* pt = picture->transform();
    models::Box(world, "Slope", pt, {0.05f, -0.1f, 0}, {0.8f, 0.07f, 0.02f}, black, {0, 0, -32.0f});
    const Vector3 rocks[] = {{-0.22f, 0.22f, 0}, {0.0f, 0.08f, 0}, {0.2f, 0.18f, 0}};
    const float sizes[] = {0.13f, 0.1f, 0.08f};
    for (int i = 0; i < 3; ++i) {
        models::Part(world, "Rock" + std::to_string(i + 1), pt, models::UnitSphere(), rocks[i],
                     {sizes[i], sizes[i], 0.03f}, black);
    }
    sign->SetActive(false);
    auto* warning = world.CreateGameObject("RockfallWarning")->AddComponent<activateWithDelay>();
    warning->activateThis = sign;
    warning->delay = kSignDelay;
}

void BuildScenery(World& world) {
    int tree = 0, rock = 0;
    for (float z = -45.0f; z < 135.0f; z += 7.0f) {
        for (float x = -58.0f; x < 68.0f; x += 7.0f) {
            const float jx = x + 3.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 3.0f * terrain::Noise(z * 0.7f + 9.0f, x * 0.7f);
            if (jx > kWallX - 6.0f && jx < 62.0f)
                continue;  // road, ravine and the rockfall's slope stay clear
            const float pick = terrain::Noise(jx * 0.21f, jz * 0.21f + 1.0f);
            const Vector3 at{jx, Height(jx, jz) - 0.2f, jz};
            if (pick > -0.1f)
                terrain::Tree(world, "Tree" + std::to_string(++tree), at, 1.5f);
            else if (pick < -0.5f)
                terrain::Rock(world, "SlopeRock" + std::to_string(++rock), at, {2.0f, 1.4f, 1.8f});
        }
    }
    // Crash barrier posts along the edge beyond the work area.
    for (int i = 0; i < 8; ++i) {
        const float z = 50.0f + 6.0f * static_cast<float>(i);
        terrain::SolidBox(world, "BarrierPost" + std::to_string(i + 1),
                          {kEdgeX - 1.0f, Height(kEdgeX - 1.0f, z) + 0.45f, z},
                          {0.15f, 0.9f, 0.15f}, {0.75f, 0.75f, 0.78f, 1.0f});
    }
    terrain::SolidBox(world, "BarrierRail", {kEdgeX - 1.0f, 1.3f, 71.0f}, {0.08f, 0.3f, 43.0f},
                      {0.85f, 0.85f, 0.88f, 1.0f});
}

}  // namespace

void BuildScene09(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = BladeStrings::Get("objective_b9");
    spec.failReason = BladeStrings::Get("fell_in_ravine");
    spec.description = BladeStrings::Get("description_b9");
    spec.truckStart = {-4.0f, 0.0f, -30.0f};
    spec.sky = Color(0.56f, 0.70f, 0.90f, 1.0f);
    spec.fogStart = 80.0f;
    MissionScene m = BuildMission(world, spec);
    BuildTerrain(world);
    BulldozerRig rig = BuildBulldozerRig(world, "Bulldozer", {-2.0f, 0.0f, 0.0f}, 0.0f);
    FollowBulldozer(m, rig);
    HintPlaceholders(world, BuildBladeControls(world, m.hudCanvas, rig), rig);
    BuildBoulders(world, m);
    BuildRavine(world);
    BuildMarkers(world);
    BuildGuidance(world, rig);
    BuildScenery(world);
}

}  // namespace kestrel::scenes
