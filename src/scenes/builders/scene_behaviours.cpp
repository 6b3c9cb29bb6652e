/*
 * Glues scene objects together: the trailer's hitch and wheels, the cameras that follow the driven
 * vehicle, showroom browsing, on-screen labels and controls, keyboard shortcuts and the gate in
 * front of a level. Apart from the level gate and a one-time platform check, the components poll:
 * each update reads linked objects through their `Ref`s, gives up quietly when a needed one is
 * gone, and pushes the result into another object. The two follow components share `NewlyDriven()`
 * and remember the index they last handed over, so a camera is retargeted only on a change of
 * vehicle. The free camera and the showroom views take something over for a while and must give it
 * back, so they keep track of what they parked or showed.
 */
#include "scenes/builders/scene_behaviours.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/event_system.h"
#include "game/cameras/CameraRot.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/menu/MyMenu.h"
#include "scenes/builders/truck.h"
#include "vehicle/camera_manager.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::scenes {

// Level numbers run one behind build indices, so build index 18 is reported as level 17;
// `LevelStartGuard::OpenLevel()` makes the opposite conversion.
std::string NotBuiltMessage(int buildIndex) {
    return "[scenes] level " + std::to_string(buildIndex - 1) + " (build index " +
           std::to_string(buildIndex) + ") is not built yet; back to the menu";
}

// ---- TrailerHitch ----------------------------------------------------------------------------

float TrailerHitch::Gap() const {
    // With either body missing the gap reads 0, the same as a perfectly closed hitch, so a caller
    // cannot tell the two apart by the value.
    if (!truck || !trailer)
        return 0.0f;
    const Vector3 a = truck->transform()->TransformPoint(truckAnchor);
    const Vector3 b = trailer->transform()->TransformPoint(trailerAnchor);
    return Vector3::Distance(a, b);
}

// Does two separate jobs: the spring-damper pull, skipped while either body is kinematic, and the
// brake copy, which still runs then. An absent or inactive body stops both.
void TrailerHitch::FixedUpdate() {
    Rigidbody* a = truck.get();
    Rigidbody* b = trailer.get();
    if (!a || !b || !a->gameObject()->activeInHierarchy() || !b->gameObject()->activeInHierarchy())
        return;
    // Bodies held still (a rewind, a freeze, a parked goal) are moved by code, not by forces.
    if (!a->isKinematic() && !b->isKinematic()) {
        // The anchors are local to each body, so they are rotated and offset into world space
        // here; the same points then serve as the places where the forces act.
        const Vector3 pa = a->position() + a->rotation() * truckAnchor;
        const Vector3 pb = b->position() + b->rotation() * trailerAnchor;
        // Velocity at the anchors rather than at the body centres, so that a swinging trailer is
        // damped as well.
        const Vector3 relativeVelocity = a->GetPointVelocity(pa) - b->GetPointVelocity(pb);
        // Points from the trailer's anchor to the truck's. The damper term takes the same sign as
        // the spring because the velocity is also truck minus trailer: a truck pulling away adds
        // to the pull.
        Vector3 force = (pa - pb) * spring + relativeVelocity * damper;
        const float size = force.magnitude();
        // Shortens the force but keeps its direction. With the default values, anchors 2 m apart
        // at equal speed ask for 300000 N, which is scaled by 250000/300000 to the limit.
        if (size > maxForce)
            force = force * (maxForce / size);
        // The trailer gets the force and the truck its exact opposite, so the hitch adds no net
        // push to the rig. Flipping either sign would drive the anchors apart.
        b->AddForceAtPosition(force, pb);
        a->AddForceAtPosition(force * -1.0f, pa);
    }
    // Copied every step, including a torque of zero, so the trailer's brakes release together with
    // the source wheel. Without a source the trailer wheels keep the torque they have.
    if (const WheelCollider* source = brakeSource.get()) {
        for (const Ref<WheelCollider>& w : trailerWheels) {
            if (WheelCollider* wheel = w.get())
                wheel->brakeTorque = source->brakeTorque;
        }
    }
}

void TrailerHitch::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(truck);
    KESTREL_FIELD(trailer);
    KESTREL_FIELD(truckAnchor);
    KESTREL_FIELD(trailerAnchor);
    KESTREL_FIELD(spring);
    KESTREL_FIELD(damper);
    KESTREL_FIELD(maxForce);
    KESTREL_FIELD(trailerWheels);
    KESTREL_FIELD(brakeSource);
}

