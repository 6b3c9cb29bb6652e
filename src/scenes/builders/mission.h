#pragma once
/// What every mission scene holds besides its level: the mission manager (`GameManagerzz`)
/// with every reference it expects, the control-scheme manager (`MyGameManager`) with the
/// pause dialogue's chooser, the HUD and dialogues, the ad caller and the banner holder, the
/// vehicle camera with its view distance by device (`CameraFarScript`), the guidance pointer
/// (`ArrowController`, turning toward the active "ArrowTarget"), the intro card with the
/// mission's description (gone after 6.5 s, `DestroyObject`), the frame-rate display
/// (`HUDFPS`), the ambience sound that carries on across scenes (`GmeObjNotDesScriptt`), the
/// half-second toasts on the revive offer's yes (`DisableVideoDialogue`) and on the rewind
/// button (`NotEnoughMSgScript`), a quit button in the pause dialogue on desktops
/// (`closedemo`), the empty `NewBehaviourScript` and `BuyerController`, a sun, fog, and the
/// five player truck rigs of which the mission activates the chosen one.
///
/// The vehicle camera is the vehicle package's (chase camera and camera manager) or, with
/// `MissionSpec::camera = MissionCamera::Follow`, the follow camera (`PlayerFollowCamN`): chase,
/// the hood and side views and the driver's seat of each vehicle, stepped by the camera button
/// (and C). Either way the cockpit and wheel views carry `CockpitCamera` and `WheelCamera`. On
/// desktops F2 flies a free camera (`MouseFreeFly`) with the vehicle parked, and the pause
/// dialogue lists the camera keys.
///
///     MissionSpec spec;
///     spec.description = SceneStrings::Get("description_level7");
///     spec.camera = MissionCamera::Follow;
///     MissionScene m = BuildMission(world, spec);
///     ... the level's terrain, goal, fall zones ...
///     GameObject* arrow = BuildGoalArrow(world, "GoalArrow", goal->transform(), {0, 6, 0});
///     AddPlayerVehicle(m, excavatorRoot, excavatorBody);  // any other vehicle the player drives

#include <array>
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "game/localization/MenuStrings.h"
#include "scenes/builders/dialogues.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/truck.h"

class GameManagerzz;
class MyGameManager;
class AdsCallerManager;
class RectangleBannerAd_aa;
class ArrowController;
class HUDFPS;
class PlayerFollowCamN;
class RaceInputManager;

namespace kestrel {
class Camera;
class CameraManager;
class ChaseCamera;
}  // namespace kestrel

namespace kestrel::scenes {

class ActiveTruckCamera;
class FollowActiveVehicle;
class FreeFlyKey;

/// Which camera the player drives with.
enum class MissionCamera {
    /// The vehicle package's chase camera and its view cycle (chase, top, cockpit, wheel).
    VehiclePackage,
    /// The follow camera: chase, then each view marker of the followed vehicle.
    Follow,
};

struct MissionSpec {
    /// The time allowance, seconds (`GameManagerzz.CarBustedtimer`).
    float timeAllowance = 120.0f;
    /// The objective line of the HUD.
    LabelTexts objective;
    /// What the failure dialogue says.
    LabelTexts failReason;
    /// Where the player's truck stands (ground point) and its heading, degrees.
    Vector3 truckStart;
    float truckYaw = 0.0f;
    /// Sky and fog.
    Color sky{0.62f, 0.76f, 0.90f, 1.0f};
    float farPlane = 320.0f;
    float fogStart = 70.0f;
    /// The intro card's text (what the mission asks); no card when the English text is empty.
    LabelTexts description;
    MissionCamera camera = MissionCamera::VehiclePackage;
};

struct MissionScene {
    GameManagerzz* manager = nullptr;
    MyGameManager* my = nullptr;
    AdsCallerManager* adCaller = nullptr;
    RectangleBannerAd_aa* bannerHolder = nullptr;
    GameObject* hudCanvas = nullptr;
    GameObject* dialogueCanvas = nullptr;
    HudParts hud;
    DialogueParts dialogues;
    Camera* camera = nullptr;
    CameraManager* cameraManager = nullptr;
    ChaseCamera* chase = nullptr;
    std::array<TruckRig, kTruckCount> trucks;

