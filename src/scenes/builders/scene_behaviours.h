#pragma once
/// Small behaviours the scene content carries beside the game's own classes: the trailer's
/// hitch and wheels, the camera following whichever player truck is active, cash displays,
/// the look of the on-screen steering wheel and joystick, and the guards that keep the game
/// from starting a scene that is not built yet.

#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class CameraRot;
class MyMenu;
class PlayerFollowCamN;

namespace kestrel {
class Camera;
class CameraManager;
class CarController;
class Rigidbody;
class WheelCollider;
class UiHoldButton;
class UiSteeringWheel;
class UiJoystick;
}  // namespace kestrel

namespace kestrel::scenes {

/// The trailer's side of the hitch: its brakes follow the truck's rear wheels, so a parked or
/// braking rig holds its trailer too. It can also pull the two hitch points together with a
/// spring and damper (equal and opposite forces every physics step); the truck rigs leave the
/// spring at 0, as a HitchJoint on the trailer couples them.
class TrailerHitch : public Behaviour {
    KESTREL_COMPONENT(TrailerHitch)
public:
    TrailerHitch() = default;
    TrailerHitch(const TrailerHitch&) = default;

    Ref<Rigidbody> truck;
    Ref<Rigidbody> trailer;
    /// The hitch point in the truck's and in the trailer's own frame.
    Vector3 truckAnchor;
    Vector3 trailerAnchor;
    /// N/m and N·s/m.
    float spring = 150000.0f;
    float damper = 6000.0f;
    /// The pull is limited to this (N), so a rig teleported apart comes back together calmly.
    float maxForce = 250000.0f;
    /// The trailer's wheels, braked like `brakeSource`.
    std::vector<Ref<WheelCollider>> trailerWheels;
    Ref<WheelCollider> brakeSource;

    /// World distance between the two hitch points now.
    float Gap() const;

    void FixedUpdate() override;
    void Reflect(Reflector& r) override;
};

/// Places wheel models at their wheels' world pose every frame (wheels without a car
/// controller: the trailer's).
class WheelModels : public Behaviour {
    KESTREL_COMPONENT(WheelModels)
public:
    WheelModels() = default;
    WheelModels(const WheelModels&) = default;

