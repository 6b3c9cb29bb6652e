/*
 * Builds containers from simple shapes and wires up the missions in which an excavator lifts one
 * and sets it down. Each model has its origin at the middle of its floor, and ContainerSize gives
 * the size that model, collider, hanging copy and drop pad share. A pick comes first: it poses the
 * machine's work copy, works out from the arm where the container must stand, and prepares a
 * hidden copy on the machine that drives on. The drop needs that finished pick for its carrier and
 * hanging container. ContainerCarryPose steadies arm and load on the way.
 */
#include "scenes/builders/containers.h"

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "game/levels/RescueLevel2DestinationChangetoConatinerPick.h"
#include "game/levels/RescueLevel2DestinationConatinerDroper.h"
#include "game/mechanics/DropController.h"
#include "game/mechanics/ExcuvatorPart1Move.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorPartMove2Drop.h"
#include "game/mechanics/ExcuvatorPartMove3.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/PickController.h"
#include "game/mechanics/SliderJoint.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/container_strings.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/traffic.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

namespace {

using models::Box;
using models::SharedMaterial;

/// The boom's stop (`ExcuvatorPart1Move`'s upper limit, q.x −0.08733339) as an angle.
const float kBoomStopDegrees = 2.0f * std::asin(-0.08733339f) * Mathf::Rad2Deg;
/// The carrying pose of the machine that drives away: boom raised, stick folded out level,
/// grab level, so the container hangs well clear of the ground in front of the machine.
constexpr float kCarryAngles[3] = {-35.0f, -55.0f, 90.0f};

// The materials of one container: body and rib change with the kind, the other three are the same
// for each.
struct ContainerLook {
    Material* body;
    Material* rib;
    Material* dark;
    Material* steel;
    Material* rubble;
};

// Body and rib are set only inside the switch and have no default, so a new kind needs its own
// case here before the lines after the switch may use them.
ContainerLook LookOf(ContainerKind kind) {
    ContainerLook l;
    switch (kind) {
        case ContainerKind::Site:
            l.body = SharedMaterial("container_site", {0.16f, 0.33f, 0.58f, 1.0f});
            l.rib = SharedMaterial("container_site_rib", {0.12f, 0.26f, 0.47f, 1.0f});
            break;
        case ContainerKind::Feed:
            l.body = SharedMaterial("container_feed", {0.22f, 0.50f, 0.24f, 1.0f});
            l.rib = SharedMaterial("container_feed_rib", {0.17f, 0.40f, 0.19f, 1.0f});
            break;
        case ContainerKind::Skip:
            l.body = SharedMaterial("container_skip", {0.90f, 0.40f, 0.10f, 1.0f});
            l.rib = SharedMaterial("container_skip_rib", {0.74f, 0.31f, 0.08f, 1.0f});
            break;
    }
    // Has to follow the switch, which chooses the body. The ribs keep their material's own
    // smoothness.
    models::SetSmoothness(l.body, models::kPaintGloss);
    l.dark = SharedMaterial("container_dark", {0.14f, 0.14f, 0.15f, 1.0f});
    l.steel = models::SetSmoothness(SharedMaterial("container_steel", {0.62f, 0.64f, 0.66f, 1.0f}),
                                    models::kSteelGloss);
    l.rubble = SharedMaterial("container_rubble", {0.45f, 0.42f, 0.38f, 1.0f});
    return l;
}

/// A lifting eye: a small ring standing on the roof (a short tube across, its hole along x).
void LiftingEye(World& world, Transform* t, Vector3 at, Material* m) {
    models::CylinderX(world, "LiftingEye", t, at, 0.2f, 0.05f, m);
}

/// A closed steel box container: corrugated sides, corner posts and rails, doors at the back
/// end (one wide door on the feed container), lifting eyes at the roof's corners.
void ClosedContainer(World& world, Transform* t, Vector3 s, bool feed, const ContainerLook& l) {
    // The frame used below: x across, y up from the floor, z along the container, with the doors
    // at −z and the front end at +z.
    const float hx = s.x * 0.5f, hz = s.z * 0.5f;
    // The shell is 0.08 m narrower and shorter than the nominal size, so its faces lie 0.04 m
    // inside and the ribs, posts and doors stand out from it.
    Box(world, "Shell", t, {0, s.y * 0.5f, 0}, {s.x - 0.08f, s.y - 0.06f, s.z - 0.08f}, l.body);
    // The corrugation along both long sides and across the front end.
    const int ribs = static_cast<int>(s.z / 0.34f);
    // The ribs spread evenly between 0.3 m from each end. A 5.0 m container gets 14 of them, from
    // z = −2.2 to 2.2, about 0.34 m apart. The division by ribs − 1 needs at least two ribs, so a
    // length of 0.68 m or more.
    for (int i = 0; i < ribs; ++i) {
        const float z = -hz + 0.3f + (s.z - 0.6f) * static_cast<float>(i) / (ribs - 1);
        for (const float side : {-1.0f, 1.0f}) {
            Box(world, "Rib", t, {side * (hx - 0.02f), s.y * 0.5f, z}, {0.05f, s.y - 0.3f, 0.14f},
                l.rib);
        }
    }
    // Five ribs on the front end only, as the back has the doors. At a width of 2.3 m they stand
    // at x = −0.8, −0.4, 0, 0.4 and 0.8.
    for (int i = 0; i < 5; ++i) {
        const float x = -hx + 0.35f + (s.x - 0.7f) * static_cast<float>(i) / 4.0f;
        Box(world, "EndRib", t, {x, s.y * 0.5f, hz - 0.02f}, {0.14f, s.y - 0.3f, 0.05f}, l.rib);
    }
    // Frame: corner posts, the top and bottom rails of both sides.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
            Box(world, "CornerPost", t, {sx * (hx - 0.08f), s.y * 0.5f, sz * (hz - 0.08f)},
                {0.17f, s.y, 0.17f}, l.dark);
        }
        // The rails are 0.16 m high and centred 0.08 m from floor and roof, so they end flush with
        // both. Their ends run into the corner posts.
        for (const float y : {0.08f, s.y - 0.08f}) {
            Box(world, "SideRail", t, {sx * (hx - 0.06f), y, 0}, {0.13f, 0.16f, s.z - 0.2f},
                l.dark);
        }
        // Lifting eyes at the roof's four corners.
        for (const float sz : {-1.0f, 1.0f})
            LiftingEye(world, t, {sx * (hx - 0.25f), s.y + 0.08f, sz * (hz - 0.3f)}, l.steel);
    }
    // The doors at the back end, each with two locking bars and a handle.
    const int doors = feed ? 1 : 2;
    // The doors share the width that is left after 0.15 m at each side. Width 2.3 m with two doors
    // gives 1.0 m each, centred at x = −0.5 and 0.5; the feed container's 2.1 m gives one door of
    // 1.8 m at x = 0.
    const float doorWidth = (s.x - 0.3f) / static_cast<float>(doors);
    for (int d = 0; d < doors; ++d) {
        const float x = -hx + 0.15f + doorWidth * (static_cast<float>(d) + 0.5f);
        Box(world, "Door", t, {x, s.y * 0.5f, -hz - 0.01f}, {doorWidth - 0.04f, s.y - 0.3f, 0.04f},
            l.rib);
        // Door, bars and handle are centred 0.01, 0.05 and 0.08 m behind the end plane, so each
        // layer shows in front of the one before.
        for (const float bar : {-0.25f, 0.25f}) {
            Box(world, "LockBar", t, {x + bar * doorWidth, s.y * 0.5f, -hz - 0.05f},
                {0.045f, s.y - 0.4f, 0.045f}, l.steel);
        }
        Box(world, "Handle", t, {x - 0.25f * doorWidth, s.y * 0.45f, -hz - 0.08f},
            {0.28f, 0.05f, 0.05f}, l.steel);
    }
    if (feed) {
        // The filling hatch on the roof and a short ladder at the front end.
        models::Part(world, "Hatch", t, models::UnitCylinder(), {0, s.y + 0.05f, hz * 0.3f},
                     {0.8f, 0.12f, 0.8f}, l.steel);
        // The ladder is moved sideways by 0.4 of the half width. Its rails are 0.5 m apart, which
        // is also the rungs' length, so a change to one needs the other.
        for (const float x : {-0.25f, 0.25f}) {
            Box(world, "LadderRail", t, {x + hx * 0.4f, s.y * 0.5f, hz + 0.06f},
                {0.05f, s.y - 0.2f, 0.05f}, l.steel);
        }
        // Rungs run from 0.3 m above the floor to 0.3 m below the roof: at a height of 1.8 m they
        // are 0.3 m apart, from 0.3 to 1.5.
        for (int r = 0; r < 5; ++r) {
            Box(world, "LadderRung", t,
                {hx * 0.4f, 0.3f + (s.y - 0.6f) * static_cast<float>(r) / 4.0f, hz + 0.06f},
                {0.5f, 0.04f, 0.04f}, l.steel);
        }
    }
}