    /// The follow camera (MissionCamera::Follow; else null) and the racing kit's input manager
    /// it reads look and orbit keys from.
    PlayerFollowCamN* follow = nullptr;
    RaceInputManager* raceInput = nullptr;
    /// Whichever follows the active player vehicle (one of the two is set).
    ActiveTruckCamera* truckCamera = nullptr;
    FollowActiveVehicle* vehicleFollower = nullptr;
    /// The guidance pointer in front of the camera.
    ArrowController* pointer = nullptr;
    /// The canvas of the base's own UI (intro card, frame rate, toasts), between HUD and
    /// dialogues; the intro card (null without a description), the frame-rate display.
    GameObject* baseCanvas = nullptr;
    GameObject* introCard = nullptr;
    HUDFPS* fps = nullptr;
    /// The toasts: "Loading video…" after the revive offer's yes, "Rewinding…" after the rewind
    /// button; each shows for half a second.
    GameObject* videoToast = nullptr;
    GameObject* rewindToast = nullptr;
    /// The desktop quit button in the pause dialogue.
    GameObject* quitButton = nullptr;
    /// The ambience sound (the first mission's survives into the later scenes).
    GameObject* ambience = nullptr;
    /// The driver's-seat extras of the follow camera: the helmet's visor over the view and the
    /// rain in front of the camera (shown in build indices 1, 8 and 17 only).
    GameObject* helmet = nullptr;
    GameObject* rainCam = nullptr;
    /// The desktop's free camera (F2; `MouseFreeFly`, hidden until the key), its key and its
    /// hint, and the camera keys' line at the top of the pause dialogue (desktops only).
    GameObject* freeFly = nullptr;
    FreeFlyKey* freeFlyKey = nullptr;
    GameObject* freeFlyHint = nullptr;
    GameObject* cameraKeysHelp = nullptr;
};

/// Builds the mission's common part. The five rigs stand inactive at the given truck start.
MissionScene BuildMission(World& world, const MissionSpec& spec);

/// Lets the mission's camera follow `body` while `root` is the active player vehicle (the five
/// trucks are in already), e.g. a drive-mode excavator or a bulldozer. Give the vehicle its
/// views with AddVehicleViews first.
void AddPlayerVehicle(MissionScene& m, GameObject* root, Transform* body);

/// The follow camera's views on a vehicle body, in the order the camera button steps through
/// them: a hood view (`hood`), a side view beside the front wheel (`side`), and the driver's
/// seat (`seat`, turned by the mouse or stick and back to straight ahead by itself). Poses are
/// in the body's frame (position, Euler angles).
struct VehicleViews {
    Vector3 hood, hoodEuler;
    Vector3 side, sideEuler;
    Vector3 seat, seatEuler;
};
void AddVehicleViews(World& world, Transform* body, const VehicleViews& views);
/// The views of truck model `truckIndex`, outside its cab mesh (the seat at the windscreen).
VehicleViews TruckViews(int truckIndex);

/// Hands `keys` to a vehicle's work controls (`workControls`, e.g. an excavator's work copy):
/// while that object is shown, the follow camera reads none of them (no effect with the vehicle
/// package's camera, which reads no keys of its own).
void GiveKeysToWorkControls(MissionScene& m, GameObject* workControls,
                            std::initializer_list<KeyCode> keys);

/// The follow camera's driver's-seat extras, for a scene that places the camera itself (the
/// menu's showroom): rain streaks and falling rain in front of `camera` ("RainCam"), and the
/// helmet's visor rim over the screen on its own canvas ("PlayerHelmet"). Both start hidden.
GameObject* BuildRainCam(World& world, Transform* camera);
GameObject* BuildHelmetVisor(World& world);

/// A guidance arrow bobbing over a place (`ArrowAnim` between `over` and 1.5 m below it), with
/// an "ArrowTarget" marker at `parent` for the pointer. Both go with `parent`.
GameObject* BuildGoalArrow(World& world, const std::string& name, Transform* parent, Vector3 over);
/// A goal's flag on a pole (`scaleThisTimed`) standing at `at` in `parent`'s frame.
GameObject* BuildGoalFlag(World& world, Transform* parent, Vector3 at);

}  // namespace kestrel::scenes
