#pragma once
/// The excavator of the excavator missions, which exists twice (only one active at a time):
///
///   <name>        the drive-mode excavator: a Rigidbody on two rows of track wheels driven by
///                 a TrackedController, its collider tagged "ExcuvatorTag" on the body's own
///                 object (stations freeze that body), a "DropCollider" trigger, the arm as a
///                 look whose joints mirror the work copy's;
///   <name>Work    the work-mode copy, inactive at load: the same machine without physics,
///                 whose "Boom", "Stick" and "Bucket" joints turn about their own x axes, with
///                 its own camera over the arm (drawn above the vehicle camera) and a small
///                 kinematic sensor at the bucket ("BucketSensor") for the loading mechanics.
///
/// Both stand with their origin at the drive body's resting height above the ground
/// (kExcavatorRestHeight), so a pose copied from one to the other does not move the machine,
/// and each copies the other's joint angles when it appears (ArmPoseMirror), so the arm does
/// not jump either. The third joint carries the tools; a scene switches on the one it needs.
///
/// The arm's on-screen controls (BuildArmButtons) are hold buttons in three groups
/// ("GearButton1" boom, "GearButton2" stick, "GearButton3" bucket; in the sand tutorial group 2
/// holds boom and stick and group 1 stays empty), with a hint pointer over each button; the car
/// lift's are a lever and two sliders (BuildArmSliders). The keyboard and a game controller
/// work the same joints (ReadArmInput; ArmKeys, ArmSliderKeys): W/S (or Up/Down) the boom, A/D
/// (or Left/Right) the stick, Q/E the bucket; on a controller the right stick's y the boom and
/// its x the stick, the left shoulder or trigger curls the bucket and the right one tips it,
/// each in proportion to how far it is pushed. The left stick only drives.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"

class HoldJoint;
class LeverJoint;
class RaceInputManager;
class ScrollingTextures;
class SliderJoint;

namespace kestrel {
class Camera;
class TrackedController;
}  // namespace kestrel

