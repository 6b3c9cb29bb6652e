/*
 * Builds an excavator as two machines standing on one spot: a drive copy with a rigid body, track
 * wheels and colliders, and a work copy whose boom, stick and bucket carry the joint behaviours.
 * The work copy starts hidden, and each copy takes over the other's arm pose when it is enabled,
 * so a switch between them shows no jump. BuildExcavatorRig has to run first, because the buttons,
 * sliders, cameras and further work copies are wired to the rig it returns. On-screen controls and
 * keys both reach the joints by handler name, on press and on release. ReadArmInput turns keyboard
 * and controller into one signed direction per joint, which ArmKeys passes to hold joints and
 * ArmSliderKeys to sliders.
 */
#include "scenes/builders/excavator.h"
#include "scenes/builders/rescue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "game/cameras/RaceInputManager.h"
#include "game/mechanics/EcuvatorButtonsCheck.h"
#include "game/mechanics/ExcavatorPostionManager.h"
#include "game/mechanics/ExcuvatorHand1.h"
#include "game/mechanics/ExcuvatorHand2.h"
#include "game/mechanics/ExcuvatorHand3.h"
#include "game/mechanics/ExcuvatorPart1Move.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorPartMove3.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/HoldJoint.h"
#include "game/mechanics/LeverJoint.h"
#include "game/mechanics/ScrollingTextures.h"
#include "game/mechanics/SliderJoint.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/dialogues.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