/// An open skip: floor, sloping end walls, side walls with ribs, a rim, two lifting lugs on each
/// side, and the rubble it holds.
void Skip(World& world, Transform* t, Vector3 s, const ContainerLook& l) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f;
    // The floor stops 0.5 m short of the rim at each end, and the end walls bridge that gap. For
    // the 1.35 m high, 3.6 m long skip, floorHalf is 1.3, the slope atan2(0.5, 1.35) is about
    // 20.3° and the wall about 1.44 m long.
    const float floorHalf = hz - 0.5f;
    const float slope = std::atan2(hz - floorHalf, s.y) * Mathf::Rad2Deg;
    const float wall = std::sqrt(s.y * s.y + (hz - floorHalf) * (hz - floorHalf));
    Box(world, "Floor", t, {0, 0.06f, 0}, {s.x, 0.12f, floorHalf * 2.0f}, l.body);
    for (const float sz : {-1.0f, 1.0f}) {
        // Each end wall is centred halfway between floor edge and rim, at z = ±1.55 for that skip.
        // The angle takes the sign of its end, so both walls lean outwards at the top.
        Box(world, "EndWall", t, {0, s.y * 0.5f, sz * (floorHalf + hz) * 0.5f}, {s.x, wall, 0.08f},
            l.body, {sz * slope, 0, 0});
    }
    for (const float sx : {-1.0f, 1.0f}) {
        // The side walls are plain boxes, so they take the mean of the floor's and the rim's
        // length: (2.6 + 3.6) / 2 = 3.1 m, which is floorHalf + hz.
        Box(world, "SideWall", t, {sx * (hx - 0.04f), s.y * 0.5f, 0},
            {0.08f, s.y, (floorHalf + hz)}, l.body);
        for (int i = 0; i < 4; ++i) {
            const float z = -floorHalf + 0.4f + (2.0f * floorHalf - 0.8f) * i / 3.0f;
            Box(world, "SideRib", t, {sx * (hx + 0.02f), s.y * 0.5f, z}, {0.06f, s.y - 0.1f, 0.12f},
                l.rib);
        }
        Box(world, "Rim", t, {sx * (hx - 0.02f), s.y - 0.05f, 0}, {0.14f, 0.1f, s.z}, l.rib);
        // The lifting lugs the chains hook into.
        for (const float sz : {-1.0f, 1.0f}) {
            // At z = ±0.9 the lugs line up with the first and last side rib of the 3.6 m skip, and
            // at three quarters of its height they stay below the rim.
            models::CylinderX(world, "LiftingLug", t, {sx * (hx + 0.12f), s.y * 0.75f, sz * 0.9f},
                              0.22f, 0.2f, l.dark);
        }
    }
    // Rubble and a few planks inside.
    for (int i = 0; i < 4; ++i) {
        // Four blocks in a row at z = −0.78, −0.26, 0.26 and 0.78, moved left and right in turn
        // and each turned 20° more than the last, so that the equal boxes look like a loose heap.
        const float z = -floorHalf * 0.6f + floorHalf * 0.4f * i;
        Box(world, "Rubble", t, {0.3f * ((i % 2) ? 1.0f : -1.0f), 0.35f, z},
            {s.x * 0.55f, 0.5f, 0.7f}, l.rubble, {0, 20.0f * i, 0});
    }
    Box(world, "Plank", t, {0, s.y * 0.55f, 0.2f}, {0.25f, 0.06f, s.z * 0.7f}, l.rib,
        {0, 12.0f, 8.0f});
}

