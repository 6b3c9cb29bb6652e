// Build index 11, level 10: logs to the yard. A storm threw two logs across the forest track.
// The excavator starts at the south end of the track, drives 24 m to the first log's station,
// lifts the log with the grab (lower the boom until the grab is over the log, then lift), drives
// it 40 m west to the log yard by the lake and drops it in bay 1 (`TreeDropCollider`); that
// opens the second log's station farther up the track; its drop in bay 2 (`TreeDropCollider2`)
// clears the mission, and the yard's finish banner (`Level9ObjectsCheck`) shows on that press.
//
// The log is carried by the drive-mode excavator: three objects per log are shown and hidden
// (the log on the track, the log hanging from the grab, the log set down in the yard).
//
// Time allowance 280 s: an expert needs about 80 s (160 m at 3.5 m/s, two lifts, the
// buttons), so three stars need about 110 s and two about 165 s.
//
// Stations for drivers and tests: "Log1Station", "Log2Station", "YardBay1", "YardBay2";
// "ForestWaypoint" on the way back up the track, "ClearingTurn" to turn round at the second log.

#include <cmath>
#include <string>

#include "engine/ui/rect_transform.h"
#include "game/levels/ControlChnageExcuvatorCarToTreePick.h"
#include "game/levels/ControlChnageExcuvatorCarToTreePick2.h"
#include "game/levels/Level9ObjectsCheck.h"
#include "game/levels/VehicleDrop.h"
#include "game/mechanics/ExcuvatorPart1Move.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/TreeDropCollider.h"
#include "game/mechanics/TreeDropCollider2.h"
#include "game/mechanics/TreePick.h"
#include "game/mechanics/WaterWavesMove.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/haul_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 280.0f;
const Vector3 kStart{0.0f, 0.0f, 0.0f};
/// Where each log lies across the track, and the excavator's working pose 8 m south of it.
const Vector3 kLogs[2] = {{0.0f, 0.0f, 31.0f}, {0.0f, 0.0f, 66.0f}};
constexpr float kReach = 8.0f;
/// The yard's two bays, west of the track.
const Vector3 kBays[2] = {{-38.0f, 0.0f, 26.0f}, {-38.0f, 0.0f, 40.0f}};
const Vector3 kLake{30.0f, -3.0f, 40.0f};

/// The track (x 0, z −20…90), the lane to the yard (z 26…40) and the yard are flat; the
/// forest floor rises beyond; the lake east of the track lies 3 m down.
float FlatDistance(float x, float z) {
    const float track = std::max(std::fabs(x) - 5.0f, std::fabs(z - 35.0f) - 55.0f);
    const float lane = std::max(std::fabs(x + 20.0f) - 20.0f, std::fabs(z - 33.0f) - 12.0f);
    const float yard = std::max(std::fabs(x + 40.0f) - 12.0f, std::fabs(z - 33.0f) - 16.0f);
    // A clearing round the second log, room to turn the excavator.
    const float clearing = Vector2::Distance({x, z}, {0.0f, 62.0f}) - 14.0f;
    return std::max(0.0f, std::min({track, lane, yard, clearing}));
}

float Height(float x, float z) {
    const float lake =
        1.0f - terrain::SmoothStep(10.0f, 16.0f, Vector2::Distance({x, z}, {kLake.x, kLake.z}));
    const float rise = terrain::SmoothStep(0.0f, 30.0f, FlatDistance(x, z)) *
                       (3.0f + 2.5f * terrain::Noise(x * 0.06f, z * 0.06f));
    return Mathf::LerpUnclamped(rise * (1.0f - lake), -4.0f, lake);
}

Color GroundColor(Vector3 p, float slope) {
    const Color moss{0.30f, 0.46f, 0.22f, 1.0f};
    const Color track{0.46f, 0.38f, 0.28f, 1.0f};
    const float n = terrain::Noise(p.x * 0.35f, p.z * 0.35f);
    Color c = Color::Lerp(moss, Color(0.36f, 0.42f, 0.20f, 1.0f), 0.5f + 0.4f * n);
    c = Color::Lerp(track, c, terrain::SmoothStep(0.5f, 3.0f, FlatDistance(p.x, p.z) + 1.0f));
    c = Color::Lerp(c, Color(0.42f, 0.40f, 0.36f, 1.0f), terrain::SmoothStep(0.35f, 0.6f, slope));
    return c;
}

Material* Bark() {
    return models::SharedMaterial("log_bark", {0.42f, 0.28f, 0.16f, 1.0f});
}