namespace {

// The machine's frame: x right, y up, z forward, origin at the track wheels' mounts.
constexpr float kWheelRadius = 0.42f;
constexpr float kSuspension = 0.2f;
// Half the distance between the track centres; the track boxes and the wheel mounts both use it,
// so the wheels stay under the tracks when it changes.
constexpr float kTrackHalfGauge = 1.2f;
// Wheel mounts along z, rear to front and one unit apart, used for both sides: eight wheels in
// all.
constexpr float kWheelRows[] = {-1.5f, -0.5f, 0.5f, 1.5f};
// Where the joints sit: the boom's foot beside the cab, the stick at the boom's tip, the
// bucket at the stick's tip (each in its parent joint's frame).
const Vector3 kBoomFoot{0.6f, 2.0f, 1.0f};
// KitLook ends the boom's last segment here and hangs the stick's pivot on the same point, so the
// arm stays joined when the value changes.
const Vector3 kBoomTip{0.0f, -0.6f, 4.3f};
// Likewise both the end of the stick's box and the pivot of the bucket.
const Vector3 kStickTip{0.0f, -2.9f, -0.3f};
/// The bucket sensor in the bucket joint's frame: the middle of the cup.
const Vector3 kBucketCentre{0.0f, -0.4f, 0.5f};

// The materials of one machine, made once per rig and used by the drive copy and the work copy
// alike.
struct Looks {
    Material* paint;
    Material* dark;
    Material* steel;
    Material* glass;
    Material* sand;
    Material* rubber;
};

Looks MakeLooks() {
    using models::SharedMaterial;
    return Looks{
        SharedMaterial("excavator_paint", {0.97f, 0.70f, 0.08f, 1.0f}),
        SharedMaterial("excavator_dark", {0.15f, 0.15f, 0.17f, 1.0f}),
        SharedMaterial("excavator_steel", {0.55f, 0.57f, 0.60f, 1.0f}),
        SharedMaterial("excavator_glass", {0.22f, 0.34f, 0.46f, 1.0f}),
        SharedMaterial("excavator_sand", {0.86f, 0.72f, 0.46f, 1.0f}, ShaderKind::Lit, "sand"),
        // Treads along the track, so the track scroller can run them with the wheels.
        SharedMaterial("excavator_rubber", {0.55f, 0.53f, 0.50f, 1.0f}, ShaderKind::Lit,
                       "track_treads", {1.0f, 6.0f}),
    };
}

// What the rig needs to keep of one built look. The joints are nested: the stick lies under the
// boom and the bucket under the stick, so turning one carries those after it.
struct Machine {
    Transform* boom = nullptr;
    Transform* stick = nullptr;
    Transform* bucket = nullptr;
    GameObject* bucketSand = nullptr;
    // Indexed by the value of ExcavatorTool; SelectTool relies on that order.
    std::vector<GameObject*> tools;
};

/// A lattice of boxes between two points of a joint's frame (an arm segment).
void Segment(World& world, const std::string& name, Transform* parent, Vector3 a, Vector3 b,
             float width, float depth, Material* m) {
    // The box is long in z and is turned about x to point from a to b, so both points must share
    // the same x. The sign is negative because a positive turn about x lowers the far end.
    // BoomRise runs from the origin to (0, 0.9, 2.2): length about 2.38, pitch about -22 degrees.
    // atan2 also copes with a segment running backwards in z, as StickArm does.
    const Vector3 d = b - a;
    const float length = d.magnitude();
    const float pitch = -std::atan2(d.y, d.z) * Mathf::Rad2Deg;
    models::Box(world, name, parent, (a + b) * 0.5f, {width, depth, length}, m, {pitch, 0, 0});
}

/// The tools under the third joint, in ExcavatorTool order; the bucket is shown.
std::vector<GameObject*> BuildTools(World& world, Transform* joint, const Looks& l,
                                    GameObject*& bucketSand) {
    // The order of the push_backs below is the order SelectTool indexes by, so a new tool goes
    // where its enum value says.
    std::vector<GameObject*> tools;
    GameObject* bucket = models::Pivot(world, "BucketTool", joint, Vector3::zero());
    Transform* b = bucket->transform();
    models::Box(world, "Floor", b, {0, -0.75f, 0.5f}, {1.3f, 0.1f, 1.0f}, l.steel);
    models::Box(world, "Back", b, {0, -0.35f, 0.0f}, {1.3f, 0.9f, 0.1f}, l.paint, {-12, 0, 0});
    models::Box(world, "SideL", b, {-0.65f, -0.4f, 0.45f}, {0.08f, 0.8f, 1.0f}, l.paint);
    models::Box(world, "SideR", b, {0.65f, -0.4f, 0.45f}, {0.08f, 0.8f, 1.0f}, l.paint);
    // Five teeth 0.26 apart, centred on the floor's front edge: x runs from -0.52 to 0.52, inside
    // the floor's half width of 0.65.
    for (int t = 0; t < 5; ++t) {
        models::Box(world, "Tooth", b, {-0.52f + 0.26f * t, -0.78f, 1.05f}, {0.1f, 0.08f, 0.2f},
                    l.dark);
    }
    // The load is a child of the bucket tool, so it vanishes with the tool. It starts hidden and
    // is handed back through the reference parameter.
    bucketSand = models::Part(world, "BucketSand", b, models::UnitSphere(), {0, -0.42f, 0.45f},
                              {1.15f, 0.55f, 0.9f}, l.sand);
    bucketSand->SetActive(false);
    tools.push_back(bucket);

    GameObject* logGrab = models::Pivot(world, "LogGrabTool", joint, Vector3::zero());
    // The side also sets the lean: 0.4 times 40 gives 16 degrees one way and -0.4 gives 16 the
    // other, so the two tines mirror each other.
    for (float side : {-0.4f, 0.4f}) {
        models::Box(world, "Tine", logGrab->transform(), {side, -0.7f, 0.3f}, {0.12f, 1.2f, 0.15f},
                    l.dark, {0, 0, side * 40.0f});
    }
    tools.push_back(logGrab);

    GameObject* containerGrab = models::Pivot(world, "ContainerGrabTool", joint, Vector3::zero());
    models::Box(world, "Spreader", containerGrab->transform(), {0, -0.8f, 0.2f},
                {2.2f, 0.18f, 0.5f}, l.paint);
    // The hooks hang 0.1 inside the ends of the spreader, whose half width is 1.1, and their tops
    // reach slightly into it so that no gap shows.
    for (float side : {-1.0f, 1.0f}) {
        models::Box(world, "Hook", containerGrab->transform(), {side, -1.1f, 0.2f},
                    {0.1f, 0.5f, 0.1f}, l.dark);
    }
    tools.push_back(containerGrab);

    GameObject* carGrab = models::Pivot(world, "CarGrabTool", joint, Vector3::zero());
    models::Box(world, "Beam", carGrab->transform(), {0, -0.7f, 0.3f}, {2.0f, 0.15f, 0.3f},
                l.steel);
    for (float side : {-0.95f, 0.95f}) {
        models::Box(world, "Strap", carGrab->transform(), {side, -1.25f, 0.3f}, {0.08f, 1.1f, 0.2f},
                    l.dark);
    }
    tools.push_back(carGrab);
    // Starts at 1 to leave the bucket shown; BuildExcavatorRig later applies the tool its spec
    // asks for.
    for (std::size_t i = 1; i < tools.size(); ++i)
        tools[i]->SetActive(false);
    return tools;
}

/// The machine's look under `root` as the model kit builds it: tracks, house, cab and the three
/// arm joints with their parts.
void KitLook(World& world, Transform* root, const ExcavatorSpec& spec, const Looks& l) {
    // Local to this function: BuildLook finds the joints again by name. The names "Boom", "Stick",
    // "Bucket" and "BucketSand" given here therefore have to match its searches.
    Machine m;
    // The undercarriage: two tracks with their rollers.
    for (float side : {-kTrackHalfGauge, kTrackHalfGauge}) {
        // BuildExcavatorRig looks for parts named exactly "Track" to attach the tread scrollers,
        // and tells left from right by the sign of this x.
        models::Box(world, "Track", root, {side, -0.05f, 0.0f}, {0.6f, 0.85f, 4.0f}, l.rubber);
        // At three quarters of the gauge the frame's centre is at 0.9, so it spans 0.7 to 1.1 and
        // shows 0.2 on the inner side of a track that begins at 0.9.
        models::Box(world, "TrackFrame", root, {side * 0.75f, 0.1f, 0.0f}, {0.4f, 0.35f, 3.2f},
                    l.dark);
    }
    models::Part(world, "SlewRing", root, models::UnitCylinder(), {0, 0.45f, 0},
                 {1.9f, 0.25f, 1.9f}, l.dark);
    // The house: engine deck, counterweight, cab.
    models::Box(world, "House", root, {0, 0.95f, -0.4f}, {2.5f, 0.9f, 3.0f}, l.paint);
    models::Box(world, "Counterweight", root, {0, 1.1f, -1.9f}, {2.5f, 1.1f, 0.6f}, l.dark);
    // The cab spans x from -1.05 to -0.05, which leaves room for the boom: its foot is at 0.6 and
    // its widest box reaches 0.25 to either side.
    models::Box(world, "Cab", root, {-0.55f, 1.95f, 0.4f}, {1.0f, 1.2f, 1.3f}, l.paint);
    // The cab's front face is at z 1.05 and the pane spans 1.04 to 1.08, so it stands 0.03 proud
    // instead of sharing a plane with the paint. The side pane does the same at x -1.05.
    models::Box(world, "CabGlass", root, {-0.55f, 2.05f, 1.06f}, {0.9f, 0.8f, 0.04f}, l.glass);
    models::Box(world, "CabSide", root, {-1.06f, 2.05f, 0.4f}, {0.04f, 0.8f, 1.0f}, l.glass);
    models::Part(world, "Exhaust", root, models::UnitCylinder(), {0.9f, 1.75f, -1.2f},
                 {0.12f, 0.7f, 0.12f}, l.dark);

    // The arm: boom, stick, bucket, each a joint turning about its own x axis.
    GameObject* boom = models::Pivot(world, "Boom", root, kBoomFoot, {spec.boomAngle, 0, 0});
    m.boom = boom->transform();
    Segment(world, "BoomRise", m.boom, {0, 0, 0}, {0, 0.9f, 2.2f}, 0.5f, 0.6f, l.paint);
    Segment(world, "BoomReach", m.boom, {0, 0.9f, 2.2f}, kBoomTip, 0.45f, 0.55f, l.paint);
    Segment(world, "BoomRam", m.boom, {0, -0.5f, 0.3f}, {0, 0.3f, 1.9f}, 0.16f, 0.16f, l.steel);
    GameObject* stick = models::Pivot(world, "Stick", m.boom, kBoomTip, {spec.stickAngle, 0, 0});
    m.stick = stick->transform();
    Segment(world, "StickArm", m.stick, {0, 0.5f, 0.1f}, kStickTip, 0.36f, 0.45f, l.paint);
    Segment(world, "StickRam", m.stick, {0, 0.6f, 0.35f}, {0, -1.8f, 0.15f}, 0.13f, 0.13f, l.steel);
    GameObject* bucket =
        models::Pivot(world, "Bucket", m.stick, kStickTip, {spec.bucketAngle, 0, 0});
    m.bucket = bucket->transform();
    m.tools = BuildTools(world, m.bucket, l, m.bucketSand);
}

/// The machine's look under `root` from its model (data/models/excavator.glb), the arm's
/// joints found by name and turned to the pose `spec` asks for.
Machine BuildLook(World& world, Transform* root, const ExcavatorSpec& spec, const Looks& l) {
    // KitLook is passed as the builder of the parts; whichever way they are made, the code below
    // relies on names alone.
    models::Parts(world, root, "excavator", "Look", [&] { KitLook(world, root, spec, l); });
    Machine m;
    // Each search starts from the joint before, which asks for the stick under the boom and the
    // bucket under the stick. The results are used without a check, so a model has to provide
    // these names in this nesting.
    m.boom = FindNode(root, "Boom");
    // The pose is set here as well as in KitLook, so that parts which KitLook did not build also
    // stand as the spec asks.
    m.boom->SetLocalEulerAngles({spec.boomAngle, 0, 0});
    m.stick = FindNode(m.boom, "Stick");
    m.stick->SetLocalEulerAngles({spec.stickAngle, 0, 0});
    m.bucket = FindNode(m.stick, "Bucket");
    m.bucket->SetLocalEulerAngles({spec.bucketAngle, 0, 0});
    // The tools under the third joint, in ExcavatorTool order.
    for (Transform* tool : m.bucket->children())
        m.tools.push_back(tool->gameObject());
    m.bucketSand = FindNode(m.bucket, "BucketSand")->gameObject();
    return m;
}

// Adds one wheel as a child of the body, at a mount given in the body's frame. The body's mass of
// 11000 spreads over eight wheels, about 1375 each, so spring and damper need tuning again if the
// mass or the number of wheels changes.
WheelCollider* TrackWheel(World& world, GameObject* body, const std::string& name, Vector3 at) {
    GameObject* w = world.CreateGameObject(name, body->transform());
    w->transform()->SetLocalPosition(at);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = kWheelRadius;
    wc->suspensionDistance = kSuspension;
    wc->suspensionSpring.spring = 420000.0f;
    wc->suspensionSpring.damper = 36000.0f;
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->mass = 60.0f;
    return wc;
}

// Adds a joint behaviour and returns it as its base, so one rig field can hold whichever class the
// arm set picks. Joint has to derive from HoldJoint.
template <class Joint>
HoldJoint* AddJoint(Transform* joint) {
    return joint->gameObject()->AddComponent<Joint>();
}

}  // namespace

