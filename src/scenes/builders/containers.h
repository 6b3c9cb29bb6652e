#pragma once
/// The container kit of the container missions: a container's look (a site container, a feed
/// container, a skip), a container standing on the ground or sitting on a truck's trailer, and
/// the lift with the excavator — the pick station, the work-mode copy with its `PickController`
/// and the machine that drives away with the container hanging — and the drop set-up with its
/// `DropController`.
///
/// How a scene uses it:
///
///     // the drive-mode excavator Xa, its arm in the pose the pick is built for
///     ExcavatorSpec xs = ContainerExcavatorSpec("Excavator", start, 0.0f);
///     ExcavatorRig xa = BuildExcavatorRig(world, xs);
///     AddExcavatorToCamera(world, m, xa);
///
///     ContainerPickSpec ps;
///     ps.ground = stationGround;               // the working pose: at least 10 m from Xa's start,
///     ps.yaw = 0.0f;                           // facing +z within ±30° (signed degrees)
///     ps.kind = ContainerKind::Feed;
///     ps.destination = yard;                   // shown by the pick (inactive until then)
///     ContainerPick pick = BuildContainerPick(world, m, xa, ps);
///     // pick.standing stands where the grab meets it: its top at the grab's hooks, at
///     // pick.restPoint (the middle of its floor); shape the ground below to meet it.
///
/// Where the container goes: with the boom at its stop the hooks hang about 6.5 m ahead of the
/// working pose and about 1.4 m below its ground (ContainerPickPoint gives the exact point), so
/// a container's roof lies that low: in a flooded hollow below a dyke, in a trench, or on a
/// trailer parked at the foot of a wall the excavator stands on (pass it as `standing`).
///
/// The pick works as the two container classes want it: Xa (tagged "ExcuvatorContainerTag")
/// rolls into the station "PickStation" (`RescueLevel2DestinationChangetoConatinerPick`), which
/// stops it and offers "PickWorkBtn"; the press shows the work copy Xw (Xa's own work copy,
/// standing at the working pose) and its arm buttons. Lowering the boom to its stop with
/// "BoomDownBtn" (the stick in its usual range) shows "ContainerPickBtn"; the press hides the
/// container as it stood, shows it hanging from the grab of the machine that drives on, and
/// shows `destination`. That machine lifts its arm to a carrying pose over a second
/// (`ContainerCarryPose`), so the container hangs clear of the ground.
///
/// Which machine drives on (`ContainerPickSpec::secondDriveObject`):
///   true   a second drive-mode excavator Xb, "<Xa's name>Loaded", tagged "ExcuvatorTag", the
///          container hanging: for missions whose container ends at an excavator goal (those
///          test "ExcuvatorTag");
///   false  Xa itself, tagged "ExcuvatorContainerTag" throughout: for missions whose container
///          goes on to a container station (the trailer's, or the drop: BuildContainerDrop).
///
/// The drop (only with Xa carrying, since its station waits for "ExcuvatorContainerTag"): Xa
/// rolls into "DropStation" (`RescueLevel2DestinationConatinerDroper`), "DropWorkBtn" shows the
/// drop copy (a work-mode copy of its own, with the slider arm by default); boom and grab in
/// their drop ranges show "ContainerDropBtn", whose press sets the container down (`setDown`
/// shown), gives the driving back to Xa and clears the mission.
///
/// Objects are named with `prefix` in front (empty by default), so one scene can hold two
/// picks. Only additive changes to this interface: other missions are built on it.

#include <string>

#include "engine/engine.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/mission.h"

class DropController;
class PickController;
class RescueLevel2DestinationChangetoConatinerPick;
class RescueLevel2DestinationConatinerDroper;