/// A hint pointer like the arm buttons' own (a circle with a "v"), inactive, under `parent`.
GameObject* HintPointer(World& world, const std::string& name, GameObject* parent, Vector2 at) {
    using namespace ui;
    GameObject* hint = Element(world, name, parent, anchor::kBottomRight, {70, 70}, at);
    // The pointer lies over a control, so neither its circle nor its letter may catch touches
    // meant for what is beneath.
    AddImage(hint, colors::kAccent, CircleSprite())->raycastTarget = false;
    AddText(Stretched(world, "Label", hint), "v", 40, colors::kTextDark, TextAnchor::MiddleCenter,
            true)
        ->raycastTarget = false;
    hint->SetActive(false);
    return hint;
}

}  // namespace

// Width, height and length in metres. Pick, hanging copy, collider and drop pad all read their
// measures here, so a change moves the container's rest point too.
Vector3 ContainerSize(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::Site:
            return {2.3f, 2.4f, 5.0f};
        case ContainerKind::Feed:
            return {2.1f, 1.8f, 3.4f};
        case ContainerKind::Skip:
            return {1.8f, 1.35f, 3.6f};
    }
    // Reached only by a value outside the enumerators; it falls back to the site container's size.
    return {2.3f, 2.4f, 5.0f};
}

GameObject* BuildContainerModel(World& world, const std::string& name, Transform* parent,
                                Vector3 at, Vector3 euler, ContainerKind kind) {
    // The root is an empty pivot at the floor's centre, so callers place a container by the point
    // it stands on and turn it about that point.
    GameObject* root = models::Pivot(world, name, parent, at, euler);
    const ContainerLook l = LookOf(kind);
    const Vector3 s = ContainerSize(kind);
    if (kind == ContainerKind::Skip)
        Skip(world, root->transform(), s, l);
    else
        ClosedContainer(world, root->transform(), s, kind == ContainerKind::Feed, l);
    return root;
}