// Builds the drive copy, then the work copy, then the links between them. Of the arm fields it
// fills just those of the chosen set: lever and sliders for SliderArm, the three hold joints for
// the others.
ExcavatorRig BuildExcavatorRig(World& world, const ExcavatorSpec& spec) {
    const Looks l = MakeLooks();
    const Quaternion facing = Quaternion::Euler(0.0f, spec.yaw, 0.0f);
    // The machine's origin is at the wheel mounts and not at the ground, so the rig is lifted by
    // its rest height to stand on the given point.
    const Vector3 at = spec.ground + Vector3(0.0f, kExcavatorRestHeight, 0.0f);
    ExcavatorRig rig;

    // ---- The drive-mode excavator.
    GameObject* drive = world.CreateGameObject(spec.name);
    drive->tag = "ExcuvatorTag";
    drive->transform()->SetPositionAndRotation(at, facing);
    rig.drive = drive;
    rig.body = drive->AddComponent<Rigidbody>();
    rig.body->mass = 11000.0f;
    rig.body->angularDrag = 0.5f;
    // Kept low, at the height of the hull box, although the house box is centred at 1.5; raising
    // it makes the machine tip over more readily.
    rig.body->SetCenterOfMass({0.0f, 0.35f, -0.2f});
    // The hull box spans y from -0.05 to 0.75 and the house box from 0.7 to 2.3, so they overlap a
    // little and leave no slit. The hull's underside is well above the bottom of the wheels, which
    // lets the wheels carry the machine.
    auto* hull = drive->AddComponent<BoxCollider>();
    hull->size = {2.8f, 0.8f, 4.0f};
    hull->center = {0.0f, 0.35f, 0.0f};
    auto* house = drive->AddComponent<BoxCollider>();
    house->size = {2.5f, 1.6f, 3.0f};
    house->center = {0.0f, 1.5f, -0.4f};
    // A separate child, because it needs a tag of its own while the root keeps "ExcuvatorTag". It
    // is a trigger, so it reports contacts without pushing anything away.
    GameObject* drop = world.CreateGameObject("DropCollider", drive->transform());
    drop->tag = "DropCollider";
    auto* dropBox = drop->AddComponent<BoxCollider>();
    dropBox->isTrigger = true;
    dropBox->size = {2.4f, 1.0f, 3.6f};
    dropBox->center = {0.0f, 0.8f, 0.0f};
    rig.tracks = drive->AddComponent<TrackedController>();
    rig.tracks->engineTorque = 90000.0f;
    rig.tracks->brakeTorque = 90000.0f;
    rig.tracks->maxspeed = 14.0f;
    rig.tracks->maxTurnRate = 26.0f;
    int n = 0;
    for (float z : kWheelRows) {
        // Numbers the wheels from 1 at the rear to 4 at the front, the same on both sides.
        ++n;
        rig.tracks->leftWheels.emplace_back(
            TrackWheel(world, drive, "TrackWheelL" + std::to_string(n), {-kTrackHalfGauge, 0, z}));
        rig.tracks->rightWheels.emplace_back(
            TrackWheel(world, drive, "TrackWheelR" + std::to_string(n), {kTrackHalfGauge, 0, z}));
    }
    drive->AddComponent<ExcavatorPostionManager>();
    GameObject* driveLook = models::Pivot(world, "DriveLook", drive->transform(), Vector3::zero());
    Machine driveMachine = BuildLook(world, driveLook->transform(), spec, l);
    // Each track's treads run while a wheel of its side turns.
    for (Transform* part : driveLook->GetComponentsInChildren<Transform>(true)) {
        if (part->gameObject()->name != "Track")
            continue;
        // The part's local x decides the side: KitLook places the tracks at -1.2 and 1.2.
        const bool left = part->localPosition().x < 0.0f;
        auto* treads = part->gameObject()->AddComponent<ScrollingTextures>();
        // The first wheel in the list, the rearmost of its side, stands for the whole track.
        treads->mywheelCollider =
            left ? rig.tracks->leftWheels.front() : rig.tracks->rightWheels.front();
        treads->verticalScrollSpeed = 0.6f;
        rig.trackScrollers.push_back(treads);
    }
    // The drive copy's joints get names of their own, apart from the work copy's "Boom", "Stick"
    // and "Bucket". This has to wait until BuildLook has found them under the plain names.
    driveMachine.boom->gameObject()->name = "DriveBoom";
    driveMachine.stick->gameObject()->name = "DriveStick";
    driveMachine.bucket->gameObject()->name = "DriveBucket";
    rig.driveBoom = driveMachine.boom;
    rig.driveStick = driveMachine.stick;
    rig.driveBucket = driveMachine.bucket;
    rig.driveBucketSand = driveMachine.bucketSand;
    rig.driveBucketSand->name = "DriveBucketSand";
    rig.driveTools = driveMachine.tools;

    // ---- The work-mode copy.
    GameObject* work = world.CreateGameObject(spec.name + "Work");
    work->transform()->SetPositionAndRotation(at, facing);
    rig.work = work;
    Machine workMachine = BuildLook(world, work->transform(), spec, l);
    rig.boom = workMachine.boom;
    rig.stick = workMachine.stick;
    rig.bucket = workMachine.bucket;
    rig.workBucketSand = workMachine.bucketSand;
    rig.workTools = workMachine.tools;
    // Parented to the bucket joint and not to a tool, so it moves with the arm and stays active
    // whichever tool is shown.
    rig.sensor = world.CreateGameObject("BucketSensor", rig.bucket);
    rig.sensor->transform()->SetLocalPosition(kBucketCentre);
    auto* sensorBox = rig.sensor->AddComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    // Around kBucketCentre this box spans y from -0.65 to -0.15 and x to 0.45 either side, so it
    // lies within the cup, clear of the floor's top at -0.70 and the side walls.
    sensorBox->size = {0.9f, 0.5f, 0.7f};
    auto* sensorBody = rig.sensor->AddComponent<Rigidbody>();
    // Without gravity and kinematic, the sensor keeps its place in the joint instead of falling
    // out of the bucket.
    sensorBody->useGravity = false;
    sensorBody->SetKinematic(true);

    // A child of the work copy, so this view comes and goes with it. It stands to the left, above
    // and behind, turned 42 degrees to the right to look across at the arm.
    GameObject* view = world.CreateGameObject("WorkCamera", work->transform());
    view->transform()->SetLocalPosition({-8.5f, 6.5f, -4.5f});
    view->transform()->SetLocalRotation(Quaternion::Euler(26.0f, 42.0f, 0.0f));
    rig.workCamera = view->AddComponent<Camera>();
    rig.workCamera->depth = 5.0f;
    rig.workCamera->fieldOfView = 60.0f;
    rig.workCamera->nearClipPlane = 0.3f;
    rig.workCamera->farClipPlane = 300.0f;

    // The arm set decides which classes drive the joints, and with that which controls fit:
    // BuildArmSliders for SliderArm, BuildArmButtons for the rest.
    if (spec.arm == ArmSet::SliderArm) {
        rig.boomLever = rig.boom->gameObject()->AddComponent<ExcuvatorHand1>();
        rig.stickSlider = rig.stick->gameObject()->AddComponent<ExcuvatorHand2>();
        rig.bucketSlider = rig.bucket->gameObject()->AddComponent<ExcuvatorHand3>();
    } else if (spec.arm == ArmSet::SandArm) {
        rig.boomJoint = AddJoint<ExcuvatorSandPart1Move>(rig.boom);
        rig.stickJoint = AddJoint<ExcuvatorPartMove2>(rig.stick);
        rig.bucketJoint = AddJoint<ExcuvatorSandPart3>(rig.bucket);
        // In this set the boom also holds a reference to the stick's behaviour. The casts are
        // valid because the lines above have just created exactly these types.
        static_cast<ExcuvatorSandPart1Move*>(rig.boomJoint)->ExcavatorMove2 =
            static_cast<ExcuvatorPartMove2*>(rig.stickJoint);
    } else if (spec.arm == ArmSet::ContainerBoomSandBucket) {
        rig.boomJoint = AddJoint<ExcuvatorPart1Move>(rig.boom);
        rig.stickJoint = AddJoint<ExcuvatorPartMove2>(rig.stick);
        rig.bucketJoint = AddJoint<ExcuvatorSandPart3>(rig.bucket);
    } else {
        rig.boomJoint = AddJoint<ExcuvatorPart1Move>(rig.boom);
        rig.stickJoint = AddJoint<ExcuvatorPartMove2>(rig.stick);
        rig.bucketJoint = AddJoint<ExcuvatorPartMove3>(rig.bucket);
    }
    work->AddComponent<ExcavatorPostionManager>();

    // Each copy takes the other's arm pose when it appears.
    auto* toDrive = drive->AddComponent<ArmPoseMirror>();
    auto* toWork = work->AddComponent<ArmPoseMirror>();
    for (auto [w, d] : {std::pair{rig.boom, rig.driveBoom},
                        {rig.stick, rig.driveStick},
                        {rig.bucket, rig.driveBucket}}) {
        toDrive->from.emplace_back(w);
        toDrive->to.emplace_back(d);
        toWork->from.emplace_back(d);
        toWork->to.emplace_back(w);
    }
    // Sets the tool on both copies through the finished rig, which therefore needs both tool lists
    // filled by now.
    SelectTool(rig, spec.tool);
    // The scene begins in drive mode.
    work->SetActive(false);
    return rig;
}

