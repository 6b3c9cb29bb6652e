/*
 * Builds the set pieces of the sand missions: the pit to dig in, the holes to fill, the run
 * component that ties them together, and the tipping trailer with its zone. The pit and hole
 * builders return structs of objects, and the run builders copy those into the fields of a
 * component on the excavator's sensor, so pit and holes have to be built first. Pit, hole and tip
 * zone follow one pattern: a trigger volume, a bobbing marker, a confirm button and a component
 * that receives the button's click. The only per-frame code here is FallingGrain.
 */
#include "scenes/builders/loading_kit.h"

#include <string>

#include "engine/render/camera.h"
#include "game/cameras/CameraAnim.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/ControlChnageExcuvatorCarToSandPick.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/SandDropScript.h"
#include "game/mechanics/SandDropsOnHolePoint1.h"
#include "game/mechanics/SandDropsOnHolePoint2.h"
#include "game/mechanics/SandDropsOnHolePoint3.h"
#include "game/mechanics/SandPick.h"
#include "game/mechanics/SandPick25.h"
#include "game/mechanics/ScrollingSandTextures.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"

namespace kestrel::scenes {

namespace {

Material* Sand() {
    return models::SharedMaterial("pit_sand", {0.87f, 0.73f, 0.47f, 1.0f}, ShaderKind::Lit, "sand",
                                  {1.5f, 1.5f});
}

/// A point `along` ahead and `aside` right of `from` on heading `yaw`.
Vector3 Ahead(Vector3 from, float yaw, float along, float aside) {
    // The offset is turned by the yaw only, so the height of `from` is kept. The builders pass
    // negative distances to stand back from a target: at yaw 0, -kPileReach and -kArmOffset give a
    // point that far down z and x, which leaves the target ahead and to the right.
    return from + Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3(aside, 0.0f, along);
}

// Takes a point on the ground and lifts the pivot by kExcavatorRestHeight, so callers pass ground
// positions and must not add the height themselves.
GameObject* Pose(World& world, const std::string& name, Vector3 ground, float yaw) {
    return models::Pivot(world, name, nullptr, ground + Vector3(0, kExcavatorRestHeight, 0),
                         {0.0f, yaw, 0.0f});
}

}  // namespace

GameObject* StationMarker(World& world, const std::string& name, Transform* parent) {
    GameObject* marker = terrain::GuidanceArrow(world, name, Vector3::zero(), 0.0f, 90.0f, 2.6f);
    // The arrow is made at the origin and then parented without keeping its world position, so the
    // local position set next is measured from the station.
    marker->transform()->SetParent(parent, false);
    marker->transform()->SetLocalPosition({0.0f, 4.5f, 0.0f});
    // It bobs over the station between two points of the station's own.
    GameObject* high = models::Pivot(world, name + "Top", parent, {0.0f, 4.5f, 0.0f});
    GameObject* low = models::Pivot(world, name + "Bottom", parent, {0.0f, 3.2f, 0.0f});
    // Both end points hang under the station, not under the arrow. As children of the arrow they
    // would move along with it, and it could never reach them.
    auto* bob = marker->AddComponent<ArrowAnim>();
    bob->Target1 = high->transform();
    bob->Target2 = low->transform();
    bob->speed = 1.5f;
    return marker;
}

// Works in two layouts: with no spots in the spec it builds one pile that shrinks in three stages,
// otherwise one heap per spot. The pile layout needs at least one entry in poseYaws, because
// poses[0] stands in for every pose that is not built. Only the pile fills `stages`, and only the
// spots fill `spots` and `highlighters`, so the pit must match the run it is handed to.
SandPit BuildSandPit(World& world, const HudParts& hud, const ExcavatorRig& rig,
                     const SandPitSpec& spec) {
    SandPit pit;
    Material* sand = Sand();
    Vector3 stationAt;
    float yaw0 = spec.poseYaws.empty() ? 0.0f : spec.poseYaws[0];
    float stationWidth = 9.0f;
    if (spec.spots.empty()) {
        // One pile: three stages of one heap, each smaller, and its volume.
        GameObject* pile = models::Pivot(world, spec.name + "Pile", nullptr, spec.pile);
        const Vector3 stageSizes[] = {{4.4f, 2.0f, 4.4f}, {3.4f, 1.4f, 3.4f}, {2.4f, 0.8f, 2.4f}};
        for (int i = 0; i < 3; ++i) {
            pit.stages[static_cast<std::size_t>(i)] =
                models::Part(world, "StaticSandDumb" + std::to_string(i + 1), pile->transform(),
                             models::UnitCone(), {0.0f, -0.1f, 0.0f}, stageSizes[i], sand);
            // The full heap alone is visible at first; the two smaller stages wait hidden at the
            // same place.
            pit.stages[static_cast<std::size_t>(i)]->SetActive(i == 0);
        }
        models::Part(world, "PitFloor", pile->transform(), models::UnitCylinder(), {0, 0.01f, 0},
                     {6.0f, 0.02f, 6.0f}, sand);
        pit.pile = terrain::TriggerVolume(
            world, spec.name + "Volume", spec.pile + Vector3(0.0f, 0.2f, 0.0f), {3.2f, 2.8f, 3.2f});
        pit.pile->tag = "SandObj";
        // The working poses around the pile, and the station behind the first.
        for (std::size_t i = 0; i < spec.poseYaws.size() && i < pit.poses.size(); ++i) {
            // Each yaw is a heading towards the pile: the pose stands kPileReach back along it and
            // kArmOffset to the left. Yaws beyond the size of `poses` are ignored.
            const float yaw = spec.poseYaws[i];
            pit.poses[i] = Pose(world, "ExcuvatorPickPos" + std::to_string(i + 1),
                                Ahead(spec.pile, yaw, -kPileReach, -kArmOffset), yaw);
        }
        // Same line as the first pose but 5.5 further back, so the vehicle comes to the station
        // before it comes to the digging position.
        stationAt = Ahead(spec.pile, yaw0, -kPileReach - 5.5f, -kArmOffset);
    } else {
        // Separate spots: a heap, its volume, its highlighter and a pose facing it from the
        // south; the station south of them all.
        yaw0 = 0.0f;
        Material* glow = models::SharedMaterial("mud_highlight", {0.3f, 1.0f, 0.4f, 0.5f},
                                                ShaderKind::Transparent);
        // The emission is set on the shared material, so it applies to every highlighter at once.
        glow->emissionColor = Color(0.2f, 0.8f, 0.3f, 1.0f);
        Vector3 middle = Vector3::zero();
        for (std::size_t i = 0; i < spec.spots.size() && i < pit.poses.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const Vector3 at = spec.spots[i];
            GameObject* heap =
                models::Part(world, "StaticSandDumb" + n, nullptr, models::UnitCone(),
                             at + Vector3(0, -0.1f, 0), {3.0f, 1.5f, 3.0f}, sand);
            // Heap, highlighter and pose are stored in the order of spec.spots, so one index means
            // the same spot in all three. The station and the run are later wired by that index.
            pit.spots.push_back(heap);
            GameObject* volume =
                terrain::TriggerVolume(world, spec.name + "Volume" + n,
                                       at + Vector3(0.0f, 0.2f, 0.0f), {3.0f, 2.8f, 3.0f});
            volume->tag = "SandObj";
            GameObject* light =
                models::Part(world, "MudHighLighter" + n, nullptr, models::UnitCylinder(),
                             at + Vector3(0, 0.03f, 0), {4.2f, 0.04f, 4.2f}, glow);
            light->SetActive(false);
            pit.highlighters.push_back(light);
            pit.poses[i] = Pose(world, "ExcuvatorPickPos" + n,
                                Ahead(at, 0.0f, -kPileReach, -kArmOffset), 0.0f);
            middle = middle + at;
        }
        middle = middle / static_cast<float>(spec.spots.size());
        stationAt = Ahead(middle, 0.0f, -kPileReach - 5.5f, -kArmOffset);
        stationWidth = 12.0f;
    }
    // Fills the unused poses with the first one, so the station's four pose fields all point
    // somewhere. With two yaws, poses 2 and 3 both become pose 0.
    for (std::size_t i = 0; i < pit.poses.size(); ++i) {
        if (pit.poses[i] == nullptr)
            pit.poses[i] = pit.poses[0];
    }
    pit.stationObject = terrain::TriggerVolume(
        world, spec.name + "Station", stationAt + Vector3(0, 2.0f, 0), {stationWidth, 4.0f, 4.0f});
    pit.stationObject->tag = "ArrowTarget";
    // yaw0 is the first pose's heading for a pile and 0 for spots. Turning the volume by it keeps
    // its wide side, 9 or 12 units, across the line of approach.
    pit.stationObject->transform()->SetRotation(Quaternion::Euler(0.0f, yaw0, 0.0f));
    pit.pickPoint = StationMarker(world, "pickPoint", pit.stationObject->transform());
    pit.station = pit.stationObject->AddComponent<ControlChnageExcuvatorCarToSandPick>();
    Button* button =
        BuildConfirmButton(world, hud, "SandPickBtn", ExcavatorStrings::Get("dig_here"));
    // The handler is bound by its name as a string, so a renamed method has to be renamed here
    // too. The station component must already exist at this point.
    ui::OnClick(button, pit.station, "SandPickBtnClick");
    pit.SandPickBtn = button->gameObject();

    ControlChnageExcuvatorCarToSandPick& s = *pit.station;
    s.SandPickBtn = pit.SandPickBtn;
    s.ExcuvatorCarControls = rig.drive;
    s.ExcuvatorPickControls = rig.work;
    s.ExcuvatorPickPos1 = pit.poses[0];
    s.ExcuvatorPickPos2 = pit.poses[1];
    s.ExcuvatorPickPos3 = pit.poses[2];
    s.ExcuvatorPickPos4 = pit.poses[3];
    s.pickPoint = pit.pickPoint;
    // A pile has no highlighters, so the loop leaves these fields as they were; with spots, the
    // limit of 4 keeps the index inside the array.
    Ref<GameObject>* lights[] = {&s.MudHighLighter1, &s.MudHighLighter2, &s.MudHighLighter3,
                                 &s.MudHighLighter4};
    for (std::size_t i = 0; i < pit.highlighters.size() && i < 4; ++i)
        *lights[i] = pit.highlighters[i];
    return pit;
}

// Builds one hole with all that belongs to it: the rising heap and its target, the dumping zone,
// the working pose and the station around that pose. The heap and its target have no parent, so
// the hole's yaw does not turn them.
DropHole BuildDropHole(World& world, const HudParts& hud, const ExcavatorRig& rig,
                       const DropHoleSpec& spec) {
    DropHole h;
    Material* sand = Sand();
    Material* mud = models::SharedMaterial("hole_mud", {0.30f, 0.22f, 0.15f, 1.0f});
    const Quaternion facing = Quaternion::Euler(0.0f, spec.yaw, 0.0f);

    // The hole, and the heap that rises in it to its target at the ground.
    GameObject* hole = models::Pivot(world, spec.name, nullptr, spec.hole, {0, spec.yaw, 0});
    models::Part(world, "Pothole", hole->transform(), models::UnitCylinder(), {0, 0.015f, 0},
                 {spec.size.x, 0.03f, spec.size.y}, mud);
    // The target sits at heapBase, so the heap starts heapHeight + 0.4 below it. With heapBase 0
    // and heapHeight 1.2 it starts at -1.6 and has 1.6 to rise.
    const float start = spec.heapBase - spec.heapHeight - 0.4f;
    h.heap = models::Part(world, spec.name + "Heap", nullptr, models::UnitCone(),
                          spec.hole + Vector3(0, start, 0),
                          {spec.size.x * 0.95f, spec.heapHeight, spec.size.y * 0.95f}, sand);
    h.target = models::Pivot(world, spec.name + "HeapTarget", nullptr,
                             spec.hole + Vector3(0, spec.heapBase, 0));

    // The dumping zone: over the hole, where a reaching arm lowers its bucket.
    h.zone = terrain::TriggerVolume(world, spec.name + "Zone", spec.hole + Vector3(0, 1.3f, 0),
                                    {spec.size.x + 0.6f, 1.6f, 1.6f});
    // The zone is longer along its local x, so it needs the hole's yaw to lie across the reach of
    // the arm.
    h.zone->transform()->SetRotation(facing);
    h.zone->tag = "SandDropObj";
    // Built switched off. The station gets this same object below, and WireSandRun hands it to the
    // run as well, so both refer to one zone.
    h.zone->SetActive(false);

    // The working pose and the station round it.
    const Vector3 poseGround = Ahead(spec.hole, spec.yaw, -kHoleReach, -kArmOffset);
    h.pose = Pose(world, spec.name + "WorkPose", poseGround, spec.yaw);
    // Centred on the pose's ground point itself, unlike the pit's station, which lies 5.5 behind
    // its first pose.
    h.stationObject = terrain::TriggerVolume(world, spec.name + "Station",
                                             poseGround + Vector3(0, 2.0f, 0), {6.0f, 4.0f, 5.0f});
    h.stationObject->tag = "ArrowTarget";
    h.stationObject->transform()->SetRotation(facing);
    h.marker = StationMarker(world, spec.name + "Marker", h.stationObject->transform());
    // Station numbers 1 and 2 have their own component and every other number gets the third, so a
    // fourth hole shares its type with the third. The fields set below are reached through the
    // common type of h.station.
    switch (spec.station) {
        case 1:
            h.station = h.stationObject->AddComponent<SandDropsOnHolePoint1>();
            break;
        case 2:
            h.station = h.stationObject->AddComponent<SandDropsOnHolePoint2>();
            break;
        default:
            h.station = h.stationObject->AddComponent<SandDropsOnHolePoint3>();
            break;
    }
    Button* button = BuildConfirmButton(world, hud, spec.name + "SandDropBtn",
                                        ExcavatorStrings::Get("dump_here"));
    ui::OnClick(button, h.station, "SandDropBtnClick");
    h.SandDropBtn = button->gameObject();
    h.station->SandDropBtn = h.SandDropBtn;
    h.station->ExcuvatorCarControls = rig.drive;
    h.station->ExcuvatorPickControls = rig.work;
    h.station->ExcuvatorPickControlsTempPosition = h.pose;
    h.station->SandDropPoint1AreaCollider = h.zone;
    // Switched off last, once all fields are set. The pit's station is left on, so at the start
    // the pit can be driven to and the holes cannot.
    h.stationObject->SetActive(false);
    return h;
}

// Three small spheres under one root. FallingGrain sits on the root, so they move as one clump.
GameObject* BuildSandEffect(World& world) {
    GameObject* effect = world.CreateGameObject("SandPrefab");
    Material* sand = Sand();
    const Vector3 spots[] = {{0, 0, 0}, {0.25f, -0.1f, 0.15f}, {-0.2f, -0.2f, -0.1f}};
    for (const Vector3& p : spots)
        models::Part(world, "Grain", effect->transform(), models::UnitSphere(), p,
                     {0.22f, 0.22f, 0.22f}, sand);
    effect->AddComponent<FallingGrain>();
    // Kept inactive so that the grains do not show at the origin; the scripts receive this object
    // as their SandPrefab.
    effect->SetActive(false);
    return effect;
}

GameObject* AddPickingArrows(World& world, Vector3 pile, const DropHole& first) {
    GameObject* arrows = terrain::GuidanceArrow(world, "pickingArrows", pile + Vector3(0, 5.5f, 0),
                                                0.0f, 90.0f, 3.0f);
    arrows->SetActive(false);
    // The cast is unchecked: `first` must have been built with spec.station 1, since any other
    // number gives its station a different type and this write would be undefined behaviour.
    static_cast<SandDropsOnHolePoint1*>(first.station)->pickingArrows = arrows;
    return arrows;
}

namespace {

// What the three- and the four-load sand runs share: the switch button (built here, returned),
// the bucket and both control copies, the pit station, the first three holes and the effect.
template <typename Run>
GameObject* WireSandRun(World& world, const HudParts& hud, const ExcavatorRig& rig,
                        const SandPit& pit, const DropHole* holes, Run* run) {
    // The body is a template because both run types carry these fields under the same names; a
    // field renamed in one of them stops this from compiling.
    Button* drive =
        BuildConfirmButton(world, hud, "SwitchToBtn", ExcavatorStrings::Get("drive_on"));
    ui::OnClick(drive, run, "CarControlsBtnClick");
    run->SwitchToBtn = drive->gameObject();
    run->EcuvatorHandObj = rig.bucket->gameObject();
    run->EcuvatorSandPickFillHandSand = rig.workBucketSand;
    run->EcuvatorCarFillHandSand = rig.driveBucketSand;
    run->ExcuvatorCarControls = rig.drive;
    run->ExcuvatorPickControls = rig.work;
    // Reads holes[0] to holes[2], so the caller must pass at least three. Station, zone, heap and
    // target with the same number must come from the same hole, or sand dumped in one would raise
    // the heap in another.
    run->SandDropCollider = holes[0].stationObject;
    run->SandDropCollider2 = holes[1].stationObject;
    run->SandDropCollider3 = holes[2].stationObject;
    run->SandDropPoint1AreaCollider = holes[0].zone;
    run->SandDropPoint2AreaCollider2 = holes[1].zone;
    run->SandDropPoint3AreaCollider3 = holes[2].zone;
    run->Sand3dModel = holes[0].heap;
    run->Sand3dModel2 = holes[1].heap;
    run->Sand3dModel3 = holes[2].heap;
    run->SandUpTarget1 = holes[0].target;
    run->SandUpTarget2 = holes[1].target;
    run->SandUpTarget3 = holes[2].target;
    run->SandPrefab = BuildSandEffect(world);
    // The sensor serves twice: the run component sits on it, and its position is handed over as
    // the place where sand drops.
    run->SandDropPosition = rig.sensor;
    run->SandPickCollider = pit.stationObject;
    return drive->gameObject();
}

}  // namespace

// For a pit built as one pile and exactly three holes. The component goes on the rig's sensor, and
// WireSandRun sets what it has in common with the four-load run.
SandRunParts BuildSandRun(World& world, const HudParts& hud, const ExcavatorRig& rig,
                          const SandPit& pit, const std::array<DropHole, 3>& holes) {
    SandRunParts parts;
    SandPick* run = rig.sensor->AddComponent<SandPick>();
    parts.run = run;
    parts.SwitchToBtn = WireSandRun(world, hud, rig, pit, holes.data(), run);
    run->StaticSandDumb1 = pit.stages[0];
    run->StaticSandDumb2 = pit.stages[1];
    run->StaticSandDumb3 = pit.stages[2];
    // dynamic_cast gives null when a joint is of another type, so a rig with different joint
    // scripts leaves these two fields empty without any message here.
    run->excavatorMove2 = dynamic_cast<ExcuvatorPartMove2*>(rig.stickJoint);
    run->exvatorMove3 = dynamic_cast<ExcuvatorSandPart3*>(rig.bucketJoint);
    return parts;
}

TrailerTipper AddTrailerTipper(World& world, const TruckRig& rig) {
    TrailerTipper t;
    Transform* trailer = rig.trailer->transform();
    // The crates make way for the tipper.
    for (const char* crate : {"CrateFront", "CrateBack", "Tarp"}) {
        // Only direct children are compared. Matches are switched off, not destroyed, so the child
        // count and the indices stay valid during the loop, and a name that is absent does no
        // harm.
        for (int i = 0; i < trailer->childCount(); ++i) {
            GameObject* child = trailer->GetChild(i)->gameObject();
            if (child->name == crate)
                child->SetActive(false);
        }
    }
    Material* paint = models::SharedMaterial("trailer_tipper", {0.86f, 0.62f, 0.08f, 1.0f});
    Material* sand = Sand();
    // The pivot is the hinge at the tail: the floor is 5.4 long and centred at z 2.7, so it runs
    // from 0 to 5.4 ahead of it. Turning the pivot lifts the front while the tail edge stays in
    // place. Everything that has to tilt is parented to it.
    t.tipper = models::Pivot(world, "TrailerTipper", trailer, {0.0f, 0.8f, -2.75f});
    Transform* p = t.tipper->transform();
    models::Box(world, "TipperFloor", p, {0, 0.0f, 2.7f}, {2.35f, 0.12f, 5.4f}, paint);
    for (float side : {-1.15f, 1.15f})
        models::Box(world, "TipperSide", p, {side, 0.55f, 2.7f}, {0.1f, 1.1f, 5.4f}, paint);
    models::Box(world, "TipperFront", p, {0, 0.65f, 5.35f}, {2.35f, 1.3f, 0.1f}, paint);
    // The load: a slab and a cone on pivots whose x scale the tipping shrinks (from 3.877229
    // and 1.369405); the looks under them are sized back to fit the tipper.
    t.load = models::Pivot(world, "TrailerSand", p, {0, 0.45f, 2.7f});
    t.load->transform()->SetLocalScale({3.877229f, 1.0f, 7.164972f});
    // Size times the pivot's scale gives the visible slab: 3.877229 * 0.567 is about 2.2 wide and
    // 7.164972 * 0.726 about 5.2 long. The sides leave 2.2 between them, so changing one factor
    // means changing the other.
    models::Box(world, "SandSlab", t.load->transform(), Vector3::zero(), {0.567f, 0.8f, 0.726f},
                sand);
    t.cone = models::Pivot(world, "TrailerSandCone", p, {0, 0.85f, 2.7f});
    t.cone->transform()->SetLocalScale({1.369405f, 2.083765f, 1.738412f});
    models::Part(world, "SandCone", t.cone->transform(), models::UnitCone(), Vector3::zero(),
                 {1.5f, 0.3f, 2.6f}, sand);
    // Lies 2.1 nearer the hinge than the load and under the same tipper, so the path between them
    // tilts with the floor.
    t.loadTarget = models::Pivot(world, "TrailerSandTarget", p, {0, 0.45f, 0.6f});
    // The heap and its target belong to the trailer, not the tipper, so they stay level while the
    // tipper rises. From start to target is 2.2 back and 0.95 down.
    t.heap = models::Part(world, "TippedSand", trailer, models::UnitCone(), {0, 0.3f, -3.2f},
                          {3.0f, 1.6f, 3.0f}, sand);
    t.heapTarget = models::Pivot(world, "TippedSandTarget", trailer, {0, -0.65f, -5.4f});
    return t;
}

TipZone BuildTipZone(World& world, const MissionScene& m, Vector3 centre, float yaw, Vector3 size) {
    TipZone z;
    int chosen = PlayerPrefs::GetInt("Truck");
    // A stored choice outside 0 to kTruckCount - 1 falls back to the first truck, since the value
    // is used as an index below.
    if (chosen < 0 || chosen >= kTruckCount)
        chosen = 0;
    TrailerTipper tippers[kTruckCount];
    for (int i = 0; i < kTruckCount; ++i)
        tippers[i] = AddTrailerTipper(world, m.trucks[static_cast<std::size_t>(i)]);
    const TrailerTipper& t = tippers[chosen];

    const Quaternion facing = Quaternion::Euler(0.0f, yaw, 0.0f);
    z.zone = terrain::TriggerVolume(world, "SandDropCollider",
                                    centre + Vector3(0, size.y * 0.5f, 0), size);
    z.zone->transform()->SetRotation(facing);
    z.zone->tag = "ArrowTarget";
    Material* pad =
        models::SharedMaterial("tip_pad", {1.0f, 0.80f, 0.10f, 0.45f}, ShaderKind::Transparent);
    // The zone's origin is half its height above `centre`, so the pad goes down by the same half
    // and up 0.04. With size.y 4 that is -1.96 from the zone, just clear of the ground.
    models::Box(world, "TipPad", z.zone->transform(), {0, -size.y * 0.5f + 0.04f, 0},
                {size.x, 0.05f, size.z}, pad);
    StationMarker(world, "TipZoneArrow", z.zone->transform());
    z.script = z.zone->AddComponent<SandDropScript>();
    Button* button =
        BuildConfirmButton(world, m.hud, "SandDropBtn", ExcavatorStrings::Get("tip_load"));
    ui::OnClick(button, z.script, "SandDropBtnClick");
    z.SandDropBtn = button->gameObject();

    // The camera that watches the tipping, from beside and behind the zone, at the tipper's
    // height: it turns level after the tipper.
    GameObject* view = world.CreateGameObject("AnimationCamera");
    // The offset and the turn belong together: from 12 right and 15 behind, the zone lies at
    // atan(12 / 15), about 38.7 degrees to the left, close to the -38 used. Both are turned by
    // `facing`, so the view holds for any yaw.
    view->transform()->SetPositionAndRotation(centre + facing * Vector3(12.0f, 3.8f, -15.0f),
                                              facing * Quaternion::Euler(0.0f, -38.0f, 0.0f));
    z.camera = view->AddComponent<Camera>();
    z.camera->depth = 5.0f;
    z.camera->fieldOfView = 55.0f;
    z.camera->farClipPlane = 300.0f;
    // It turns after the tipper while the trailer settles in the zone.
    view->AddComponent<CameraAnim>()->Target1 = t.tipper->transform();

    GameObject* left = models::Part(world, "SandStatic", nullptr, models::UnitCone(), centre,
                                    {3.0f, 1.6f, 3.0f}, Sand());
    left->AddComponent<ScrollingSandTextures>()->scroll = false;
    // Parented to the tipper just behind the hinge, so the stream follows the tail as it tilts.
    // The script gets it both as the particles and as the drop position.
    GameObject* particles =
        models::Pivot(world, "SandDropParticles", t.tipper->transform(), {0, 0.2f, -0.3f});
    models::Part(world, "Stream", particles->transform(), models::UnitCylinder(), {0, -0.6f, -0.2f},
                 {1.6f, 1.2f, 0.5f}, Sand());

    SandDropScript& s = *z.script;
    // The trailer here and the tipper parts in `t` must come from the same index, or the script
    // would follow one truck and tip another.
    const TruckRig& rig = m.trucks[static_cast<std::size_t>(chosen)];
    s.TruckTrailer = rig.trailer;
    s.SandDropBtn = z.SandDropBtn;
    s.SandDropObject = t.tipper;
    s.Sand3dModel = t.heap;
    s.Target1 = t.heapTarget;
    s.SandDropReduce = t.load;
    s.SandConeReduce = t.cone;
    s.SandDropReduceTarget = t.loadTarget;
    s.SandDropParticles = particles;
    s.SandPrefab = BuildSandEffect(world);
    s.SandDropPosition = particles;
    s.CarCamera = m.camera;
    s.AnimationCamera = z.camera;
    s.SandStatic = left;
    s.SandDropCollider = z.zone;
    // A lift of about 45 degrees over the 7.5 s the tipper rises.
    s.speed = 6.0f;
    return z;
}

// For a pit built with separate spots and for four holes. The first three go through WireSandRun;
// the fourth is set here because only this run has fields for it.
SandRun25Parts BuildSandRun25(World& world, const HudParts& hud, const ExcavatorRig& rig,
                              const SandPit& pit, const std::array<DropHole, 4>& holes) {
    SandRun25Parts parts;
    SandPick25* run = rig.sensor->AddComponent<SandPick25>();
    parts.run = run;
    parts.SwitchToBtn = WireSandRun(world, hud, rig, pit, holes.data(), run);
    // Starts as four nulls, so with fewer than four spots the remaining heap fields are null
    // instead of reading past the end of pit.spots.
    GameObject* heaps[4] = {};
    for (std::size_t i = 0; i < pit.spots.size() && i < 4; ++i)
        heaps[i] = pit.spots[i];
    run->StaticSandDumb1 = heaps[0];
    run->StaticSandDumb2 = heaps[1];
    run->StaticSandDumb3 = heaps[2];
    run->StaticSandDumb4 = heaps[3];
    run->SandDropCollider4 = holes[3].stationObject;
    run->SandDropPoint4AreaCollider4 = holes[3].zone;
    run->Sand4dModel4 = holes[3].heap;
    run->SandUpTarget4 = holes[3].target;
    // One pit station for every return trip.
    run->SandPickCollider2 = pit.stationObject;
    run->SandPickCollider3 = pit.stationObject;
    run->SandPickCollider4 = pit.stationObject;
    return parts;
}

// ---- FallingGrain ----------------------------------------------------------------------------

void FallingGrain::Start() {
    // A little spread of its own, from where it was made.
    const Vector3 p = transform()->position();
    // Position and time both feed the noise, so grains made at one place at different moments
    // drift apart. The second call swaps the coordinates and the sign of time to give z a drift of
    // its own. velocity.y is left as it was set.
    velocity.x = 0.4f * terrain::Noise(p.x * 7.0f, p.z * 7.0f + Time::time());
    velocity.z = 0.4f * terrain::Noise(p.z * 7.0f, p.x * 7.0f - Time::time());
}

void FallingGrain::Update() {
    // The velocity stays constant, with no acceleration; scaling by the frame time makes the
    // distance independent of the frame rate.
    transform()->SetPosition(transform()->position() + velocity * Time::deltaTime());
}

void FallingGrain::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(velocity);
}

}  // namespace kestrel::scenes