namespace kestrel::scenes {

/// Height of the drive body's origin above flat ground when it rests on its tracks; working
/// poses and excavator starts are placed this far above the ground.
inline constexpr float kExcavatorRestHeight = 0.49f;

enum class ExcavatorTool : int { Bucket, LogGrab, ContainerGrab, CarGrab };

/// The joint classes a mission's arm carries: the default sand arm and the container arm on
/// hold buttons; the lever and sliders of the car lift (boom lever, stick and grab sliders); the
/// container arm's boom and stick with the sand arm's bucket joint (the log grab, the rock arm).
enum class ArmSet : int { SandArm, ContainerArm, SliderArm, ContainerBoomSandBucket };

struct ExcavatorRig {
    GameObject* drive = nullptr;
    TrackedController* tracks = nullptr;
    Rigidbody* body = nullptr;
    GameObject* work = nullptr;
    Transform* boom = nullptr;
    Transform* stick = nullptr;
    Transform* bucket = nullptr;
    Transform* driveBoom = nullptr;
    Transform* driveStick = nullptr;
    Transform* driveBucket = nullptr;
    /// Sand shown in the work copy's and in the drive copy's bucket (inactive).
    GameObject* workBucketSand = nullptr;
    GameObject* driveBucketSand = nullptr;
    /// The work copy's bucket sensor: a small trigger with a kinematic body.
    GameObject* sensor = nullptr;
    Camera* workCamera = nullptr;
    /// The tools under each copy's third joint, by ExcavatorTool.
    std::vector<GameObject*> workTools, driveTools;
    /// The work copy's joint behaviours (hold-button arms).
    HoldJoint* boomJoint = nullptr;
    HoldJoint* stickJoint = nullptr;
    HoldJoint* bucketJoint = nullptr;
    /// The work copy's joint behaviours (the slider arm).
    LeverJoint* boomLever = nullptr;
    SliderJoint* stickSlider = nullptr;
    SliderJoint* bucketSlider = nullptr;
    /// The drive copy's two tracks (`ScrollingTextures`, left first): their treads run while a
    /// track wheel of their side turns.
    std::vector<ScrollingTextures*> trackScrollers;
};

struct ExcavatorSpec {
    std::string name = "Excavator";
    /// Ground point under the machine's centre, and its heading in degrees (signed).
    Vector3 ground;
    float yaw = 0.0f;
    ExcavatorTool tool = ExcavatorTool::Bucket;
    ArmSet arm = ArmSet::SandArm;
    /// Joint angles (degrees about x) both copies start with: boom raised, stick and bucket in.
    float boomAngle = -40.0f;
    float stickAngle = -20.0f;
    float bucketAngle = -20.0f;
};

/// Builds both copies; the work copy is left inactive.
ExcavatorRig BuildExcavatorRig(World& world, const ExcavatorSpec& spec);

/// Makes the rig's drive-mode machine a parked look (the static copy a hand-over station shows
/// while another vehicle is driven): its body moved only by code, its tracks off, and no tag
/// any station, goal or traffic sensor reads.
void ParkExcavator(const ExcavatorRig& rig);

/// Shows the tool `tool` on both copies and hides the others.
void SelectTool(const ExcavatorRig& rig, ExcavatorTool tool);

struct ArmButtons {
    GameObject* GearButton1 = nullptr;
    GameObject* GearButton2 = nullptr;
    GameObject* GearButton3 = nullptr;
    /// The six hold buttons (pressed while held) and the hint pointer over each.
    GameObject* boomUp = nullptr;
    GameObject* boomDown = nullptr;
    GameObject* stickIn = nullptr;
    GameObject* stickOut = nullptr;
    GameObject* bucketCurl = nullptr;
    GameObject* bucketTip = nullptr;
    GameObject* boomUpHint = nullptr;
    GameObject* boomDownHint = nullptr;
    GameObject* stickInHint = nullptr;
    GameObject* stickOutHint = nullptr;
    GameObject* bucketCurlHint = nullptr;
    GameObject* bucketTipHint = nullptr;
};

/// The arm's on-screen hold buttons on the HUD, wired to the rig's joint behaviours, their hint
/// pointers and the ArmKeys on the work copy. `tutorialLayout`: boom and stick together in
/// group 2, group 1 empty (the sand tutorial). The groups start hidden; EcuvatorButtonsCheck
/// or the stations show them.
ArmButtons BuildArmButtons(World& world, const HudParts& hud, const ExcavatorRig& rig,
                           bool tutorialLayout);

/// The object ("ArmButtonGroups") whose EcuvatorButtonsCheck shows the arm's button groups
/// while the arm is worked; on an object of its own that stays active, so the groups hide while
/// driving too.
void AddArmButtonGroups(World& world, const ArmButtons& buttons);

struct ArmSliders {
    GameObject* GearButton1 = nullptr;
    GameObject* GearButton2 = nullptr;
    GameObject* GearButton3 = nullptr;
    Slider* boomLever = nullptr;
    Slider* stickSlider = nullptr;
    Slider* bucketSlider = nullptr;
};

/// The slider arm's controls on the HUD: the boom's self-centring lever ("BoomLever", group 1),
/// the stick's and the grab's position sliders ("StickSlider", "GrabSlider", groups 2 and 3),
/// each pressing and releasing the joint behaviours of every work copy given (a scene may have
/// several copies of the same arm). The groups start hidden.
ArmSliders BuildArmSliders(World& world, const HudParts& hud,
                           const std::vector<const ExcavatorRig*>& copies);

/// Another work-mode copy of the rig's arm (a second working place), named `name`, inactive,
/// at `pose`; it mirrors the drive-mode arm like the first. Its joints are returned in a rig
/// view whose drive fields are the original's.
/// The follow camera's views on the drive-mode excavator: over the cab roof, beside the left
/// track looking ahead past the arm, and the driver's seat in the cab.
VehicleViews ExcavatorViews();

/// Makes the drive-mode excavator a vehicle the mission's camera follows, whichever camera the
/// mission drives with: the follow camera (MissionCamera::Follow) gets the excavator's views and
/// follows it while it is active; the vehicle package's camera follows it as FollowExcavator
/// does. While the work copy is active its own camera draws over the vehicle camera, which
/// stays on the drive copy, so each switch back finds the camera where it was.
void AddExcavatorToCamera(World& world, MissionScene& m, const ExcavatorRig& rig);

ExcavatorRig AddWorkCopy(World& world, const ExcavatorRig& rig, const std::string& name,
                         Vector3 position, Quaternion rotation);

/// The keys of the arm, as a line at the foot of the pause dialogue.
void AddArmKeysHelp(World& world, GameObject* pauseDialogue);

/// Has the vehicle camera follow the drive-mode excavator while it is active (the mission's
/// truck camera follows only trucks); it comes before the trucks, so a parked truck of the
/// scene does not take the camera from it.
void FollowExcavator(GameObject* missionCamera, const ExcavatorRig& rig);

/// When its object becomes active, copies each `from` joint's local rotation to the matching
/// `to` joint: the copy that appears takes the arm pose of the one it replaces.
class ArmPoseMirror : public Behaviour {
    KESTREL_COMPONENT(ArmPoseMirror)
public:
    ArmPoseMirror() = default;
    ArmPoseMirror(const ArmPoseMirror&) = default;