// Only the drive copy has a body and tracks, so parking concerns that copy alone.
void ParkExcavator(const ExcavatorRig& rig) {
    MakeParkedCopy(rig.body, rig.tracks);
}

// Shows one tool and hides the others on both copies, so a switch between driving and working
// keeps the tool. The enum value is the index: value 1 shows the second entry, LogGrabTool. A
// value beyond the list would hide them all.
void SelectTool(const ExcavatorRig& rig, ExcavatorTool tool) {
    const auto chosen = static_cast<std::size_t>(tool);
    for (const auto* tools : {&rig.workTools, &rig.driveTools}) {
        for (std::size_t i = 0; i < tools->size(); ++i)
            (*tools)[i]->SetActive(i == chosen);
    }
}

namespace {

/// A hold button of the arm: the joint's press handler when the pointer goes down on it, the
/// release handler when it comes up; a hint pointer (inactive) bobs above it.
GameObject* ArmButton(World& world, const std::string& name, GameObject* group, Vector2 position,
                      const LabelTexts& label, Color color, HoldJoint* joint,
                      const std::string& down, GameObject*& hint) {
    using namespace ui;
    GameObject* go = Element(world, name, group, anchor::kBottomRight, {150, 92}, position);
    AddImage(go, color, ButtonSprite());
    auto* trigger = go->AddComponent<EventTrigger>();
    // The release handler's name comes from the press handler's by swapping the last four letters:
    // "DOWNBtnClickDown" becomes "DOWNBtnClickUp", the first DOWN staying as it is. A name passed
    // in must therefore end in "Down".
    std::string up = down;
    up.replace(up.size() - 4, 4, "Up");
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(joint, down));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(joint, up));
    GameObject* text = Stretched(world, "Label", go);
    Localize(AddText(text, label.english, 22, colors::kText, TextAnchor::MiddleCenter, true),
             label);
    // The hint is a sibling of the button and not its child, in the same group, so it can be
    // switched alone yet disappears with the group.
    hint = Element(world, name + "Hint", group, anchor::kBottomRight, {70, 70},
                   position + Vector2(0.0f, 82.0f));
    // Taken out of pointer hits so that it cannot swallow a press meant for a button.
    AddImage(hint, colors::kAccent, CircleSprite())->raycastTarget = false;
    GameObject* hintText = Stretched(world, "Label", hint);
    AddText(hintText, "v", 40, colors::kTextDark, TextAnchor::MiddleCenter, true)->raycastTarget =
        false;
    hint->SetActive(false);
    return go;
}

}  // namespace

