// Build index 8, level 7: the excavator sand tutorial on a farm. The excavator starts on the
// yard track south of the sand pile, drives 20 m to the pit station and learns the arm there:
// lower the bucket into the pile held level, switch to driving, roll to a pothole on the farm
// road, reach out over it to empty the bucket, and back for the next load, three times.
//
// Layout (ground level 0 over the whole yard): the pile at (0, 12) with its three working
// poses facing it from the south; the pit station just south of them; the potholes west
// (−20, 4) and east (20, 4) on the farm road and south (0, −8) on the yard track, each with
// its drop station round the working pose 7.6 m south of it. The start (8, −24) stands more
// than 10 m from every station.
//
// The tutorial: hint pointers over the arm's buttons (the boom's first, then the stick's; the
// bucket's after each switch), "Fill the bucket again" after each dump, an arrow over the holes
// while a load is carried and one over the pile on the way back. The arm's buttons come in two
// groups (boom and stick, bucket); the first group is empty.
//
// Time allowance 370 s: an expert needs about 105 s (60 m of driving per load at 3.5 m/s, a
// scoop and a dump of 7 s each, the buttons), so three stars need about 150 s and two about
// 220 s.
//
// Stations for drivers and tests: "SandPitStation", "Hole1Station" … "Hole3Station".

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/levels/ColorChangeArrow.h"
#include "game/levels/ControlChnageExcuvatorCarToSandPick.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ArrowScrollingTextures.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/SandPick.h"
#include "game/mechanics/ScrollingSandTextures.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 370.0f;
const Vector3 kStart{8.0f, 0.0f, -24.0f};
constexpr float kStartYaw = -15.0f;
const Vector3 kPile{0.0f, 0.0f, 12.0f};
const Vector3 kHoles[3] = {{-20.0f, 0.0f, 4.0f}, {20.0f, 0.0f, 4.0f}, {0.0f, 0.0f, -8.0f}};

// Flat within the yard, meadows rising gently beyond it.
float Height(float x, float z) {
    const float d = std::max(std::fabs(x) - 36.0f, std::fabs(z - 2.0f) - 34.0f);
    const float rise = terrain::SmoothStep(0.0f, 40.0f, d);
    return rise * (5.0f + 3.0f * terrain::Noise(x * 0.05f, z * 0.05f));
}

Color GroundColor(Vector3 p, float slope) {
    const Color grass{0.36f, 0.55f, 0.24f, 1.0f};
    const Color dryGrass{0.55f, 0.58f, 0.30f, 1.0f};
    const Color dirt{0.55f, 0.42f, 0.28f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    Color c = Color::Lerp(grass, dryGrass, 0.5f + 0.4f * n);
    // The farm road along z = 4, the yard track from the gate to the pile.
    const float road = 1.0f - terrain::SmoothStep(3.0f, 4.5f, std::fabs(p.z - 4.0f));
    const float track = (1.0f - terrain::SmoothStep(3.0f, 4.5f, std::fabs(p.x - 0.0f))) *
                        (p.z < 16.0f && p.z > -32.0f ? 1.0f : 0.0f);
    const float yard =
        1.0f - terrain::SmoothStep(7.0f, 9.0f, Vector2::Distance({p.x, p.z}, {0, 8}));
    c = Color::Lerp(c, dirt, std::max({road, track, yard}));
    c = Color::Lerp(c, Color(0.5f, 0.5f, 0.45f, 1.0f), terrain::SmoothStep(0.3f, 0.6f, slope));
    return c;
}

void BuildFarm(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level7Terrain";
    spec.origin = {-90.0f, -2.0f, -80.0f};
    spec.size = {180.0f, 14.0f, 170.0f};
    spec.resolution = 121;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The barn and the farmhouse north of the road, a fence along the yard's south side.
    const Color barnRed{0.62f, 0.16f, 0.12f, 1.0f};
    const Color roof{0.30f, 0.30f, 0.33f, 1.0f};
    const Color wall{0.90f, 0.86f, 0.76f, 1.0f};
    terrain::SolidBox(world, "Barn", {-26.0f, 4.0f, 28.0f}, {14.0f, 8.0f, 10.0f}, barnRed);
    terrain::SolidBox(world, "BarnRoof", {-26.0f, 8.6f, 28.0f}, {15.0f, 1.2f, 11.0f}, roof);
    terrain::SolidBox(world, "Farmhouse", {24.0f, 3.0f, 30.0f}, {10.0f, 6.0f, 8.0f}, wall, -8.0f);
    terrain::SolidBox(world, "FarmhouseRoof", {24.0f, 6.5f, 30.0f}, {11.0f, 1.0f, 9.0f}, barnRed,
                      -8.0f);
    for (int i = 0; i < 14; ++i) {
        const float x = -34.0f + 5.0f * static_cast<float>(i);
        if (std::fabs(x) < 5.0f)
            continue;  // the yard track's gate
        terrain::SolidBox(world, "FencePost" + std::to_string(i + 1), {x, 0.6f, -31.0f},
                          {0.2f, 1.2f, 0.2f}, {0.45f, 0.33f, 0.22f, 1.0f});
    }
    // Hay bales and a water trough beside the yard.
    for (int i = 0; i < 4; ++i) {
        terrain::SolidBox(world, "HayBale" + std::to_string(i + 1),
                          {30.0f + 1.6f * static_cast<float>(i), 0.6f, 18.0f}, {1.4f, 1.2f, 1.2f},
                          {0.85f, 0.74f, 0.38f, 1.0f}, 7.0f * static_cast<float>(i));
    }
    terrain::SolidBox(world, "Trough", {-32.0f, 0.4f, -14.0f}, {3.0f, 0.8f, 1.0f},
                      {0.45f, 0.47f, 0.50f, 1.0f});
    int tree = 0;
    for (float z = -70.0f; z < 85.0f; z += 11.0f) {
        for (float x = -80.0f; x < 85.0f; x += 11.0f) {
            const float jx = x + 4.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 4.0f * terrain::Noise(z * 0.7f + 5.0f, x * 0.7f);
            if (std::fabs(jx) < 42.0f && jz > -40.0f && jz < 42.0f)
                continue;  // the yard and the road stay clear
            terrain::Tree(world, "Tree" + std::to_string(++tree), {jx, Height(jx, jz) - 0.2f, jz},
                          1.3f + 0.4f * terrain::Noise(jx, jz));
        }
    }
}

}  // namespace