// ---- WheelModels -----------------------------------------------------------------------------

void WheelModels::Update() {
    // Wheels and models are paired by index; surplus entries in the longer list are ignored, and
    // an empty link skips only its own pair.
    const std::size_t n = std::min(wheels.size(), models.size());
    for (std::size_t i = 0; i < n; ++i) {
        WheelCollider* wheel = wheels[i].get();
        Transform* model = models[i].get();
        if (!wheel || !model)
            continue;
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        model->SetPositionAndRotation(position, rotation);
    }
}

void WheelModels::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(wheels);
    KESTREL_FIELD(models);
}

// ---- ActiveTruckCamera -----------------------------------------------------------------------

namespace {

// Vehicle `i` is the one driven when its object and the body the camera follows are both
// active: a hand-over may hide only the body (a truck's body, its trailer left standing).
bool Driven(const std::vector<Ref<GameObject>>& vehicles, const std::vector<Ref<Transform>>& bodies,
            std::size_t i) {
    if (!vehicles[i] || !vehicles[i]->activeInHierarchy())
        return false;
    // A vehicle with no body entry, or an empty one, is judged by its object alone.
    return i >= bodies.size() || !bodies[i] || bodies[i]->gameObject()->activeInHierarchy();
}

// The first vehicle driven, when the camera should move to it: it is not the one `followed`
// and has a body to follow. -1 while the camera stays where it is.
int NewlyDriven(const std::vector<Ref<GameObject>>& vehicles,
                const std::vector<Ref<Transform>>& bodies, int followed) {
    int active = -1;
    // Stops at the first driven vehicle, so list order decides when two are active during a
    // hand-over. If that one has no slot in `bodies` the result is -1; later vehicles are not
    // tried.
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        if (Driven(vehicles, bodies, i)) {
            active = static_cast<int>(i);
            break;
        }
    }
    if (active < 0 || active == followed || static_cast<std::size_t>(active) >= bodies.size())
        return -1;
    return active;
}

}  // namespace

void ActiveTruckCamera::Update() {
    CameraManager* manager = cameraManager.get();
    if (!manager)
        return;
    const int active = NewlyDriven(trucks, bodies, followed);
    if (active < 0)
        return;
    // Remembered so that the steps below run once per change, not every frame. It also stays put
    // while no truck is active, so the same truck coming back does not trigger another hand-over.
    followed = active;
    const auto at = static_cast<std::size_t>(active);
    // The view lists may be shorter than the truck list; the manager then keeps the view it had
    // before.
    if (at < cockpitViews.size())
        manager->cockpitView = cockpitViews[at];
    if (at < wheelViews.size())
        manager->wheelView = wheelViews[at];
    manager->SetTarget(bodies[at].get());
    if (manager->chaseCamera)
        manager->chaseCamera->Snap();
}

void ActiveTruckCamera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(cameraManager);
    KESTREL_FIELD(trucks);
    KESTREL_FIELD(bodies);
    KESTREL_FIELD(cockpitViews);
    KESTREL_FIELD(wheelViews);
    KESTREL_FIELD(followed);
}

// ---- FollowActiveVehicle ---------------------------------------------------------------------

void FollowActiveVehicle::Update() {
    PlayerFollowCamN* camera = follow.get();
    if (!camera)
        return;
    const int active = NewlyDriven(vehicles, bodies, followed);
    if (active < 0)
        return;
    followed = active;
    const auto at = static_cast<std::size_t>(active);
    // A vehicle without a driver entry clears the slot, so the previous vehicle's figure is not
    // left assigned to the camera.
    camera->PlayerDriver = at < drivers.size() ? drivers[at] : Ref<GameObject>();
    camera->setTarget(bodies[at].get());
}

void FollowActiveVehicle::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(follow);
    KESTREL_FIELD(vehicles);
    KESTREL_FIELD(bodies);
    KESTREL_FIELD(drivers);
    KESTREL_FIELD(followed);
}

// ---- FreeFlyKey ------------------------------------------------------------------------------

CarController* FreeFlyKey::DrivenVehicle() const {
    // The follow camera takes precedence: when it is linked, its target decides even if empty, and
    // the camera manager is not asked. The controller is looked up on the target's own object.
    Transform* body = nullptr;
    if (const PlayerFollowCamN* f = follow.get())
        body = f->target.get();
    else if (const CameraManager* c = cameraManager.get())
        body = c->target.get();
    return body ? body->GetComponent<CarController>() : nullptr;
}