    std::vector<Ref<WheelCollider>> wheels;
    std::vector<Ref<Transform>> models;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Points the vehicle camera at the player truck that is active (its object and its body; the
/// first such in the list): the mission activates the chosen one of the five after the scene is
/// built, and a hand-over hides the one left behind. Also hands the camera manager that truck's
/// cockpit and wheel views.
class ActiveTruckCamera : public Behaviour {
    KESTREL_COMPONENT(ActiveTruckCamera)
public:
    ActiveTruckCamera() = default;
    ActiveTruckCamera(const ActiveTruckCamera&) = default;

    Ref<CameraManager> cameraManager;
    /// Per truck: the body the camera follows and its two view markers.
    std::vector<Ref<GameObject>> trucks;
    std::vector<Ref<Transform>> bodies;
    std::vector<Ref<Transform>> cockpitViews;
    std::vector<Ref<Transform>> wheelViews;
    /// Index of the truck followed now, -1 before one is active.
    int followed = -1;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Points the follow camera at the player vehicle that is active (the first of `vehicles`
/// whose object and body are both active), handing it that vehicle's body, its view markers and its
/// driver figure.
class FollowActiveVehicle : public Behaviour {
    KESTREL_COMPONENT(FollowActiveVehicle)
public:
    FollowActiveVehicle() = default;
    FollowActiveVehicle(const FollowActiveVehicle&) = default;

    Ref<PlayerFollowCamN> follow;
    /// Per vehicle: the object the mission activates, the body the camera follows and the
    /// driver figure hidden in the driver's seat view (may be empty).
    std::vector<Ref<GameObject>> vehicles;
    std::vector<Ref<Transform>> bodies;
    std::vector<Ref<GameObject>> drivers;
    /// Index of the vehicle followed now, -1 before one is active.
    int followed = -1;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// The desktop's free camera: its key (F2) shows the free-fly camera (`MouseFreeFly`) where the
/// vehicle camera stands, in its place as the main camera, and parks the vehicle the player
/// drives, so the flying keys (W/A/S/D, the arrows) move only the camera; the key again hides
/// it and hands view and vehicle back. Not on phones.
class FreeFlyKey : public Behaviour {
    KESTREL_COMPONENT(FreeFlyKey)
public:
    FreeFlyKey() = default;
    FreeFlyKey(const FreeFlyKey&) = default;

    /// The free-fly camera's object and its hint (hidden until the key), and the vehicle camera.
    Ref<GameObject> freeFly;
    Ref<GameObject> hint;
    Ref<Camera> vehicleCamera;
    /// Whichever of the two follows the driven vehicle.
    Ref<PlayerFollowCamN> follow;
    Ref<CameraManager> cameraManager;
    KeyCode key = KeyCode::F2;

    /// Shows or hides the free-fly camera.
    void Toggle();
    bool flying() const { return freeFly && freeFly->activeSelf(); }

    void Update() override;
    void Reflect(Reflector& r) override;

private:
    CarController* DrivenVehicle() const;
    /// The vehicle parked for the flight (its input is handed back on landing).
    Ref<CarController> parked;
};

/// The showroom's views of the truck on display: `Next()` (the truck panel's views button)
/// steps the follow camera through the truck's view markers (its front corner, along its flank,
/// the driver's seat with the rain on the windscreen), holding the showcase camera and the
/// turntable meanwhile, and back to the circling showcase after the last. Leaving the truck panel
/// or browsing to another truck returns to the showcase as well.
class ShowcaseViews : public Behaviour {
    KESTREL_COMPONENT(ShowcaseViews)
public:
    ShowcaseViews() = default;
    ShowcaseViews(const ShowcaseViews&) = default;

    Ref<PlayerFollowCamN> follow;
    /// What circles the truck while no view is on: the follower and the pivot turner of the
    /// showcase camera, and the turntable's turner.
    std::vector<Ref<Behaviour>> showcase;
    /// The display models (one shown at a time) and, per model, the body carrying its markers.
    std::vector<Ref<GameObject>> models;
    std::vector<Ref<Transform>> bodies;
    /// The panel the views belong to.
    Ref<GameObject> panel;

    void Next();
    /// Back to the circling showcase.
    void Back();
    bool inView() const;

    void Update() override;
    void Reflect(Reflector& r) override;

private:
    int shown = -1;
};

/// The showroom's drag: a mouse button or a finger going down on the 3D view (on no control
/// of the UI) starts a drag of the showcase camera (`CameraRot.Click1`), letting go of every
/// pointer ends it (`click2`). Read from the pointers themselves rather than from a screen-wide
/// drag area, which would stand in the keyboard focus's way as a control of its own.
class ShowroomDrag : public Behaviour {
    KESTREL_COMPONENT(ShowroomDrag)
public:
    ShowroomDrag() = default;
    ShowroomDrag(const ShowroomDrag&) = default;

    Ref<CameraRot> showcase;

    void Update() override;
    void Reflect(Reflector& r) override;

private:
    bool dragging = false;
};

/// Shows the balance ("Cash") as a plain number on the Text of its object, every frame.
class CashLabel : public Behaviour {
    KESTREL_COMPONENT(CashLabel)
public:
    CashLabel() = default;
    CashLabel(const CashLabel&) = default;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Moves the knob of an on-screen steering wheel around its rim by the wheel's angle, or the
/// knob of a joystick by its value, so the player sees what the control does.
class ControlKnob : public Behaviour {
    KESTREL_COMPONENT(ControlKnob)
public:
    ControlKnob() = default;
    ControlKnob(const ControlKnob&) = default;

    Ref<UiSteeringWheel> wheel;
    Ref<UiJoystick> joystick;
    Ref<RectTransform> knob;
    /// Distance of the knob from the centre at the rim / at full deflection (canvas units).
    float reach = 60.0f;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Darkens a held pedal or arrow while a pointer holds it.
class PressTint : public Behaviour {
    KESTREL_COMPONENT(PressTint)
public:
    PressTint() = default;
    PressTint(const PressTint&) = default;

    Ref<UiHoldButton> button;
    Ref<Image> image;
    Color normal = Color::white();

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// The truck's engine hum: the AudioSource beside it plays the looping engine clip, its pitch
/// following the car controller's engine rpm (idle 1, top 2.2).
class EngineSound : public Behaviour {
    KESTREL_COMPONENT(EngineSound)
public:
    EngineSound() = default;
    EngineSound(const EngineSound&) = default;

    Ref<CarController> car;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Keyboard shortcuts of a mission: Escape presses the pause button (or, while paused, the
/// resume button), C the camera button, F1 the rewind button. A key does nothing while its
/// button is hidden or covered (by the first-run controls panel, a dialogue).
class MissionKeys : public Behaviour {
    KESTREL_COMPONENT(MissionKeys)
public:
    MissionKeys() = default;
    MissionKeys(const MissionKeys&) = default;

    Ref<Button> pauseButton;
    Ref<Button> resumeButton;
    Ref<Button> cameraButton;
    Ref<Button> rewindButton;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// On the menu's level buttons, after the level's own handler: opens the control choice that
/// starts the level when the level is unlocked (levels 1 and 17 always, any other once its
/// "UnlockedLevel" key is 1, as the level buttons gate) and its scene is built; a locked level
/// opens nothing, and an unlocked one whose scene is not built yet logs why and shows a short
/// notice instead, so the menu never asks for a scene that does not exist.
class LevelStartGuard : public Behaviour {
    KESTREL_COMPONENT(LevelStartGuard)
public:
    LevelStartGuard() = default;
    LevelStartGuard(const LevelStartGuard&) = default;

    /// The panel that starts the chosen level.
    Ref<GameObject> startPanel;
    /// Shown for a level that is not built yet.
    Ref<GameObject> notBuiltNotice;

    /// `level` 1–31.
    void OpenLevel(int level);
    /// Hides the notice.
    void CloseNotice();
    void Reflect(Reflector& r) override;
};

/// The truck browser's name plate: the name of the truck on display (and its top speed on a
/// second text), every frame.
class TruckNameLabel : public Behaviour {
    KESTREL_COMPONENT(TruckNameLabel)
public:
    TruckNameLabel() = default;
    TruckNameLabel(const TruckNameLabel&) = default;

    Ref<MyMenu> browser;
    Ref<Text> nameText;

    void Update() override;
    void Reflect(Reflector& r) override;
};

/// Hides its object when the game does not run on a desktop platform (a keyboard choice).
class DesktopOnly : public Behaviour {
    KESTREL_COMPONENT(DesktopOnly)
public:
    DesktopOnly() = default;
    DesktopOnly(const DesktopOnly&) = default;

    void Awake() override;
};

/// Keeps `shown` active exactly while `source` is active in the hierarchy (with
/// `whileInactive`, while it is not, or is gone): a vehicle's own controls that go with that
/// vehicle, a next step that opens once an obstacle has been cleared.
class ShowWhileActive : public Behaviour {
    KESTREL_COMPONENT(ShowWhileActive)
public:
    ShowWhileActive() = default;
    ShowWhileActive(const ShowWhileActive&) = default;

    Ref<GameObject> source;
    Ref<GameObject> shown;
    bool whileInactive = false;

    void LateUpdate() override;
    void Reflect(Reflector& r) override;
};

/// The build index of the menu, and the message logged for a scene that is not built.
inline constexpr int kMenuBuildIndex = 1;
/// "[scenes] level N (build index B) is not built yet; back to the menu".
std::string NotBuiltMessage(int buildIndex);

}  // namespace kestrel::scenes