/// A log 7 m long lying across the way (along x), at `at` in `parent`'s frame.
GameObject* Log(World& world, const std::string& name, Transform* parent, Vector3 at) {
    GameObject* log = models::Pivot(world, name, parent, at);
    models::Part(world, "Trunk", log->transform(), models::UnitCylinder(), Vector3::zero(),
                 {0.6f, 7.0f, 0.6f}, Bark(), {0.0f, 0.0f, 90.0f});
    return log;
}

void BuildForest(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level10Terrain";
    spec.origin = {-80.0f, -6.0f, -40.0f};
    spec.size = {150.0f, 20.0f, 150.0f};
    spec.resolution = 121;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);
    GameObject* water = terrain::Water(world, "Lake", kLake, {28.0f, 28.0f});
    water->AddComponent<WaterWavesMove>();
    // The log yard: a fence round it and a stack of logs already there.
    const Color wood{0.55f, 0.40f, 0.24f, 1.0f};
    terrain::SolidBox(world, "YardFenceWest", {-53.0f, 0.6f, 33.0f}, {0.3f, 1.2f, 30.0f}, wood);
    terrain::SolidBox(world, "YardFenceNorth", {-42.0f, 0.6f, 49.0f}, {22.0f, 1.2f, 0.3f}, wood);
    for (int i = 0; i < 4; ++i) {
        terrain::SolidBox(world, "LogStack" + std::to_string(i + 1),
                          {-46.0f, 0.35f + 0.62f * static_cast<float>(i % 2), 16.0f + 0.7f * i},
                          {7.0f, 0.6f, 0.6f}, {0.45f, 0.30f, 0.17f, 1.0f});
    }
    // Fallen branches beside the logs and the storm's broken trees.
    terrain::SolidBox(world, "Stump1", {6.5f, 0.5f, kLogs[0].z + 1.5f}, {1.0f, 1.0f, 1.0f}, wood);
    terrain::SolidBox(world, "Stump2", {-6.5f, 0.5f, kLogs[1].z - 1.0f}, {1.0f, 1.0f, 1.0f}, wood);
    int tree = 0;
    for (float z = -35.0f; z < 108.0f; z += 8.0f) {
        for (float x = -78.0f; x < 68.0f; x += 8.0f) {
            const float jx = x + 3.0f * terrain::Noise(x * 0.7f, z * 0.7f);
            const float jz = z + 3.0f * terrain::Noise(z * 0.7f + 5.0f, x * 0.7f);
            if (FlatDistance(jx, jz) < 5.0f ||
                Vector2::Distance({jx, jz}, {kLake.x, kLake.z}) < 18.0f)
                continue;
            terrain::Tree(world, "Tree" + std::to_string(++tree), {jx, Height(jx, jz) - 0.2f, jz},
                          1.4f + 0.5f * terrain::Noise(jx, jz));
        }
    }
    models::Pivot(world, "ForestWaypoint", nullptr, {-6.0f, 0.0f, 40.0f});
    models::Pivot(world, "ClearingTurn", nullptr, {9.0f, 0.0f, 66.0f});
    models::Pivot(world, "FallPoint", nullptr, {kLake.x, -4.0f, kLake.z});
    GameObject* fall = terrain::TriggerVolume(world, "LakeFallZone", {kLake.x, -2.5f, kLake.z},
                                              {24.0f, 3.0f, 24.0f});
    fall->AddComponent<VehicleDrop>();
}

}  // namespace