GameObject* BuildGroundContainer(World& world, const std::string& name, Vector3 floorCentre,
                                 Vector3 euler, ContainerKind kind) {
    GameObject* c = BuildContainerModel(world, name, nullptr, floorCentre, euler, kind);
    const Vector3 s = ContainerSize(kind);
    auto* box = c->AddComponent<BoxCollider>();
    box->size = s;
    // The model's origin is on its floor, so the box is raised by half its height: 1.2 m for the
    // 2.4 m site container.
    box->center = {0.0f, s.y * 0.5f, 0.0f};
    return c;
}

GameObject* PutContainerOnTrailer(World& world, const std::string& name, Transform* trailer,
                                  int truckIndex, ContainerKind kind) {
    // The trailer's usual load is hidden to make room. A trailer that lacks one of these parts is
    // accepted, and the parts are switched off, not destroyed.
    for (const char* load : {"CrateFront", "CrateBack", "Tarp"}) {
        if (Transform* part = trailer->Find(load))
            part->gameObject()->SetActive(false);
    }
    // The bed's top, in the trailer's frame (the bed of the truck rigs, scaled with the model).
    const float bedTop = 0.76f * TruckLookOf(truckIndex).scale;
    return BuildContainerModel(world, name, trailer, {0.0f, bedTop, 0.0f}, Vector3::zero(), kind);
}

ExcavatorSpec ContainerExcavatorSpec(const std::string& name, Vector3 ground, float yaw) {
    ExcavatorSpec s;
    s.name = name;
    s.ground = ground;
    s.yaw = yaw;
    s.tool = ExcavatorTool::ContainerGrab;
    s.arm = ArmSet::ContainerArm;
    // Comes after the tool and arm set are chosen and fills in the three joint angles; callers may
    // replace them afterwards, as BuildContainerDrop does.
    ApplyContainerArmPose(s);
    return s;
}

void ApplyContainerArmPose(ExcavatorSpec& spec) {
    // The joint angles add up along the arm. At the start they give −30 − 20 + 30 = −20°, so the
    // grab is tilted; with the boom lowered to its stop the sum is −10 − 20 + 30 = 0° and it hangs
    // level.
    spec.boomAngle = -30.0f;
    spec.stickAngle = -20.0f;
    // Level at the pick: the boom at its stop (−10°) and the stick at −20°.
    spec.bucketAngle = 30.0f;
}

Vector3 ContainerPickPoint(const ExcavatorRig& rig, Vector3 ground, float yaw) {
    // Measures by posing the real arm: the work copy is put at the given place, the boom at its
    // stop, the grab's position read, and everything put back. Only the boom is changed, so stick
    // and grab must already have the angles they will have at the pick.
    Transform* work = rig.work->transform();
    const Vector3 savedPosition = work->position();
    const Quaternion savedRotation = work->rotation();
    const Quaternion savedBoom = rig.boom->localRotation();
    work->SetPositionAndRotation(ground + Vector3(0.0f, kExcavatorRestHeight, 0.0f),
                                 Quaternion::Euler(0.0f, yaw, 0.0f));
    rig.boom->SetLocalRotation(Quaternion::AngleAxis(kBoomStopDegrees, Vector3::right()));
    const Vector3 point = rig.bucket->position();
    rig.boom->SetLocalRotation(savedBoom);
    // The earlier pose is restored exactly, so measuring for a place other than the machine's own
    // leaves no trace.
    work->SetPositionAndRotation(savedPosition, savedRotation);
    return point;
}

void MarkPickForTraffic(World& world, const ContainerPick& pick) {
    const Vector3 size{3.2f, 3.0f, 6.5f};
    // Half the box's height, so it reaches from the object's origin up to 3 m.
    const Vector3 centre{0.0f, 1.5f, 0.0f};
    // A drive form still tagged ExcuvatorTag gets no marker here. BuildContainerPick changes that
    // tag, so its machine does get one. Either form may be null and is then passed over.
    if (pick.work.drive && pick.work.drive->tag != "ExcuvatorTag")
        traffic::SensorMarker(world, pick.work.drive->transform(), "Player", centre, size);
    if (pick.work.work)
        traffic::SensorMarker(world, pick.work.work->transform(), "StopTraffic", centre, size);
}