// Creates the hold buttons and the key handling for one rig. It needs the hold joints, so the rig
// must not be a SliderArm one. It also adds an ArmKeys to the work copy, so call it once per rig.
ArmButtons BuildArmButtons(World& world, const HudParts& hud, const ExcavatorRig& rig,
                           bool tutorialLayout) {
    ArmButtons b;
    // The three groups stretch over the whole HUD, so positions mean the same in each of them and
    // a button can change group without moving.
    b.GearButton1 = ui::Stretched(world, "GearButton1", hud.root);
    b.GearButton2 = ui::Stretched(world, "GearButton2", hud.root);
    b.GearButton3 = ui::Stretched(world, "GearButton3", hud.root);
    // In the tutorial layout the boom's buttons appear together with the stick's, and GearButton1
    // stays empty.
    GameObject* boomGroup = tutorialLayout ? b.GearButton2 : b.GearButton1;
    // The sand bucket's handlers differ from the other buckets' in two ways: curling is on the
    // Down handler instead of the UP one, and that name is spelt "Down" and not "DOWN". Handlers
    // are found by string, so the spelling counts.
    const bool sandArm = dynamic_cast<ExcuvatorSandPart3*>(rig.bucketJoint) != nullptr;
    const Color boomColor{0.20f, 0.48f, 0.80f, 1.0f};
    const Color stickColor{0.17f, 0.58f, 0.42f, 1.0f};
    const Color bucketColor{0.82f, 0.50f, 0.12f, 1.0f};
    // Three columns at the bottom right: boom, stick, bucket; the upper button of each pair
    // lifts or pulls in, the lower one lowers or reaches out.
    b.boomUp =
        ArmButton(world, "BoomUpBtn", boomGroup, {-440, 200}, ExcavatorStrings::Get("boom_up"),
                  boomColor, rig.boomJoint, "UPBtnClickDown", b.boomUpHint);
    b.boomDown =
        ArmButton(world, "BoomDownBtn", boomGroup, {-440, 90}, ExcavatorStrings::Get("boom_down"),
                  boomColor, rig.boomJoint, "DOWNBtnClickDown", b.boomDownHint);
    // The stick's names run the other way from the boom's: pulling in is the positive turn, so the
    // upper button calls the DOWN handler, as the A key does through ReadArmInput.
    b.stickIn = ArmButton(world, "StickInBtn", b.GearButton2, {-270, 200},
                          ExcavatorStrings::Get("stick_in"), stickColor, rig.stickJoint,
                          "DOWNBtnClickDown", b.stickInHint);
    b.stickOut = ArmButton(world, "StickOutBtn", b.GearButton2, {-270, 90},
                           ExcavatorStrings::Get("stick_out"), stickColor, rig.stickJoint,
                           "UPBtnClickDown", b.stickOutHint);
    b.bucketCurl = ArmButton(world, "BucketCurlBtn", b.GearButton3, {-100, 200},
                             ExcavatorStrings::Get("bucket_curl"), bucketColor, rig.bucketJoint,
                             sandArm ? "DownBtnClickDown" : "UPBtnClickDown", b.bucketCurlHint);
    b.bucketTip = ArmButton(world, "BucketTipBtn", b.GearButton3, {-100, 90},
                            ExcavatorStrings::Get("bucket_tip"), bucketColor, rig.bucketJoint,
                            sandArm ? "UPBtnClickDown" : "DOWNBtnClickDown", b.bucketTipHint);
    // Hidden at the start; the buttons inside show up once their group is activated.
    for (GameObject* g : {b.GearButton1, b.GearButton2, b.GearButton3})
        g->SetActive(false);

    // Placed on the work copy so that the keys act just while it is active, and so that hiding it
    // lets go of whatever is held.
    auto* keys = rig.work->AddComponent<ArmKeys>();
    const HoldJoint* joints[] = {rig.boomJoint, rig.stickJoint, rig.bucketJoint};
    // Ordered boom, stick, bucket like ArmJoint. The negative turn lifts the boom, reaches out
    // with the stick and curls the bucket; the positive one does the opposite.
    const std::string negativeDown[] = {"UPBtnClickDown", "UPBtnClickDown",
                                        sandArm ? "DownBtnClickDown" : "UPBtnClickDown"};
    const std::string positiveDown[] = {"DOWNBtnClickDown", "DOWNBtnClickDown",
                                        sandArm ? "UPBtnClickDown" : "DOWNBtnClickDown"};
    // The lists of ArmKeys run in parallel, so each pass has to add exactly one entry to every one
    // of them.
    for (int i = 0; i < 3; ++i) {
        keys->joints.emplace_back(const_cast<HoldJoint*>(joints[i]));
        keys->negativeDown.push_back(negativeDown[i]);
        keys->positiveDown.push_back(positiveDown[i]);
        std::string nu = negativeDown[i], pu = positiveDown[i];
        keys->negativeUp.push_back(nu.replace(nu.size() - 4, 4, "Up"));
        keys->positiveUp.push_back(pu.replace(pu.size() - 4, 4, "Up"));
        keys->held.push_back(0);
    }
    return b;
}

// The behaviour gets an object of its own, so hiding a group or the work copy does not switch it
// off.
void AddArmButtonGroups(World& world, const ArmButtons& buttons) {
    auto* groups = world.CreateGameObject("ArmButtonGroups")->AddComponent<EcuvatorButtonsCheck>();
    groups->GearButton1 = buttons.GearButton1;
    groups->GearButton2 = buttons.GearButton2;
    groups->GearButton3 = buttons.GearButton3;
}