// The free camera's own active flag picks the direction: inactive takes off, active lands. Landing
// undoes the steps of take-off, so a change to one half needs its counterpart in the other.
void FreeFlyKey::Toggle() {
    GameObject* fly = freeFly.get();
    if (!fly)
        return;
    if (!fly->activeSelf()) {
        if (const Camera* from = vehicleCamera.get()) {
            const Transform* eye = from->transform();
            // Pose and far plane are copied before the object is activated, so the flight begins
            // from the view the player already had.
            fly->transform()->SetPositionAndRotation(eye->position(), eye->rotation());
            if (auto* camera = fly->GetComponent<Camera>())
                camera->farClipPlane = from->farClipPlane;
        }
        fly->SetActive(true);
        // The free camera is the main camera meanwhile (what the plates on screen follow).
        if (Camera* from = vehicleCamera.get())
            from->SetEnabled(false);
        if (GameObject* h = hint.get())
            h->SetActive(true);
        // Parked through the controller's own input slot, whoever else sets its controls.
        CarController* car = DrivenVehicle();
        // Parks the car only if nobody else holds its input slot, and records it only then.
        // Landing therefore never resets an input that this class did not set.
        if (car && !car->externalInput) {
            car->externalInput = DriveInput{0.0f, 0.0f, 0.0f, 1.0f};
            parked = car;
        }
        return;
    }
    fly->SetActive(false);
    if (Camera* back = vehicleCamera.get())
        back->SetEnabled(true);
    if (GameObject* h = hint.get())
        h->SetActive(false);
    // The parked vehicle drives again.
    if (CarController* car = parked.get())
        car->externalInput.reset();
    // Forgotten after landing; otherwise a later flight that parked nothing would, on its own
    // landing, clear the input of the car from this one.
    parked = nullptr;
}

// The platform and time-scale tests live here and not in `Toggle()`, so a direct call to
// `Toggle()` bypasses them.
void FreeFlyKey::Update() {
    // Takes off only while the game runs (a stopped world could not fly it); lands any time.
    if (Application::isDesktopPlatform() && Input::GetKeyDown(key) &&
        (flying() || Time::timeScale() > 0.0f))
        Toggle();
}

void FreeFlyKey::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(freeFly);
    KESTREL_FIELD(hint);
    KESTREL_FIELD(vehicleCamera);
    KESTREL_FIELD(follow);
    KESTREL_FIELD(cameraManager);
    KESTREL_FIELD(key);
    KESTREL_FIELD(parked);
    KESTREL_METHOD(Toggle);
}

// ---- ShowcaseViews ---------------------------------------------------------------------------

bool ShowcaseViews::inView() const {
    // A negative view index is the chase slot, which counts as no view; a missing follow camera
    // does too.
    const PlayerFollowCamN* f = follow.get();
    return f && f->viewIndex() >= 0;
}

// From the showcase, the first press finds the displayed truck and targets it before stepping;
// later presses only step. Stepping past the last view ends in `Back()`.
void ShowcaseViews::Next() {
    PlayerFollowCamN* f = follow.get();
    if (!f)
        return;
    if (!inView()) {
        shown = -1;
        // Takes the first model that is visible and has a body. If there is none, the method
        // leaves before touching the camera or the showcase.
        for (std::size_t i = 0; i < models.size() && i < bodies.size(); ++i) {
            if (models[i] && models[i]->activeInHierarchy() && bodies[i]) {
                shown = static_cast<int>(i);
                break;
            }
        }
        if (shown < 0)
            return;
        f->setTarget(bodies[static_cast<std::size_t>(shown)].get());
    }
    f->SwitchCameras();
    // Still or again outside the views: either the last one has been passed or the truck offers
    // none, so the showcase resumes.
    if (!inView()) {
        Back();
        return;
    }
    // Repeated at every step, which makes no difference once the showcase is held; `Back()`
    // enables the same list again.
    for (const auto& b : showcase) {
        if (b)
            b->SetEnabled(false);
    }
}

void ShowcaseViews::Back() {
    if (PlayerFollowCamN* f = follow.get())
        f->setTarget(nullptr);  // back in the chase slot with nothing to chase: it rests
    shown = -1;
    for (const auto& b : showcase) {
        if (b)
            b->SetEnabled(true);
    }
}