void BuildScene11(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = HaulStrings::Get("objective_level10");
    spec.failReason = HaulStrings::Get("fail_level10");
    spec.description = HaulStrings::Get("description_level10");
    spec.truckStart = {-30.0f, 0.0f, -30.0f};     // no truck works here
    spec.sky = Color(0.56f, 0.64f, 0.72f, 1.0f);  // after the storm
    spec.fogStart = 55.0f;
    spec.farPlane = 240.0f;
    MissionScene m = BuildMission(world, spec);
    BuildForest(world);

    ExcavatorSpec x;
    x.name = "Excavator";
    x.ground = kStart;
    x.tool = ExcavatorTool::LogGrab;
    x.arm = ArmSet::ContainerBoomSandBucket;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);
    ArmButtons buttons = BuildArmButtons(world, m.hud, rig, false);
    AddArmButtonGroups(world, buttons);
    auto* boom = static_cast<ExcuvatorPart1Move*>(rig.boomJoint);
    boom->Hand1 = buttons.boomDownHint;
    boom->hand2 = buttons.boomUpHint;
    auto* stick = static_cast<ExcuvatorPartMove2*>(rig.stickJoint);
    stick->Hand1 = buttons.stickOutHint;
    stick->Hand2 = buttons.stickInHint;

    // The logs: on the track, hanging from the drive copy's grab, set down in the yard.
    Transform* driveGrab = rig.driveBucket;
    GameObject* onTrack[2];
    GameObject* pickAreas[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        onTrack[i] = Log(world, "Log" + n, nullptr, kLogs[i] + Vector3(0.0f, 0.3f, 0.0f));
        pickAreas[i] =
            terrain::TriggerVolume(world, "Log" + n + "PickArea",
                                   kLogs[i] + Vector3(0.0f, 1.0f, 0.0f), {4.0f, 2.6f, 3.0f});
        pickAreas[i]->tag = "SandDropObj";
    }
    pickAreas[1]->SetActive(false);
    GameObject* hanging = Log(world, "CarriedLog", driveGrab, {0.0f, -0.9f, 0.3f});
    hanging->SetActive(false);
    GameObject* setDown[2];
    for (int i = 0; i < 2; ++i) {
        setDown[i] = Log(world, "YardLog" + std::to_string(i + 1), rig.drive->transform(),
                         {0.0f, 0.3f - kExcavatorRestHeight, kReach});
        setDown[i]->SetActive(false);
    }

    // The pick-up stations at the logs and the drop stations in the yard's bays.
    Button* workHere[2];
    Button* lift = BuildConfirmButton(world, m.hud, "LiftLogBtn", HaulStrings::Get("lift_log"));
    // Left of the arm's buttons, which take the lower right in work mode.
    lift->GetComponent<RectTransform>()->anchoredPosition = {-380.0f, 150.0f};
    Button* dropBtn[2];
    TreePickStation* stations[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        const Vector3 pose = kLogs[i] + Vector3(0.0f, kExcavatorRestHeight, -kReach);
        GameObject* volume = terrain::TriggerVolume(
            world, "Log" + n + "Station", pose + Vector3(0.0f, 1.0f, 0.0f), {4.0f, 3.0f, 4.0f});
        if (i == 0)
            stations[i] = volume->AddComponent<ControlChnageExcuvatorCarToTreePick>();
        else
            stations[i] = volume->AddComponent<ControlChnageExcuvatorCarToTreePick2>();
        workHere[i] = BuildConfirmButton(world, m.hud, "WorkHere" + n + "Btn",
                                         ExcavatorStrings::Get("work_here"));
        ui::OnClick(workHere[i], stations[i], "TreePickBtnClick");
        TreePickStation* s = stations[i];
        s->TreePickBtn = workHere[i]->gameObject();
        s->ExcuvatorCarControls = rig.drive;
        s->ExcuvatorPickControls = rig.work;
        s->ExcuvatorPickControlsTempPosition =
            models::Pivot(world, "Log" + n + "WorkPose", nullptr, pose);
        s->GearButton1 = buttons.GearButton1;
        s->GearButton2 = buttons.GearButton2;
        s->GearButton3 = buttons.GearButton3;
        s->MainCarCamera = m.camera->gameObject();
        BuildGoalArrow(world, "Log" + n + "Arrow", volume->transform(), {0.0f, 4.0f, kReach});
        dropBtn[i] =
            BuildConfirmButton(world, m.hud, "DropLog" + n + "Btn", HaulStrings::Get("drop_log"));
    }

    GameObject* yard = models::Pivot(world, "LogYard", nullptr, {-40.0f, 0.0f, 33.0f});
    Material* pad =
        models::SharedMaterial("goal_pad", {0.2f, 0.95f, 0.35f, 0.45f}, ShaderKind::Transparent);
    LogDropStation* drops[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        // The drive copy's grab sets the log down 8 m ahead: the bay lies there, the station
        // where the excavator stands.
        GameObject* volume =
            terrain::TriggerVolume(world, "YardBay" + n, kBays[i] + Vector3(kReach, 1.5f, 0.0f),
                                   {5.0f, 3.0f, 5.0f}, yard->transform());
        volume->transform()->SetPosition(kBays[i] + Vector3(kReach, 1.5f, 0.0f));
        models::Box(world, "BayPad", volume->transform(), {-kReach, -1.45f, 0.0f},
                    {8.0f, 0.06f, 4.0f}, pad);
        BuildGoalArrow(world, "YardBay" + n + "Arrow", volume->transform(), {-kReach, 4.0f, 0.0f});
        if (i == 0)
            drops[i] = volume->AddComponent<TreeDropCollider>();
        else
            drops[i] = volume->AddComponent<TreeDropCollider2>();
        drops[i]->TreeDropBtn = dropBtn[i]->gameObject();
        drops[i]->TreeChild = hanging;
        drops[i]->TreeDrop = setDown[i];
        ui::OnClick(dropBtn[i], drops[i], "TreeDropBtnClick");
        volume->SetActive(false);
    }
    auto* drop1 = static_cast<TreeDropCollider*>(drops[0]);
    auto* drop2 = static_cast<TreeDropCollider2*>(drops[1]);
    drop1->TreePickCollider2 = stations[1]->gameObject();
    drop1->TreePick2AreaCollider2 = pickAreas[1];
    stations[1]->gameObject()->SetActive(false);
    // The way to go on the ground: west along the lane to the yard while a log is carried,
    // north up the track to the second log after the first drop.
    GameObject* toYard = models::Pivot(world, "ArrowDrop", nullptr, Vector3::zero());
    for (int i = 0; i < 3; ++i) {
        terrain::GuidanceArrow(world, "YardWayArrow" + std::to_string(i + 1),
                               {-6.0f - 9.0f * static_cast<float>(i), 0.12f, 33.0f}, -90.0f, 0.0f,
                               3.5f, 0.12f)
            ->transform()
            ->SetParent(toYard->transform(), true);
    }
    toYard->SetActive(false);
    GameObject* toLog2 = models::Pivot(world, "ArrowPick", nullptr, Vector3::zero());
    for (int i = 0; i < 2; ++i) {
        terrain::GuidanceArrow(world, "TrackWayArrow" + std::to_string(i + 1),
                               {0.0f, 0.12f, 44.0f + 7.0f * static_cast<float>(i)}, 0.0f, 0.0f,
                               3.5f, 0.12f)
            ->transform()
            ->SetParent(toLog2->transform(), true);
    }
    toLog2->SetActive(false);
    for (LogDropStation* d : drops) {
        d->ArrowPick = toLog2;
        d->ArrowDrop = toYard;
    }
    for (TreePickStation* st : stations) {
        st->ArrowPick = toLog2;
        st->ArrowDrop = toYard;
    }
    drop2->LevelClearCollider =
        models::Pivot(world, "Level10ClearPlaceholder", yard->transform(), Vector3::zero());
    drop2->ParkMsg =
        models::Pivot(world, "Level10ParkMsgPlaceholder", yard->transform(), Vector3::zero());

    // The grab: on the work copy's sensor at the grab.
    auto* pick = rig.sensor->AddComponent<TreePick>();
    pick->TreePickBtn = lift->gameObject();
    ui::OnClick(lift, pick, "TreePickBtnClick");
    pick->ExcuvatorCarControls = rig.drive;
    pick->ExcuvatorPickControls = rig.work;
    pick->TreePick1AreaCollider = pickAreas[0];
    pick->TreePick2AreaCollider = pickAreas[1];
    pick->TreeDropModel = onTrack[0];
    pick->TreeDropModel2 = onTrack[1];
    pick->TreeChildModel = hanging;
    pick->TreeDropColloder = drops[0]->gameObject();
    pick->TreeDrop2Collider = drops[1]->gameObject();
    pick->DropColiderScript = drop1;
    pick->GearButton1 = buttons.GearButton1;
    pick->GearButton2 = buttons.GearButton2;
    pick->GearButton3 = buttons.GearButton3;

    // The yard's finish banner, shown by the press that drops the second log.
    GameObject* banner = ui::Panel(world, "YardDoneBanner", m.hud.root, ui::anchor::kTop, {760, 56},
                                   {0, -132}, Color(0.05f, 0.07f, 0.11f, 0.80f));
    ui::Label(world, "YardDoneText", banner, ui::anchor::kCenter, {740, 50}, {0, 0},
              HaulStrings::Get("yard_done"), 24, ui::colors::kAccent);
    auto* check = world.CreateGameObject("LogYardCheck")->AddComponent<Level9ObjectsCheck>();
    check->LevelClearCollider = banner;
    for (Button* b : dropBtn)
        ui::OnClick(b, check, "TreeDropBtnClick");

    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
}

}  // namespace kestrel::scenes