// The returned Text is not kept, so without a dialogue, when AddPauseHelpLine gives nullptr, there
// is nothing more to do.
void AddArmKeysHelp(World& world, GameObject* pauseDialogue) {
    AddPauseHelpLine(world, pauseDialogue, "ArmKeysHelp", ExcavatorStrings::Get("arm_keys"));
}

// Puts the excavator first in the camera's list of vehicles. The four lists are parallel, so all
// of them get an entry at the front; leaving one out would pair every later truck with its
// neighbour's view. A camera without ActiveTruckCamera is left alone.
void FollowExcavator(GameObject* missionCamera, const ExcavatorRig& rig) {
    auto* follow = missionCamera->GetComponent<ActiveTruckCamera>();
    if (follow == nullptr)
        return;
    follow->trucks.insert(follow->trucks.begin(), Ref<GameObject>(rig.drive));
    follow->bodies.insert(follow->bodies.begin(), Ref<Transform>(rig.drive->transform()));
    follow->cockpitViews.insert(follow->cockpitViews.begin(),
                                Ref<Transform>(rig.drive->transform()));
    follow->wheelViews.insert(follow->wheelViews.begin(), Ref<Transform>(rig.drive->transform()));
}

// Viewpoints in the drive machine's frame, tied to KitLook's measures: the hood view is centred
// over the cab, 0.85 above its roof at 2.55, and the side view stands 0.6 outside the left track's
// edge at -1.5.
VehicleViews ExcavatorViews() {
    VehicleViews v;
    // The cab stands left of the boom: its roof, the left track's front and its seat.
    v.hood = {-0.55f, 3.4f, -0.2f};
    v.hoodEuler = {14.0f, 0.0f, 0.0f};
    v.side = {-2.1f, 1.5f, 2.2f};
    v.sideEuler = {6.0f, 8.0f, 0.0f};
    // The windscreen's outer face is at z 1.08, so this point is 0.04 in front of it; moving the
    // cab or its glass means moving this too.
    v.seat = {-0.55f, 2.25f, 1.12f};  // at the windscreen, outside the cab's mesh
    v.seatEuler = {8.0f, 0.0f, 0.0f};
    return v;
}

// Serves both kinds of mission camera: a vehicle follower gets the excavator as a player vehicle
// with its own views, otherwise it joins the truck camera's lists.
void AddExcavatorToCamera(World& world, MissionScene& m, const ExcavatorRig& rig) {
    if (m.vehicleFollower) {
        AddVehicleViews(world, rig.drive->transform(), ExcavatorViews());
        AddPlayerVehicle(m, rig.drive, rig.drive->transform());
        // The arm keys' bucket keys and buttons are the camera's look keys too: the work copy
        // takes them while it is shown.
        GiveKeysToWorkControls(
            m, rig.work,
            {KeyCode::Q, KeyCode::E, KeyCode::JoystickButton2, KeyCode::JoystickButton3});
    } else {
        FollowExcavator(m.camera->gameObject(), rig);
    }
}

// Clones the work machine to another place. The result starts as a copy of the rig, so its drive
// fields still point to the one shared drive machine, and every work-side field is then pointed
// into the clone. A new work-side field in ExcavatorRig needs a line here, or the copy would go on
// operating the original's part.
ExcavatorRig AddWorkCopy(World& world, const ExcavatorRig& rig, const std::string& name,
                         Vector3 position, Quaternion rotation) {
    ExcavatorRig copy = rig;
    copy.work = world.Instantiate(*rig.work, position, rotation);
    copy.work->name = name;
    copy.work->SetActive(false);
    // Returns the first descendant with exactly this name. Inactive objects are included, which is
    // needed since the clone has just been hidden and unselected tools are hidden too.
    auto find = [&](const std::string& n) {
        for (Transform* t : copy.work->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name == n)
                return t;
        }
        return static_cast<Transform*>(nullptr);
    };
    copy.boom = find("Boom");
    copy.stick = find("Stick");
    copy.bucket = find("Bucket");
    copy.sensor = find("BucketSensor")->gameObject();
    copy.workBucketSand = find("BucketSand")->gameObject();
    copy.workCamera = copy.work->GetComponentInChildren<Camera>(true);
    // Asking for the base classes finds whichever behaviour the arm set added. Those the set does
    // not use come back null, so a slider arm has no hold joints and the reverse.
    copy.boomJoint = copy.boom->GetComponent<HoldJoint>();
    copy.stickJoint = copy.stick->GetComponent<HoldJoint>();
    copy.bucketJoint = copy.bucket->GetComponent<HoldJoint>();
    copy.boomLever = copy.boom->GetComponent<LeverJoint>();
    copy.stickSlider = copy.stick->GetComponent<SliderJoint>();
    copy.bucketSlider = copy.bucket->GetComponent<SliderJoint>();
    // The list still holds the original's tools. It is refilled by name in ExcavatorTool order,
    // and not from the bucket's children, because BucketSensor is among those by now.
    copy.workTools.clear();
    for (const char* tool : {"BucketTool", "LogGrabTool", "ContainerGrabTool", "CarGrabTool"})
        copy.workTools.push_back(find(tool)->gameObject());
    return copy;
}