void ShowcaseViews::Update() {
    if (!inView())
        return;
    // An unlinked panel is not treated as gone, so the views also work without one.
    const bool panelGone = panel && !panel->activeInHierarchy();
    // The range tests come first because the later terms index `models` with `shown`. An index of
    // -1 counts as a missing truck.
    const bool truckGone = shown < 0 || static_cast<std::size_t>(shown) >= models.size() ||
                           !models[static_cast<std::size_t>(shown)] ||
                           !models[static_cast<std::size_t>(shown)]->activeInHierarchy();
    if (panelGone || truckGone)
        Back();
}

void ShowcaseViews::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(follow);
    KESTREL_FIELD(showcase);
    KESTREL_FIELD(models);
    KESTREL_FIELD(bodies);
    KESTREL_FIELD(panel);
    KESTREL_FIELD(shown);
    KESTREL_METHOD(Next);
    KESTREL_METHOD(Back);
}

// ---- ShowroomDrag ----------------------------------------------------------------------------

void ShowroomDrag::Update() {
    // Two states: idle waits for a press, dragging waits for release. `Click1()` and `click2()`
    // are thus each called once per drag, in that order.
    CameraRot* rot = showcase.get();
    if (!rot)
        return;
    if (!dragging) {
        const Vector3 mouse = Input::mousePosition();
        // Only the moment of going down counts. A press that begins on a control and slides off it
        // does not start a drag.
        bool down = Input::GetMouseButtonDown(0) && !UiInput::IsPointOverUi({mouse.x, mouse.y});
        for (int i = 0; i < Input::touchCount() && !down; ++i) {
            const Touch t = Input::GetTouch(i);
            down = t.phase == TouchPhase::Began && !UiInput::IsPointOverUi(t.position);
        }
        if (down) {
            dragging = true;
            rot->Click1();
        }
        return;
    }
    // Both the mouse button and all touches must be up. With two fingers down, lifting one keeps
    // the drag going.
    if (!Input::GetMouseButton(0) && Input::touchCount() == 0) {
        dragging = false;
        rot->click2();
    }
}

void ShowroomDrag::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(showcase);
    KESTREL_FIELD(dragging);
}

// ---- CashLabel -------------------------------------------------------------------------------

void CashLabel::Update() {
    // Read afresh every frame, so code that changes the balance need not notify the label.
    if (Text* text = GetComponent<Text>())
        text->text = std::to_string(PlayerPrefs::GetInt("Cash"));
}

void CashLabel::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
}

// ---- ControlKnob -----------------------------------------------------------------------------

void ControlKnob::Update() {
    RectTransform* k = knob.get();
    if (!k)
        return;
    if (const UiSteeringWheel* w = wheel.get()) {
        // Sine goes to x and cosine to y, so angle 0 puts the knob at (0, reach) and 90 degrees at
        // (reach, 0). With both controls linked, the wheel wins.
        const float radians = w->angle() * Mathf::Deg2Rad;
        k->anchoredPosition = {std::sin(radians) * reach, std::cos(radians) * reach};
    } else if (const UiJoystick* j = joystick.get()) {
        k->anchoredPosition = j->value() * reach;
    }
}

void ControlKnob::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(wheel);
    KESTREL_FIELD(joystick);
    KESTREL_FIELD(knob);
    KESTREL_FIELD(reach);
}

// ---- PressTint ------------------------------------------------------------------------------

void PressTint::Update() {
    Image* i = image.get();
    const UiHoldButton* b = button.get();
    // Scaling by 0.72 would fade the alpha too, so the missing 0.28 of it is added back: opaque
    // white becomes 0.72 grey, still opaque. Starting from `normal` each frame keeps the darkening
    // from building up.
    if (i && b)
        i->color = b->pressed() ? normal * 0.72f + Color(0, 0, 0, normal.a * 0.28f) : normal;
}

void PressTint::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(button);
    KESTREL_FIELD(image);
    KESTREL_FIELD(normal);
}

// ---- EngineSound ----------------------------------------------------------------------------

void EngineSound::Update() {
    const CarController* c = car.get();
    AudioSource* source = GetComponent<AudioSource>();
    if (!c || !source)
        return;
    // The floor of 1 avoids dividing by zero when the two rpm limits are equal.
    const float span = std::max(c->maxEngineRpm - c->minEngineRpm, 1.0f);
    // For limits of 800 and 2800, 1800 rpm gives 0.5 and a pitch of 1.6. Clamping holds the pitch
    // between 1 and 2.2 outside the limits.
    const float t = Mathf::Clamp01((c->engineRpm - c->minEngineRpm) / span);
    source->pitch = 1.0f + 1.2f * t;
}