ContainerPick BuildContainerPick(World& world, MissionScene& m, ExcavatorRig& xa,
                                 const ContainerPickSpec& spec) {
    const std::string& p = spec.prefix;
    ContainerPick pick;
    pick.kind = spec.kind;
    // Must be set before MarkPickForTraffic is called, which decides by this tag.
    xa.drive->tag = "ExcuvatorContainerTag";
    const Vector3 poseAt = spec.ground + Vector3(0.0f, kExcavatorRestHeight, 0.0f);
    // The work copy waits at the working pose, the same point the station is built round.
    xa.work->transform()->SetPositionAndRotation(poseAt, Quaternion::Euler(0.0f, spec.yaw, 0.0f));
    pick.work = xa;

    // The arm's buttons and their hints.
    pick.buttons = BuildArmButtons(world, m.hud, xa, false);
    const ArmButtons& b = pick.buttons;
    // The joint scripts may be of different classes. A dynamic_cast that does not fit gives null
    // and its block is skipped, so hints are set only on scripts that have those fields.
    if (auto* boom = dynamic_cast<ExcuvatorPart1Move*>(xa.boomJoint)) {
        boom->Hand1 = b.boomDownHint;
        boom->hand2 = b.boomUpHint;
        boom->RightHand1 = b.stickInHint;
    }
    if (auto* boom = dynamic_cast<ExcuvatorSandPart1Move*>(xa.boomJoint)) {
        boom->Hand1 = b.boomDownHint;
        boom->Hand2 = b.boomUpHint;
    }
    if (auto* stick = dynamic_cast<ExcuvatorPartMove2*>(xa.stickJoint)) {
        stick->Hand1 = b.stickOutHint;
        stick->Hand2 = b.stickInHint;
    }
    // The grab's curl button is its joint's up handler, whose pointer is `Hand1`; tip is down.
    if (auto* grab = dynamic_cast<ExcuvatorPartMove3*>(xa.bucketJoint)) {
        grab->Hand1 = b.bucketCurlHint;
        grab->hand2 = b.bucketTipHint;
    }
    // The pointers are paired the other way round from the class above: here Hand1 is the tip hint
    // and Hand2 the curl hint.
    if (auto* grab = dynamic_cast<ExcuvatorSandPart3*>(xa.bucketJoint)) {
        grab->Hand1 = b.bucketTipHint;
        grab->Hand2 = b.bucketCurlHint;
    }
    // What to do, while the boom's group shows (until the pick button comes up).
    GameObject* lower =
        MessagePanel(world, p + "LowerOntoContainerMsg", b.GearButton1, ui::anchor::kTop, {760, 50},
                     {0, -128}, ContainerStrings::Get("lower_onto_container"));
    lower->SetActive(true);

    // The container as it stands: its roof at the hooks when the pick button shows.
    const Vector3 size = ContainerSize(spec.kind);
    const Vector3 hooks = ContainerPickPoint(xa, spec.ground, spec.yaw);
    // The floor lies one hook drop plus the container's height below the grab. This height comes
    // from the arm alone; nothing here fits it to the ground. The hanging copy uses the same sum,
    // so the two match in height under the grab.
    pick.restPoint = hooks - Vector3(0.0f, kContainerHookDrop + size.y, 0.0f);
    // A container handed in stays where it is, and restPoint tells the caller where it belongs.
    // One built here is turned 90° from the machine, its long side across the arm.
    pick.standing = spec.standing ? spec.standing
                                  : BuildGroundContainer(world, p + "Container", pick.restPoint,
                                                         {0.0f, spec.yaw + 90.0f, 0.0f}, spec.kind);

    // The station at the working pose.
    pick.station = terrain::TriggerVolume(world, p + "PickStation", poseAt + Vector3(0, 1.0f, 0),
                                          spec.stationSize);
    BuildGoalArrow(world, p + "PickArrow", pick.station->transform(), {0.0f, 5.0f, 0.0f});
    pick.stationScript = pick.station->AddComponent<RescueLevel2DestinationChangetoConatinerPick>();
    pick.workButton =
        BuildConfirmButton(world, m.hud, p + "PickWorkBtn", ExcavatorStrings::Get("work_here"));
    // The handler is given by name, so the compiler does not check it: renaming the method means
    // changing this text as well. The same goes for the other OnClick calls.
    ui::OnClick(pick.workButton, pick.stationScript, "SwitchtoExcavatorBtnClick");
    // The stick's and the grab's groups come with the work copy; the pick shows the boom's.
    ui::OnClickShow(pick.workButton, b.GearButton2, true);
    ui::OnClickShow(pick.workButton, b.GearButton3, true);
    RescueLevel2DestinationChangetoConatinerPick* st = pick.stationScript;
    st->ExcavatorChangeBtn = pick.workButton->gameObject();
    st->controls = m.hud.Gas;
    // The script gets both forms of the machine: the one that is driven and the work copy that
    // stands at the station.
    st->ExacuvatorControl = xa.drive;
    st->ExacuvatorPickControl = xa.work;
    st->MainCam = m.camera;
    st->Hand1 = b.stickInHint;
    st->Hand2 = b.boomDownHint;

    // The machine that drives on with the container.
    if (spec.secondDriveObject) {
        ExcavatorRig xb = BuildExcavatorRig(
            world, ContainerExcavatorSpec(xa.drive->name + "Loaded", spec.ground, spec.yaw));
        // Hidden at first, since it stands on the same spot as the work copy.
        xb.drive->SetActive(false);
        // Only its drive-mode form is used: it takes the work copy Xw's arm pose when it shows.
        world.Destroy(xb.work);
        if (auto* mirror = xb.drive->GetComponent<ArmPoseMirror>()) {
            mirror->from = {Ref<Transform>(xa.boom), Ref<Transform>(xa.stick),
                            Ref<Transform>(xa.bucket)};
        }
        // The work side is being destroyed, so every handle to it is cleared before the rig goes
        // to the camera and into the pick, where a stale pointer could be followed.
        xb.work = nullptr;
        xb.boom = xb.stick = xb.bucket = nullptr;
        xb.sensor = xb.workBucketSand = nullptr;
        xb.workCamera = nullptr;
        xb.workTools.clear();
        xb.boomJoint = xb.stickJoint = xb.bucketJoint = nullptr;
        AddExcavatorToCamera(world, m, xb);
        pick.carrier = xb;
    } else {
        // With no second machine the one that lifts also carries, and both rigs in the pick name
        // the same objects.
        pick.carrier = xa;
    }

    // The container hanging from the carrier's grab, shown by the pick.
    pick.hanging =
        models::Pivot(world, p + "HangingContainer", pick.carrier.driveBucket, Vector3::zero());
    // The pivot sits at the grab and the model hangs below it, so turning the pivot swings the
    // container about the hooks, not about its own floor.
    BuildContainerModel(world, p + "HungContainer", pick.hanging->transform(),
                        {0.0f, -kContainerHookDrop - size.y, 0.0f}, Vector3::zero(), spec.kind);
    auto* carry = pick.hanging->AddComponent<ContainerCarryPose>();
    carry->machine = pick.carrier.drive->transform();
    // Joints and angles are matched by index: boom, stick, grab. The angles −35, −55 and 90 add up
    // to 0, which keeps the grab level.
    carry->joints = {Ref<Transform>(pick.carrier.driveBoom),
                     Ref<Transform>(pick.carrier.driveStick),
                     Ref<Transform>(pick.carrier.driveBucket)};
    carry->angles = {kCarryAngles[0], kCarryAngles[1], kCarryAngles[2]};
    // Hidden while the standing container still represents the same load.
    pick.hanging->SetActive(false);

    // The pick itself, on the work copy.
    pick.pickButton = BuildConfirmButton(world, m.hud, p + "ContainerPickBtn",
                                         ContainerStrings::Get("lift_container"));
    // Left of the arm's buttons, which take the lower right in work mode.
    pick.pickButton->GetComponent<RectTransform>()->anchoredPosition = {-380.0f, 150.0f};
    pick.pick = xa.work->AddComponent<PickController>();
    ui::OnClick(pick.pickButton, pick.pick, "ContainerPickBtnClick");
    PickController* pc = pick.pick;
    pc->Part1 = xa.boom->gameObject();
    pc->Part2 = xa.stick->gameObject();
    pc->ContainerPickBtn = pick.pickButton->gameObject();
    pc->controls = m.hud.Gas;
    pc->ExacuvatorContainerPick = xa.work;
    // This is the carrier's drive form, not always that of the machine that lifted: with
    // secondDriveObject it is the loaded copy.
    pc->ExacuvatorControls = pick.carrier.drive;
    // The two stages of the load: the container on the ground and its twin on the carrier's grab.
    // BuildContainerDrop fills fields of the same names one stage later, with the hanging
    // container and the set-down one.
    pc->SandBinTemp = pick.standing;
    pc->DumbinChild = pick.hanging;
    pc->Gear1Button = b.GearButton1;
    pc->Gear2Button = b.GearButton2;
    pc->Gear3Button = b.GearButton3;
    pc->DestinationTrailer = spec.destination;
    pc->MainCam = m.camera;
    return pick;
}