    std::vector<Ref<Transform>> from, to;

    void OnEnable() override;
    void Reflect(Reflector& r) override;
};

/// The arm's three joints, in the order of the controls.
enum class ArmJoint : int { Boom, Stick, Bucket };

/// What the keys and a game controller ask of one arm joint this frame.
struct ArmInput {
    /// -1 the joint's negative turn (boom up, stick out, bucket curled), 1 its positive turn,
    /// 0 nothing.
    int direction = 0;
    /// How much of it, 0..1: 1 for a key or a shoulder button, else how far the stick or the
    /// trigger is pushed.
    float amount = 0.0f;
    /// It comes from the keyboard (whose hold joints speed up as their buttons do).
    bool key = false;
};

/// A controller's stick or trigger pushed less than this moves no joint, so a push straight
/// along one axis of the right stick does not also creep the joint on the other.
inline constexpr float kArmAxisThreshold = 0.1f;
/// The rate a hold joint turns at with the controller pushed all the way, degrees per second
/// (a push of a share s holds it at s times this; it speeds up to it as a held button does).
inline constexpr float kArmControllerRate = 40.0f;
/// How fast a position slider moves with its key held or the controller pushed all the way, in
/// slider values (0..1) per second.
inline constexpr float kArmSliderRate = 0.5f;

/// The keys win over the controller when one of a joint's keys is held. Reading it marks the
/// driving axes read, so the UI's keyboard focus leaves the arrows to the arm.
ArmInput ReadArmInput(ArmJoint joint);

/// Works the arm's hold joints from the keyboard and a game controller while its object (the
/// work copy) is active: each joint has a key pair and a controller input (ReadArmInput) whose
/// press calls the same handler as holding its on-screen button; a controller holds the
/// joint's rate at its share of kArmControllerRate.
class ArmKeys : public Behaviour {
    KESTREL_COMPONENT(ArmKeys)
public:
    ArmKeys() = default;
    ArmKeys(const ArmKeys&) = default;

    /// Boom, stick and bucket.
    std::vector<Ref<HoldJoint>> joints;
    /// Per joint: the handlers of its negative and positive button, press and release.
    std::vector<std::string> negativeDown, negativeUp, positiveDown, positiveUp;
    /// Per joint, what is held now: -1 negative, 1 positive, 0 nothing.
    std::vector<int> held;

    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Set(std::size_t i, int direction);
};

/// Works the car lift's lever and sliders from the keyboard and a game controller while the
/// driving controls are hidden and the control is on screen: the boom's lever goes to
/// 0.5 ± 0.5 × the input's share while it is held and springs back when let go; a position
/// slider moves by its share of kArmSliderRate per second. Each press and release calls the
/// joints' handlers as touching the control does.
class ArmSliderKeys : public Behaviour {
    KESTREL_COMPONENT(ArmSliderKeys)
public:
    ArmSliderKeys() = default;
    ArmSliderKeys(const ArmSliderKeys&) = default;

    /// Boom lever, stick slider, grab slider (ArmJoint order).
    std::vector<Ref<Slider>> sliders;
    /// The joint behaviours each works (one per work copy of the arm).
    std::vector<Ref<Behaviour>> leverJoints, stickJoints, grabJoints;
    /// Per slider: 1 while the keys or the controller hold it, else 0.
    std::vector<int> held;

    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Press(std::size_t i, bool down);
};

}  // namespace kestrel::scenes