namespace {

/// A slider of the arm on the HUD, pressing and releasing the given joint behaviours.
Slider* ArmSlider(World& world, const std::string& name, GameObject* group, Vector2 position,
                  const LabelTexts& label, Color color, const std::vector<Behaviour*>& joints) {
    using namespace ui;
    GameObject* go = Element(world, name, group, anchor::kBottomRight, {360, 70}, position);
    AddImage(go, Color(0.08f, 0.10f, 0.14f, 0.70f), ButtonSprite());
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = Element(world, "Fill", go, {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->StretchToParent();
    // Pointer hits pass through the fill and the label to the slider's own image, which also
    // carries the press and release trigger.
    AddImage(fill, color, ButtonSprite())->raycastTarget = false;
    slider->fillRect = fill->GetComponent<RectTransform>();
    auto* trigger = go->AddComponent<EventTrigger>();
    for (Behaviour* joint : joints) {
        // A rig without this kind of joint contributes a null entry, which gets no handler.
        if (joint == nullptr)
            continue;
        // Every copy's joint is told of the press and the release, so a single slider serves
        // whichever work copy is in use.
        trigger->Add(EventTriggerType::PointerDown, PersistentCall(joint, "BtnClickDown"));
        trigger->Add(EventTriggerType::PointerUp, PersistentCall(joint, "BtnClickUp"));
    }
    GameObject* text = Stretched(world, "Label", go);
    AddText(text, label.english, 22, colors::kText, TextAnchor::MiddleCenter, true)->raycastTarget =
        false;
    Localize(text->GetComponent<Text>(), label);
    return slider;
}

}  // namespace

// Makes one set of sliders for all the given work copies. The copies have to exist beforehand,
// since their joints are wired as each slider is made; a copy added later would not respond to
// them.
ArmSliders BuildArmSliders(World& world, const HudParts& hud,
                           const std::vector<const ExcavatorRig*>& copies) {
    ArmSliders a;
    a.GearButton1 = ui::Stretched(world, "GearButton1", hud.root);
    a.GearButton2 = ui::Stretched(world, "GearButton2", hud.root);
    a.GearButton3 = ui::Stretched(world, "GearButton3", hud.root);
    std::vector<Behaviour*> levers, sticks, grabs;
    for (const ExcavatorRig* c : copies) {
        levers.push_back(c->boomLever);
        sticks.push_back(c->stickSlider);
        grabs.push_back(c->bucketSlider);
    }
    a.boomLever =
        ArmSlider(world, "BoomLever", a.GearButton1, {-210, 290},
                  ExcavatorStrings::Get("boom_lever"), Color(0.20f, 0.48f, 0.80f, 1.0f), levers);
    a.stickSlider =
        ArmSlider(world, "StickSlider", a.GearButton2, {-210, 200},
                  ExcavatorStrings::Get("stick_slider"), Color(0.17f, 0.58f, 0.42f, 1.0f), sticks);
    a.bucketSlider =
        ArmSlider(world, "GrabSlider", a.GearButton3, {-210, 110},
                  ExcavatorStrings::Get("grab_slider"), Color(0.82f, 0.50f, 0.12f, 1.0f), grabs);
    // The link in the other direction: each joint gets the slider it belongs to. Null joints are
    // skipped.
    for (const ExcavatorRig* c : copies) {
        if (c->boomLever)
            c->boomLever->SliderUPDown = a.boomLever;
        if (c->stickSlider)
            c->stickSlider->SliderUPDown2 = a.stickSlider;
        if (c->bucketSlider)
            c->bucketSlider->SliderUPDown2 = a.bucketSlider;
    }
    for (GameObject* g : {a.GearButton1, a.GearButton2, a.GearButton3})
        g->SetActive(false);

    // On an object of its own, since it serves several work copies and must outlast the hiding of
    // any one. That is why its Update checks for itself whether a slider is showing.
    auto* keys = world.CreateGameObject("ArmSliderKeys")->AddComponent<ArmSliderKeys>();
    // The order has to match ArmJoint, as Update casts the index to it.
    for (Slider* slider : {a.boomLever, a.stickSlider, a.bucketSlider}) {
        keys->sliders.emplace_back(slider);
        keys->held.push_back(0);
    }
    // Null entries, from rigs without a slider arm, are dropped here.
    for (Behaviour* b : levers) {
        if (b)
            keys->leverJoints.emplace_back(b);
    }
    for (Behaviour* b : sticks) {
        if (b)
            keys->stickJoints.emplace_back(b);
    }
    for (Behaviour* b : grabs) {
        if (b)
            keys->grabJoints.emplace_back(b);
    }
    return a;
}

// ---- ArmPoseMirror ---------------------------------------------------------------------------

void ArmPoseMirror::OnEnable() {
    // Copies local rotations pair by pair, stopping at the shorter list and skipping pairs with a
    // missing end. Rotations suffice because both copies are built with the same joint offsets. It
    // runs once per enabling, so the arms may differ while one is hidden.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i] && to[i])
            to[i]->SetLocalRotation(from[i]->localRotation());
    }
}

void ArmPoseMirror::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(from);
    KESTREL_FIELD(to);
}

// ---- Keys and controller ----------------------------------------------------------------

namespace {

// True while either key is held; the default None means there is no second key to ask about.
bool Key(KeyCode a, KeyCode b = KeyCode::None) {
    return Input::GetKey(a) || (b != KeyCode::None && Input::GetKey(b));
}

/// The direction and share of a controller axis that turns the joint negatively when it is
/// positive (0 below the threshold).
ArmInput FromAxis(float value) {
    // The amount is not stretched after the threshold, so motion starts at the threshold's value
    // and not at zero. An axis at 0.6, if past the threshold, gives direction -1 and amount 0.6;
    // at -1 it gives direction 1 and amount 1.
    if (std::fabs(value) < kArmAxisThreshold)
        return {};
    return {value > 0.0f ? -1 : 1, std::min(std::fabs(value), 1.0f), false};
}

}  // namespace

// Gives one joint's wish for this frame: a direction (negative lifts the boom, reaches out with
// the stick, curls the bucket), a share of full speed, and whether a key asked for it. Keys win
// over the controller and count as full speed. No input gives direction 0.
ArmInput ReadArmInput(ArmJoint joint) {
    const InputState& in = InputState::Get();
    // The arm works with the arrows as driving does: reading the driving axes tells the UI's
    // keyboard focus to leave the arrows to the game.
    (void)Input::GetAxisRaw(joint == ArmJoint::Stick ? "Horizontal" : "Vertical");
    switch (joint) {
        case ArmJoint::Boom: {
            // W (or Up) lifts it, S (or Down) lowers it; both held, neither.
            const bool up = Key(KeyCode::W, KeyCode::UpArrow);
            const bool down = Key(KeyCode::S, KeyCode::DownArrow);
            if (up != down)
                return {up ? -1 : 1, 1.0f, true};
            // Up equals down at this point, so this means both are held. Returning here also keeps
            // the controller from moving the boom meanwhile.
            if (up)
                return {};
            // The right stick pushed away lifts it.
            return FromAxis(in.controllerAxis(ControllerAxis::RightY));
        }
        case ArmJoint::Stick: {
            // A (or Left) pulls it in, D (or Right) reaches out.
            const bool in_ = Key(KeyCode::A, KeyCode::LeftArrow);
            const bool out = Key(KeyCode::D, KeyCode::RightArrow);
            // The signs are swapped compared with the boom: the first key, pulling in, is the
            // positive turn.
            if (in_ != out)
                return {in_ ? 1 : -1, 1.0f, true};
            if (in_)
                return {};
            // The right stick pushed right reaches out.
            return FromAxis(in.controllerAxis(ControllerAxis::RightX));
        }
        // Any other value is read as the bucket.
        case ArmJoint::Bucket:
        default: {
            // Q curls it, E tips it (Q first).
            if (Key(KeyCode::Q))
                return {-1, 1.0f, true};
            if (Key(KeyCode::E))
                return {1, 1.0f, true};
            // The left shoulder curls, the right one tips; else the triggers, in proportion.
            const bool curl = Key(KeyCode::JoystickButton4);
            const bool tip = Key(KeyCode::JoystickButton5);
            // The shoulders rule out the triggers: one held gives full amount, both held give
            // nothing. They are not marked as a key, so ArmKeys still applies the controller's
            // rate to them.
            if (curl != tip)
                return {curl ? -1 : 1, 1.0f, false};
            if (curl)
                return {};
            // The difference of the triggers decides: left 0.9 and right 0.2 leave 0.7, a curl at
            // that share, provided it passes the threshold. Equal pulls cancel out.
            return FromAxis(in.controllerAxis(ControllerAxis::LeftTrigger) -
                            in.controllerAxis(ControllerAxis::RightTrigger));
        }
    }
}