void BuildScene08(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level7");
    spec.failReason = ExcavatorStrings::Get("fail_level7");
    spec.truckStart = kStart + Vector3(-40.0f, 0.0f, 0.0f);  // no truck works here
    spec.truckYaw = 0.0f;
    spec.sky = Color(0.58f, 0.66f, 0.74f, 1.0f);  // an overcast morning
    spec.fogStart = 60.0f;
    spec.farPlane = 260.0f;
    spec.description = ExcavatorStrings::Get("description_level7");
    spec.camera = MissionCamera::Follow;  // its driver's seat has the rain
    MissionScene m = BuildMission(world, spec);
    BuildFarm(world);

    ExcavatorSpec x;
    x.name = "Excavator";
    x.ground = kStart;
    x.yaw = kStartYaw;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    AddExcavatorToCamera(world, m, rig);
    ArmButtons buttons = BuildArmButtons(world, m.hud, rig, true);
    AddArmButtonGroups(world, buttons);

    // The tutorial's hint pointers: each joint's first pointer over its first handler's button.
    auto* boom = static_cast<ExcuvatorSandPart1Move*>(rig.boomJoint);
    auto* stick = static_cast<ExcuvatorPartMove2*>(rig.stickJoint);
    auto* bucket = static_cast<ExcuvatorSandPart3*>(rig.bucketJoint);
    boom->Hand1 = buttons.boomUpHint;
    boom->Hand2 = buttons.boomDownHint;
    boom->Taskcounter = 0;
    stick->Hand1 = buttons.stickOutHint;
    stick->Hand2 = buttons.stickInHint;
    bucket->Hand1 = buttons.bucketTipHint;
    bucket->Hand2 = buttons.bucketCurlHint;

    SandPitSpec pitSpec;
    pitSpec.pile = kPile;
    SandPit pit = BuildSandPit(world, m.hud, rig, pitSpec);
    pit.stages[0]->AddComponent<ScrollingSandTextures>()->verticalScrollSpeed = 0.02f;
    std::array<DropHole, 3> holes;
    for (int i = 0; i < 3; ++i) {
        DropHoleSpec h;
        h.name = "Hole" + std::to_string(i + 1);
        h.station = i + 1;
        h.hole = kHoles[i];
        holes[static_cast<std::size_t>(i)] = BuildDropHole(world, m.hud, rig, h);
    }
    SandRunParts run = BuildSandRun(world, m.hud, rig, pit, holes);

    // The tutorial's message and arrows.
    GameObject* message = ui::Panel(world, "FillbucketAgain", m.hud.root, ui::anchor::kTop,
                                    {760, 56}, {0, -132}, Color(0.05f, 0.07f, 0.11f, 0.80f));
    ui::Label(world, "FillbucketAgainText", message, ui::anchor::kCenter, {740, 50}, {0, 0},
              ExcavatorStrings::Get("fill_again"), 24, ui::colors::kAccent);
    message->SetActive(false);
    GameObject* toHoles = models::Pivot(world, "picksandArrow", nullptr, Vector3::zero());
    for (int i = 0; i < 3; ++i) {
        GameObject* a = terrain::GuidanceArrow(world, "HoleArrow" + std::to_string(i + 1),
                                               kHoles[i] + Vector3(0, 4.0f, 0), 0.0f, 90.0f, 2.4f);
        a->transform()->SetParent(toHoles->transform(), true);
    }
    toHoles->SetActive(false);
    GameObject* toPile = terrain::GuidanceArrow(world, "DropSandArrow", kPile + Vector3(0, 5.5f, 0),
                                                0.0f, 90.0f, 3.0f);
    toPile->SetActive(false);
    // The tutorial's arrows change colour and their stripes run, so they stand out.
    for (GameObject* arrow : {toPile, toHoles}) {
        for (Transform* part : arrow->GetComponentsInChildren<Transform>(true)) {
            if (part->gameObject()->name != "Arrow")
                continue;
            part->gameObject()->AddComponent<ColorChangeArrow>();
            part->gameObject()->AddComponent<ArrowScrollingTextures>()->verticalScrollSpeed = 0.5f;
        }
    }
    run.run->FillbucketAgain = message;
    run.run->picksandArrow = toHoles;
    run.run->DropSandArrow = toPile;
    run.run->ButtonCheckObject = toHoles;

    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
}

}  // namespace kestrel::scenes