namespace kestrel::scenes {

enum class ContainerKind : int {
    /// A steel site container (blue), doors at one end.
    Site,
    /// A feed container (green), a filling hatch on the roof.
    Feed,
    /// An open skip (orange), tapered, with lifting lugs on its sides.
    Skip,
};

/// Outer size of a container: x width, y height, z length (its long side runs along z).
Vector3 ContainerSize(ContainerKind kind);

/// The container's look under `parent` (or at the top level), the middle of its floor at `at`,
/// turned by `euler` degrees. No collider.
GameObject* BuildContainerModel(World& world, const std::string& name, Transform* parent,
                                Vector3 at, Vector3 euler, ContainerKind kind);

/// A container standing on the ground (or lying, as `euler` turns it) with a solid box
/// collider, so vehicles stop at it.
GameObject* BuildGroundContainer(World& world, const std::string& name, Vector3 floorCentre,
                                 Vector3 euler, ContainerKind kind);

/// A container on a trailer: the trailer's own load (crates and tarp) is hidden and the
/// container sits on the bed, its long side along the trailer. `trailer` is the trailer's
/// transform (a rig's `trailer`, or the "Trailer" of a display model) of truck model
/// `truckIndex`.
GameObject* PutContainerOnTrailer(World& world, const std::string& name, Transform* trailer,
                                  int truckIndex, ContainerKind kind);

/// Gap from the grab's joint down to a container's roof while it hangs (the hooks' length).
inline constexpr float kContainerHookDrop = 1.35f;

/// Sets the excavator spec's arm angles to those the pick is built for: boom up, stick in,
/// grab level at the pick.
void ApplyContainerArmPose(ExcavatorSpec& spec);

/// The ExcavatorSpec of a container excavator: `name` at `ground` facing `yaw` degrees, the
/// container grab on the container arm in the pose the pick is built for.
ExcavatorSpec ContainerExcavatorSpec(const std::string& name, Vector3 ground, float yaw);

/// Where the grab's joint is when the work copy of `rig` stands at `ground`/`yaw` with the boom
/// lowered to its stop and the stick and grab at the rig's present angles: the place the pick
/// button shows.
Vector3 ContainerPickPoint(const ExcavatorRig& rig, Vector3 ground, float yaw);

struct ContainerPickSpec {
    std::string prefix;
    /// The working pose (ground point, signed heading in degrees).
    Vector3 ground;
    float yaw = 0.0f;
    ContainerKind kind = ContainerKind::Site;
    /// The container as it stands; null: the kit builds one at `restPoint`, across the arm.
    GameObject* standing = nullptr;
    /// What the pick shows (`PickController.DestinationTrailer`).
    GameObject* destination = nullptr;
    /// A second drive-mode object Xb carries the container away (see the top of this file).
    bool secondDriveObject = true;
    /// The station volume's size.
    Vector3 stationSize{5.0f, 3.0f, 5.0f};
};

struct ContainerPick {
    GameObject* station = nullptr;
    RescueLevel2DestinationChangetoConatinerPick* stationScript = nullptr;
    Button* workButton = nullptr;
    Button* pickButton = nullptr;
    /// The work copy Xw: Xa's work copy at the working pose (its rig view).
    ExcavatorRig work;
    ArmButtons buttons;
    PickController* pick = nullptr;
    /// The machine that drives on with the container: Xb, or Xa itself.
    ExcavatorRig carrier;
    /// The container as it stands, and as it hangs from the carrier's grab ("HangingContainer").
    GameObject* standing = nullptr;
    GameObject* hanging = nullptr;
    /// The middle of the standing container's floor when the kit places it (upright, its roof
    /// at the grab's hooks at the pick).
    Vector3 restPoint;
    ContainerKind kind = ContainerKind::Site;
};

/// Builds the pick for the drive-mode excavator `xa` (tool ContainerGrab; the container arm, or
/// the sand arm, whose boom has the same stop):
/// tags it "ExcuvatorContainerTag", puts its work copy at the working pose, and adds the station,
/// buttons, `PickController` and the carrier. `xa` is left as it was built otherwise.
ContainerPick BuildContainerPick(World& world, MissionScene& m, ExcavatorRig& xa,
                                 const ContainerPickSpec& spec);

struct ContainerDropSpec {
    std::string prefix;
    /// The drop copy's working pose.
    Vector3 ground;
    float yaw = 0.0f;
    /// The drop copy's arm and the angles it starts with.
    ArmSet arm = ArmSet::SliderArm;
    float boomAngle = -8.0f;
    float stickAngle = -20.0f;
    float bucketAngle = 0.0f;
    /// The container as it stands after the drop (inactive until then; built by the scene).
    GameObject* setDown = nullptr;
    /// `RescueLevel2DestinationConatinerDroper.FinalCollider` (a plain marker).
    GameObject* finalMarker = nullptr;
    /// The drop button calls `ContainerDropBtnClickLevel20` (else `ContainerDropBtnClick`).
    bool level20Handler = true;
    Vector3 stationSize{5.0f, 3.0f, 5.0f};
};

struct ContainerDrop {
    GameObject* station = nullptr;
    RescueLevel2DestinationConatinerDroper* stationScript = nullptr;
    Button* workButton = nullptr;
    Button* dropButton = nullptr;
    /// The drop copy (its `work`; its drive fields are the carrier's).
    ExcavatorRig copy;
    /// Its controls: sliders for the slider arm, hold buttons otherwise (groups renamed
    /// "DropGearButton1"–"3").
    ArmSliders sliders;
    ArmButtons buttons;
    GameObject* Gear1 = nullptr;
    GameObject* Gear2 = nullptr;
    GameObject* Gear3 = nullptr;
    DropController* drop = nullptr;
    /// The marked place on the ground (`DropController.DropCollider`, hidden by the drop).
    GameObject* pad = nullptr;
};

/// Builds the drop for a pick whose carrier is Xa (`secondDriveObject` false).
ContainerDrop BuildContainerDrop(World& world, MissionScene& m, const ContainerPick& pick,
                                 const ContainerDropSpec& spec);

/// Marks the pick's machines for the traffic sensors in a city mission (after
/// city::AddMissionTraffic, which marks only "ExcuvatorTag" machines): the container excavator's
/// body "Player", its work copy standing at the pick "StopTraffic".
void MarkPickForTraffic(World& world, const ContainerPick& pick);

/// On the hanging container: keeps it hanging level under the grab (turned with the machine
/// only), and while it is shown lifts the carrier's arm joints to the carrying pose.
class ContainerCarryPose : public Behaviour {
    KESTREL_COMPONENT(ContainerCarryPose)
public:
    ContainerCarryPose() = default;
    ContainerCarryPose(const ContainerCarryPose&) = default;

    /// The carrier's body and its boom, stick and grab.
    Ref<Transform> machine;
    std::vector<Ref<Transform>> joints;
    /// The carrying pose: each joint's angle about its x axis, degrees.
    std::vector<float> angles;
    /// How fast the joints turn there, degrees per second.
    float rate = 60.0f;
    /// The container's turn about the machine's up axis while it hangs.
    float yawOffset = 90.0f;

    void Update() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