ContainerDrop BuildContainerDrop(World& world, MissionScene& m, const ContainerPick& pick,
                                 const ContainerDropSpec& spec) {
    const std::string& p = spec.prefix;
    ContainerDrop d;
    ExcavatorSpec ds = ContainerExcavatorSpec(p + "ExcavatorDrop", spec.ground, spec.yaw);
    // These replace the pick's arm set and pose, while the container grab chosen by
    // ContainerExcavatorSpec stays.
    ds.arm = spec.arm;
    ds.boomAngle = spec.boomAngle;
    ds.stickAngle = spec.stickAngle;
    ds.bucketAngle = spec.bucketAngle;
    ExcavatorRig rig = BuildExcavatorRig(world, ds);
    // Only the work-mode form is used; it keeps its own arm pose when it shows.
    world.Destroy(rig.drive);
    if (auto* mirror = rig.work->GetComponent<ArmPoseMirror>()) {
        mirror->from.clear();
        mirror->to.clear();
    }
    d.copy = rig;
    // The drop's rig joins two machines: its own work side and the carrier's drive side. All the
    // drive handles are replaced because the new rig's drive form was destroyed; from here on, use
    // the local rig for work parts only.
    const ExcavatorRig& carrier = pick.carrier;
    d.copy.drive = carrier.drive;
    d.copy.tracks = carrier.tracks;
    d.copy.body = carrier.body;
    d.copy.driveBoom = carrier.driveBoom;
    d.copy.driveStick = carrier.driveStick;
    d.copy.driveBucket = carrier.driveBucket;
    d.copy.driveBucketSand = carrier.driveBucketSand;
    d.copy.driveTools = carrier.driveTools;
    d.copy.trackScrollers = carrier.trackScrollers;

    GameObject* grabGroup = nullptr;
    Vector2 grabAt;
    if (spec.arm == ArmSet::SliderArm) {
        // The stick on a self-centring lever, as the drop's arm has it.
        auto* lever = rig.stick->gameObject()->AddComponent<ExcuvatorPartMove2Drop>();
        // The lever takes over the stick, so the rig's own slider script goes. Its handle is
        // cleared before BuildArmSliders reads the rig, or the new slider could be tied to the
        // destroyed script.
        world.Destroy(rig.stickSlider);
        d.copy.stickSlider = nullptr;
        d.sliders = BuildArmSliders(world, m.hud, {&d.copy});
        auto* trigger = d.sliders.stickSlider->GetComponent<EventTrigger>();
        // The lever has to hear both press and release, as it centres itself once let go.
        trigger->Add(EventTriggerType::PointerDown, PersistentCall(lever, "BtnClickDown"));
        trigger->Add(EventTriggerType::PointerUp, PersistentCall(lever, "BtnClickUp"));
        lever->SliderUPDown = d.sliders.stickSlider;
        d.Gear1 = d.sliders.GearButton1;
        d.Gear2 = d.sliders.GearButton2;
        d.Gear3 = d.sliders.GearButton3;
        grabGroup = d.Gear3;
        grabAt = {-210.0f, 190.0f};
    } else {
        d.buttons = BuildArmButtons(world, m.hud, d.copy, false);
        d.Gear1 = d.buttons.GearButton1;
        d.Gear2 = d.buttons.GearButton2;
        d.Gear3 = d.buttons.GearButton3;
        grabGroup = d.Gear3;
        grabAt = {-100.0f, 282.0f};
    }
    // Both control layouts end in the same three groups, so the wiring below need not know which
    // arm was chosen. The prefix keeps the names apart from those of other stages.
    d.Gear1->name = p + "DropGearButton1";
    d.Gear2->name = p + "DropGearButton2";
    d.Gear3->name = p + "DropGearButton3";
    GameObject* hint = HintPointer(world, p + "DropHint", grabGroup, grabAt);

    // The marked place where the container goes down.
    if (spec.setDown) {
        const Vector3 size = ContainerSize(pick.kind);
        Material* mark = models::SharedMaterial("container_drop_pad", {0.2f, 0.95f, 0.35f, 0.45f},
                                                ShaderKind::Transparent);
        // The pad reaches 0.5 m past the container on each side: 3.3 by 6.0 m for the site kind.
        // It spans 0.015 to 0.065 m above the set-down point, clear of the ground surface, and
        // takes only the heading so it stays flat.
        d.pad = Box(world, p + "DropPad", nullptr,
                    spec.setDown->transform()->position() + Vector3(0.0f, 0.04f, 0.0f),
                    {size.x + 1.0f, 0.05f, size.z + 1.0f}, mark,
                    {0.0f, spec.setDown->transform()->eulerAngles().y, 0.0f});
    }

    const Vector3 poseAt = spec.ground + Vector3(0.0f, kExcavatorRestHeight, 0.0f);
    d.station = terrain::TriggerVolume(world, p + "DropStation", poseAt + Vector3(0, 1.0f, 0),
                                       spec.stationSize);
    BuildGoalArrow(world, p + "DropArrow", d.station->transform(), {0.0f, 5.0f, 0.0f});
    d.stationScript = d.station->AddComponent<RescueLevel2DestinationConatinerDroper>();
    d.workButton =
        BuildConfirmButton(world, m.hud, p + "DropWorkBtn", ExcavatorStrings::Get("work_here"));
    ui::OnClick(d.workButton, d.stationScript, "SwitchtoExcavatorDropperBtnClick");
    RescueLevel2DestinationConatinerDroper* st = d.stationScript;
    st->ExcavatorChangeBtn = d.workButton->gameObject();
    st->controls = m.hud.Gas;
    // The machine that arrives is the pick's carrier; the one that works here is the drop's own
    // copy.
    st->ExacuvatorControl = carrier.drive;
    st->ExacuvatorDropControl = rig.work;
    st->MainCam = m.camera;
    st->Hand1 = hint;
    st->FinalCollider = spec.finalMarker;

    d.dropButton = BuildConfirmButton(world, m.hud, p + "ContainerDropBtn",
                                      ContainerStrings::Get("set_down_container"));
    d.dropButton->GetComponent<RectTransform>()->anchoredPosition = {-380.0f, 150.0f};
    d.drop = rig.work->AddComponent<DropController>();
    // The handler is chosen by name when the scene is built, so a later change of the flag has no
    // effect.
    ui::OnClick(d.dropButton, d.drop,
                spec.level20Handler ? "ContainerDropBtnClickLevel20" : "ContainerDropBtnClick");
    DropController* dc = d.drop;
    dc->Part1 = rig.boom->gameObject();
    // Boom and grab here, where the pick watches boom and stick.
    dc->Part3 = rig.bucket->gameObject();
    dc->ContainerPickBtn = d.dropButton->gameObject();
    dc->controls = m.hud.Gas;
    dc->ExacuvatorContainerPick = rig.work;
    dc->ExacuvatorControls = carrier.drive;
    dc->SandBinTemp = pick.hanging;
    dc->DumbinChild = spec.setDown;
    dc->Gear1DropButton = d.Gear1;
    dc->Gear2DropButton = d.Gear2;
    dc->Gear3DropButton = d.Gear3;
    // The visible pad doubles as the object the drop script gets as its collider, so it has to be
    // built before this point.
    dc->DropCollider = d.pad;
    dc->MainCam = m.camera;
    return d;
}