void EngineSound::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(car);
}

// ---- MissionKeys -----------------------------------------------------------------------------

namespace {
/// Clicks a button that the player could press now: shown, interactable and not covered, so
/// that the pointer at its centre would reach it (a dialogue or panel over it takes the key as
/// it takes the pointer).
void ClickIfShown(const Ref<Button>& button) {
    Button* b = button.get();
    if (!b || !b->IsInteractable())
        return;
    const auto* rt = b->GetComponent<RectTransform>();
    if (!rt)
        return;
    const GameObject* hit = UiRaycast(rt->ScreenRect().center());
    // The raycast may hit a child of the button, such as its label, so the parents are climbed
    // until the button turns up. A hit on something else, or on nothing, runs out of parents and
    // clicks nothing.
    for (const GameObject* g = hit; g; g = g->parentObject()) {
        if (g == b->gameObject()) {
            b->Click();
            return;
        }
    }
}
}  // namespace

void MissionKeys::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Chosen by interactability alone: if the resume button qualifies but is covered, Escape
        // does nothing and does not fall back to pause.
        if (resumeButton && resumeButton->IsInteractable())
            ClickIfShown(resumeButton);
        else
            ClickIfShown(pauseButton);
    }
    if (Input::GetKeyDown(KeyCode::C))
        ClickIfShown(cameraButton);
    if (Input::GetKeyDown(KeyCode::F1))
        ClickIfShown(rewindButton);
}

void MissionKeys::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(pauseButton);
    KESTREL_FIELD(resumeButton);
    KESTREL_FIELD(cameraButton);
    KESTREL_FIELD(rewindButton);
}

// ---- LevelStartGuard -------------------------------------------------------------------------

void LevelStartGuard::OpenLevel(int level) {
    // Level 17 has build index 18. The unlock key uses the level number, while the scene lookup
    // uses the build index.
    const int buildIndex = level + 1;
    const bool unlocked = level == 1 || level == 17 ||
                          PlayerPrefs::GetInt("UnlockedLevel" + std::to_string(level)) == 1;
    if (!unlocked)
        return;
    if (SceneManager::IsRegistered(buildIndex)) {
        if (startPanel)
            startPanel->SetActive(true);
        return;
    }
    Debug::LogWarning("[scenes] level " + std::to_string(level) + " (build index " +
                      std::to_string(buildIndex) + ") is not built yet");
    if (notBuiltNotice)
        notBuiltNotice->SetActive(true);
}

void LevelStartGuard::CloseNotice() {
    if (notBuiltNotice)
        notBuiltNotice->SetActive(false);
}

void LevelStartGuard::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(startPanel);
    KESTREL_FIELD(notBuiltNotice);
    KESTREL_METHOD_ARG(OpenLevel, int);
    KESTREL_METHOD(CloseNotice);
}

// ---- TruckNameLabel -------------------------------------------------------------------------

void TruckNameLabel::Update() {
    const MyMenu* b = browser.get();
    Text* text = nameText.get();
    if (!b || !text)
        return;
    // Out of range, the label keeps its last text, and `TruckLookOf()` is not called with a bad
    // index.
    if (b->truckCounter >= 0 && b->truckCounter < kTruckCount)
        text->text = TruckLookOf(b->truckCounter).name;
}

void TruckNameLabel::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(browser);
    KESTREL_FIELD(nameText);
}

// ---- DesktopOnly -----------------------------------------------------------------------------

void DesktopOnly::Awake() {
    if (!Application::isDesktopPlatform())
        gameObject()->SetActive(false);
}

// ---- ShowWhileActive -------------------------------------------------------------------------

void ShowWhileActive::LateUpdate() {
    GameObject* target = shown.get();
    if (target == nullptr)
        return;
    const GameObject* s = source.get();
    const bool active = s != nullptr && s->activeInHierarchy();
    // A missing source counts as inactive, so with `whileInactive` set the target is shown once
    // the source is gone.
    const bool wanted = whileInactive ? !active : active;
    // Compares the target's own flag, not its state in the hierarchy; under a hidden parent the
    // latter would stay false and `SetActive(true)` would be repeated every frame.
    if (target->activeSelf() != wanted)
        target->SetActive(wanted);
}

void ShowWhileActive::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(source);
    KESTREL_FIELD(shown);
    KESTREL_FIELD(whileInactive);
}

}  // namespace kestrel::scenes