// ---- ArmKeys ---------------------------------------------------------------------------------

void ArmKeys::Set(std::size_t i, int direction) {
    // Does nothing while the direction stays the same, so a handler is called once per change and
    // not in each frame.
    if (i >= joints.size() || i >= held.size() || !joints[i] || held[i] == direction)
        return;
    HoldJoint& joint = *joints[i];
    // The old direction is let go before the new one is pressed: going from -1 to 1 calls the
    // negative Up handler, then the positive Down one. The other way round, the joint would be
    // told to release after the new press.
    if (held[i] < 0 && i < negativeUp.size())
        CallMethod(joint, negativeUp[i]);
    if (held[i] > 0 && i < positiveUp.size())
        CallMethod(joint, positiveUp[i]);
    if (direction < 0 && i < negativeDown.size())
        CallMethod(joint, negativeDown[i]);
    if (direction > 0 && i < positiveDown.size())
        CallMethod(joint, positiveDown[i]);
    held[i] = direction;
}

// Runs over at most three joints, as the index is cast to ArmJoint. Presses and releases go out
// first, then the controller's limit is laid on the joint's speed.
void ArmKeys::Update() {
    for (std::size_t i = 0; i < joints.size() && i < 3; ++i) {
        const ArmInput wanted = ReadArmInput(static_cast<ArmJoint>(i));
        Set(i, wanted.direction);
        // A key runs at the joint's own full rate, so there is nothing to limit.
        if (wanted.key || wanted.direction == 0 || !joints[i])
            continue;
        // The controller's share of the full rate: the joint speeds up to it as a held button
        // does and turns no faster.
        HoldJoint& joint = *joints[i];
        const float rate = wanted.amount * kArmControllerRate;
        // The joint keeps a speed for each direction: speed for the negative turn, speed2 for the
        // positive one. The limit can lower that value but never raise it, so the joint's own
        // build-up is kept; an amount of 0.5 caps it at half of kArmControllerRate.
        float& held = wanted.direction < 0 ? joint.speed : joint.speed2;
        held = std::min(held, rate);
    }
}

// When the work copy is hidden during a press, Update no longer runs to see the key come up.
// Releasing here calls the Up handlers and clears held, so that the next press counts as a change
// again.
void ArmKeys::OnDisable() {
    for (std::size_t i = 0; i < joints.size(); ++i)
        Set(i, 0);
}

void ArmKeys::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(joints);
    KESTREL_FIELD(negativeDown);
    KESTREL_FIELD(negativeUp);
    KESTREL_FIELD(positiveDown);
    KESTREL_FIELD(positiveUp);
    KESTREL_FIELD(held);
}

// ---- ArmSliderKeys ---------------------------------------------------------------------------

void ArmSliderKeys::Press(std::size_t i, bool down) {
    // Acts on a change alone, like ArmKeys::Set, with held as a plain 0 or 1 because the slider's
    // value carries the direction.
    if (i >= held.size() || (held[i] != 0) == down)
        return;
    held[i] = down ? 1 : 0;
    const std::vector<Ref<Behaviour>>* lists[] = {&leverJoints, &stickJoints, &grabJoints};
    // There are just three lists, so this has to come before the lookup.
    if (i >= 3)
        return;
    // Passes the press or release to this joint on all the work copies, as the on-screen slider's
    // trigger does.
    for (const Ref<Behaviour>& joint : *lists[i]) {
        if (joint)
            CallMethod(*joint, down ? "BtnClickDown" : "BtnClickUp");
    }
}

void ArmSliderKeys::Update() {
    // While the counter is anything but 0 the keys do nothing, and the loop below lets go of what
    // was held.
    const bool working = GameManagerzz::MobileControlCounter == 0;
    for (std::size_t i = 0; i < sliders.size() && i < held.size() && i < 3; ++i) {
        Slider* slider = sliders[i].get();
        // A slider that is missing or hidden with its group is released, so a group that
        // disappears during a press leaves no joint held.
        if (!working || slider == nullptr || !slider->gameObject()->activeInHierarchy()) {
            Press(i, false);
            continue;
        }
        const ArmInput wanted = ReadArmInput(static_cast<ArmJoint>(i));
        if (wanted.direction == 0) {
            Press(i, false);
            continue;
        }
        // The joints hear of the press before the value changes, the same order as a finger
        // touching the slider and then dragging it.
        Press(i, true);
        const auto dir = static_cast<float>(wanted.direction);
        // The boom's lever takes a position around its centre: direction -1 at full amount gives
        // 0, direction 1 at half gives 0.75. The other two sliders move from where they are, by a
        // step scaled with the frame time: direction -1 at amount 0.5 raises the value by half of
        // kArmSliderRate per second, and the clamp holds it between 0 and 1.
        if (i == 0) {
            // The lever: below the centre turns the boom negatively.
            slider->SetValue(0.5f + 0.5f * dir * wanted.amount);
        } else {
            // A higher value is a more negative angle.
            slider->SetValue(std::clamp(
                slider->value() - dir * wanted.amount * kArmSliderRate * Time::deltaTime(), 0.0f,
                1.0f));
        }
    }
}

// Releases every held joint, since no Update follows to do it; the sliders keep their values.
void ArmSliderKeys::OnDisable() {
    for (std::size_t i = 0; i < held.size(); ++i)
        Press(i, false);
}

void ArmSliderKeys::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(sliders);
    KESTREL_FIELD(leverJoints);
    KESTREL_FIELD(stickJoints);
    KESTREL_FIELD(grabJoints);
    KESTREL_FIELD(held);
}

}  // namespace kestrel::scenes