// ---- ContainerCarryPose ----------------------------------------------------------------------

void ContainerCarryPose::Update() {
    // Degrees for this frame, so the speed does not depend on the frame rate: a rate of 40 over
    // 0.05 s turns a joint by 2°.
    const float step = rate * Time::deltaTime();
    // Stops at the shorter of the two lists. An empty joint is skipped without shifting the
    // others, so each keeps its own angle.
    for (std::size_t i = 0; i < joints.size() && i < angles.size(); ++i) {
        if (!joints[i])
            continue;
        const Quaternion target = Quaternion::AngleAxis(angles[i], Vector3::right());
        // RotateTowards does not overshoot, so a joint that has arrived stays put.
        joints[i]->SetLocalRotation(
            Quaternion::RotateTowards(joints[i]->localRotation(), target, step));
    }
}

// Runs after the Update calls have moved the arm, so the container's rotation is not spoilt by the
// joints above it in the same frame.
void ContainerCarryPose::LateUpdate() {
    if (!machine)
        return;
    const Vector3 f = machine->forward();
    // Only the heading is kept: forward (1, 0, 0) gives 90°, and any pitch or roll is dropped. As
    // the rotation is set in world space, the container stays upright while machine and grab tilt.
    const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    transform()->SetRotation(Quaternion::Euler(0.0f, heading + yawOffset, 0.0f));
}

// A new field needs its own line here for the reflector to see it.
void ContainerCarryPose::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(machine);
    KESTREL_FIELD(joints);
    KESTREL_FIELD(angles);
    KESTREL_FIELD(rate);
    KESTREL_FIELD(yawOffset);
}

}  // namespace kestrel::scenes
