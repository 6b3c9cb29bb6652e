#pragma once
/// The bulldozer of the blade missions: a tracked machine with a front blade on two joints,
/// and its on-screen blade controls.
///
///     <name>          the root a mission activates or hides
///       <name>Body    Rigidbody, TrackedController on two rows of wheels, the hull colliders
///                     tagged "CatterpillarTag" (what the drop point and goals detect), a
///                     "DropCollider" trigger child (the fall zones), the tracks ("TrackL",
///                     "TrackR": `ScrollingTextures` on the tread texture, read from the
///                     middle wheels "TrackWheelL3", "TrackWheelR3") and cab
///         LiftJoint   the blade's lift (`CatterpillarBladeMove` goes here): turns about its
///                     local x within the lift's q.x window, the blade 1.2 m up or down
///           LiftArm   undoes the joint's rest pose: the push arms and the tilt joint
///             TiltJoint  the blade's tilt at its top edge (`CatterpillarBladeRotation`)
///               Blade       the plate: a solid box collider that pushes loose stones (the stone
///                           load `BladeStonePick` goes here), load models StoneFull, HalfFull,
///                           VeryHalf, and BladeRest, the pose it keeps (`PosCubeStone`)
///               BladeTrigger  a trigger box along the blade's lower edge, reaching a little
///                           below it (hole levelling, `BladeSurfaceStaright`)
///               StonePick   a trigger tagged "StonePick" in front of the blade (field sensors)
///         FrontCamPivot / FrontCamTilt / FrontCam   the front view (a Camera, off until a
///                     mission turns it on; missions with the drop point's view add `Rotate`)
///         CockpitView, WheelView     markers for the camera manager's views
///
/// The lift's q.x window (−0.005367468 lowered … −0.004921379 raised) is only 0.05° of a plain
/// turn about x; the lift joint therefore rests at a roll of kLiftRoll about z and −120° about
/// x, where the same window spans 23° of travel, and LiftArm undoes that rest rotation, so
/// what hangs below sees a plain downward swing about the pivot.

#include <string>

#include "engine/engine.h"
#include "game/localization/MenuStrings.h"

class CatterpillarBladeMove;
class CatterpillarBladeRotation;

namespace kestrel {
class Camera;
class RectTransform;
class Rigidbody;
class TrackedController;
class WheelCollider;
}  // namespace kestrel

namespace kestrel::scenes {

struct MissionScene;

struct BulldozerRig {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    TrackedController* controller = nullptr;
    GameObject* liftJoint = nullptr;
    GameObject* tiltJoint = nullptr;
    CatterpillarBladeMove* lift = nullptr;
    CatterpillarBladeRotation* tilt = nullptr;
    GameObject* blade = nullptr;
    GameObject* bladeRest = nullptr;
    GameObject* bladeTrigger = nullptr;
    GameObject* stonePick = nullptr;
    GameObject* stoneFull = nullptr;
    GameObject* halfFull = nullptr;
    GameObject* veryHalf = nullptr;
    /// The front view's pivot (turned 160° about up) and the view (a Camera, off).
    GameObject* frontCamPivot = nullptr;
    GameObject* frontCam = nullptr;
    Camera* frontCamera = nullptr;
    Transform* cockpitView = nullptr;
    Transform* wheelView = nullptr;
    /// The two tracks' looks (for a texture scroller) and a middle wheel of each row.
    GameObject* leftTrack = nullptr;
    GameObject* rightTrack = nullptr;
    WheelCollider* leftTrackWheel = nullptr;
    WheelCollider* rightTrackWheel = nullptr;
};

/// The lift joint's rest pose: roll kLiftRoll about z, then `pitch` degrees about local x.
inline constexpr float kLiftRoll = 179.3516f;
inline constexpr float kLiftRestPitch = -120.0f;
Quaternion LiftJointPose(float pitch);

/// A bulldozer named `name` standing on the ground at `position`, facing `yaw` degrees, blade
/// raised and upright.
BulldozerRig BuildBulldozerRig(World& world, const std::string& name, Vector3 position, float yaw);

/// The blade's on-screen controls on `canvas`: the lift pair (Up above Down) in `liftPanel`
/// on the left, the tilt pair in `tiltPanel` on the right, each with a direction indicator,
/// wired to the joints' hold handlers; and BladeKeys for the keyboard and a controller.
struct BladeControls {
    GameObject* root = nullptr;
    GameObject* liftPanel = nullptr;
    GameObject* tiltPanel = nullptr;
    RectTransform* liftRect = nullptr;
    RectTransform* tiltRect = nullptr;
    GameObject* LiftUpBtn = nullptr;
    GameObject* LiftDownBtn = nullptr;
    GameObject* TiltUpBtn = nullptr;
    GameObject* TiltDownBtn = nullptr;
};
BladeControls BuildBladeControls(World& world, GameObject* canvas, const BulldozerRig& rig);

/// Empty hint pointers for the joints of a mission without hints (the joints' timers hide
/// them).
void HintPlaceholders(World& world, const BladeControls& controls, const BulldozerRig& rig);

/// Points the mission's vehicle camera at the bulldozer (chase, cockpit and wheel views) and
/// gives it the engine hum.
void FollowBulldozer(const MissionScene& m, const BulldozerRig& rig);

/// A loose stone: a tumbling box body of `size` with a rough look, tagged `tag`, resting on
/// the ground at `groundPoint`.
GameObject* LooseStone(World& world, const std::string& name, Transform* parent,
                       Vector3 groundPoint, Vector3 size, float yaw, const std::string& tag);

/// A screen message panel (hidden) with a translatable text.
GameObject* MessagePanel(World& world, const std::string& name, GameObject* parent, Vector2 at,
                         Vector2 size, Vector2 position, const LabelTexts& text,
                         Color color = Color(0.08f, 0.11f, 0.17f, 0.9f));

/// Keyboard and controller for the blade: R / F (controller Y / A) hold the lift's Up / Down,
/// T / G (controller B / X) the tilt's Up / Down, while that pair of buttons is on screen.
class BladeKeys : public Behaviour {
    KESTREL_COMPONENT(BladeKeys)
public:
    BladeKeys() = default;
    BladeKeys(const BladeKeys&) = default;

    Ref<CatterpillarBladeMove> lift;
    Ref<CatterpillarBladeRotation> tilt;
    Ref<GameObject> liftButtons;
    Ref<GameObject> tiltButtons;

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
