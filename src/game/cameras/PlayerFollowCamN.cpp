/*
 * Drives the player's camera around a target vehicle, switching between a damped chase view and
 * the view markers found on that vehicle. setTarget collects the markers, Update turns the racing
 * kit's key and axis settings into look and orbit requests, and LateUpdate places the camera once
 * the vehicle has moved. The index field ties it together: -1 is the chase view, 0 and up picks a
 * marker, and cameraMode has to agree with it. Without a target neither update does anything.
 */
#include "game/cameras/PlayerFollowCamN.h"

#include <string>

#include "engine/render/camera.h"
#include "game/cameras/RaceCameraManager.h"
#include "game/cameras/RaceInputManager.h"
#include "game/cameras/RaceReplayManager.h"

using kestrel::Mathf;
using kestrel::Quaternion;
using kestrel::Time;
using kestrel::Transform;
using kestrel::Vector3;

namespace {

// Position in the collected marker list, counted from 0, so the third marker found is the driver's
// seat whatever its mode. Reordering the vehicle's children can move it.
constexpr int kDriverSeatIndex = 2;
constexpr float kSeatNearPlane = 0.01f;
constexpr float kNearPlane = 0.3f;

// Accepts an unset object and skips SetActive when the state already matches.
void Shown(const kestrel::Ref<kestrel::GameObject>& object, bool shown) {
    if (kestrel::GameObject* go = object.get(); go && go->activeSelf() != shown)
        go->SetActive(shown);
}

// Depth first, parent before children, which fixes the order SwitchCameras steps through. An
// inactive child is skipped with its whole subtree, and markers activated later are not found
// until setTarget runs again.
void CollectMarkers(Transform* t, std::vector<kestrel::Ref<Transform>>& out) {
    if (t->GetComponent<ChildCameraPosition2N>())
        out.emplace_back(t);
    for (Transform* child : t->children()) {
        if (child->gameObject()->activeInHierarchy())
            CollectMarkers(child, out);
    }
}

// An axis without a name counts as centred.
float ReadAxis(const std::string& name) {
    return name.empty() ? 0.0f : kestrel::Input::GetAxis(name);
}

}  // namespace

// The work keys are reserved just while at least one of the work controls is visible; otherwise
// the camera may use them.
bool PlayerFollowCamN::KeyTakenByWork(kestrel::KeyCode key) const {
    bool shown = false;
    for (const auto& controls : workControls) {
        if (const kestrel::GameObject* go = controls.get(); go && go->activeInHierarchy())
            shown = true;
    }
    if (!shown)
        return false;
    for (kestrel::KeyCode work : workKeys) {
        if (work == key)
            return true;
    }
    return false;
}

// Corrects by one turn at most, then clamps: 370 becomes 10 before the limits apply. That suffices
// while the angle is clamped on each frame.
float PlayerFollowCamN::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return Mathf::Clamp(angle, min, max);
}

// These are scene build indices, so they have to be kept in step with the build's scene order.
bool PlayerFollowCamN::RainScene(int buildIndex) {
    return buildIndex == 1 || buildIndex == 8 || buildIndex == 17;
}

// Passing null clears the markers and stops the camera. A marker view is left for the chase view
// first, because its index belongs to the old vehicle's list; DriverSeatExtras then undoes the
// helmet, driver and near plane changes.
void PlayerFollowCamN::setTarget(Transform* vehicle) {
    target = vehicle;
    rigid = vehicle ? vehicle->GetComponent<kestrel::Rigidbody>() : nullptr;
    fixedCamPosition.clear();
    if (index >= 0) {
        index = -1;
        cameraMode = CameraMode2::Chase;
        DriverSeatExtras();
    }
    if (vehicle)
        CollectMarkers(vehicle, fixedCamPosition);
}

void PlayerFollowCamN::Start() {
    index = -1;
    if (auto* camera = GetComponent<kestrel::Camera>())
        camera->depth = -1.0f;
    // The racing kit's pieces not given, from the scene's active objects, in one pass.
    if (inputManager && replayManager && kitCameraManager)
        return;
    // The first active object carrying a piece supplies it, and the checks keep references that
    // were set beforehand. A piece that is not found stays empty, which the users of these
    // references allow for.
    for (kestrel::GameObject* o : kestrel::World::current().AllObjects()) {
        if (!o->activeInHierarchy())
            continue;
        if (!inputManager)
            inputManager = o->GetComponent<RaceInputManager>();
        if (!replayManager)
            replayManager = o->GetComponent<RaceReplayManager>();
        if (!kitCameraManager)
            kitCameraManager = o->GetComponent<RaceCameraManager>();
    }
}

void PlayerFollowCamN::Update() {
    if (target)
        ReadInput();
}

// Without the kit's input manager, or with a device other than 0 or 1, the look and orbit values
// keep their last state.
void PlayerFollowCamN::ReadInput() {
    const RaceInputManager* kit = inputManager.get();
    if (!kit)
        return;
    // A key the shown work controls use is theirs, not the camera's.
    const auto usable = [this](kestrel::KeyCode key) {
        return key != kestrel::KeyCode::None && !KeyTakenByWork(key);
    };
    const auto held = [&](kestrel::KeyCode key) {
        return usable(key) && kestrel::Input::GetKey(key);
    };
    const auto wentDown = [&](kestrel::KeyCode key) {
        return usable(key) && kestrel::Input::GetKeyDown(key);
    };
    bool back = false;
    if (kit->inputDevice == 0) {
        if (wentDown(kit->switchCameraKey))
            SwitchCameras();
        lookLeft = held(kit->lookLeftKey);
        lookRight = held(kit->lookRightKey);
        back = held(kit->lookBackKey);
        orbitX = ReadAxis(kit->orbitHorizontalAxis);
        orbitY = ReadAxis(kit->orbitVerticalAxis);
    } else if (kit->inputDevice == 1) {
        if (wentDown(kit->switchCameraButton))
            SwitchCameras();
        lookLeft = held(kit->lookLeftButton);
        lookRight = held(kit->lookRightButton);
        back = held(kit->lookBackButton);
        orbitX = ReadAxis(kit->controllerOrbitHorizontalAxis);
        orbitY = ReadAxis(kit->controllerOrbitVerticalAxis);
    } else {
        return;
    }
    // Rolling backward at 2 units a second or faster looks along the way of travel.
    lookBack = (lookLeft && lookRight) || back || velocityDir.z <= -2.0f;
}

void PlayerFollowCamN::LateUpdate() {
    if (!target)
        return;
    switch (cameraMode) {
        case CameraMode2::Chase:
            ChaseView();
            break;
        case CameraMode2::Fixed:
            FixedView();
            break;
        case CameraMode2::FirstPerson:
            SeatView();
            break;
    }
}

// Eases height, yaw and distance toward their wanted values, then places the camera behind the
// target on that yaw. The current height and yaw are read back from the camera itself, so the
// easing continues from wherever another view left it.
void PlayerFollowCamN::ChaseView() {
    Transform* t = target.get();
    Transform* cam = transform();
    const float dt = Time::deltaTime();
    const float targetYaw = t->eulerAngles().y;

    wantedHeight = t->position().y + height;
    currentHeight = cam->position().y;
    currentRotationAngle = cam->eulerAngles().y;
    // While a look request is held, the wanted yaw set at the end of the previous frame must
    // survive, so it is not reset here.
    if (!lookLeft && !lookRight && !lookBack)
        wantedRotationAngle = targetYaw;
    currentRotationAngle =
        Mathf::LerpAngle(currentRotationAngle, wantedRotationAngle, dt * rotationDamping);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);

    const kestrel::Rigidbody* body = rigid.get();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    float wantedDistance = distance;
    // With distance 6, multiplier 0.1 and a speed of 20, the wanted distance is 8.
    if (distanceBasedOnVelocity)
        wantedDistance += velocity.magnitude() * distanceMultiplier;
    currentDistance = Mathf::Lerp(currentDistance, wantedDistance, distanceZoomSpeed * dt);
    currentRotation = Quaternion::Euler(0.0f, currentRotationAngle, 0.0f);
    // Velocity in the vehicle's own axes, where negative z means rolling backward; ReadInput tests
    // it on the next frame.
    velocityDir = t->InverseTransformDirection(velocity);

    // Look requests turn the view from the next frame on; the last one set wins.
    if (lookLeft)
        wantedRotationAngle = targetYaw - 90.0f;
    if (lookRight)
        wantedRotationAngle = targetYaw + 90.0f;
    if (lookBack)
        wantedRotationAngle = targetYaw + 180.0f;

    wantedPosition = Vector3(t->position().x, currentHeight, t->position().z);
    cam->SetPosition(wantedPosition - (currentRotation * Vector3::forward()) * currentDistance);
    // Aim after moving, since the direction depends on the camera's new position.
    cam->LookAt(t->position() + Vector3::up() * lookAtHeight);
}

// An index outside the list or a marker that no longer exists leaves the camera where it was.
void PlayerFollowCamN::FixedView() {
    if (index < 0 || index >= markerCount())
        return;
    if (const Transform* marker = fixedCamPosition[static_cast<std::size_t>(index)].get())
        transform()->SetPositionAndRotation(marker->position(), marker->rotation());
}

// Here x is the yaw and y the pitch, both relative to the seat, so the view turns along with the
// vehicle.
void PlayerFollowCamN::SeatView() {
    const float dt = Time::deltaTime();
    if (allowOrbit) {
        x += orbitX * xSpeed * dt;
        y -= orbitY * ySpeed * dt;
    }
    if (orbitX != 0.0f || orbitY != 0.0f) {
        autoSnapTimer = 0.0f;
    } else {
        autoSnapTimer += dt;
        // After one second without orbit input the view drifts back to straight ahead. At 0.02 s a
        // frame it loses 5 percent each time: 40 degrees becomes 38.
        if (autoSnapTimer >= 1.0f && autoSnapRotation) {
            x = Mathf::Lerp(x, 0.0f, dt * 2.5f);
            y = Mathf::Lerp(y, 0.0f, dt * 2.5f);
        }
    }
    // Clamp before use, so that neither the seat pose nor the stored angles exceed the limits.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    if (index < 0 || index >= markerCount())
        return;
    if (const Transform* seat = fixedCamPosition[static_cast<std::size_t>(index)].get()) {
        transform()->SetPositionAndRotation(seat->position(),
                                            seat->rotation() * Quaternion::Euler(y, x, 0.0f));
    }
}

// Steps through the markers and back to the chase view: with three markers the index goes -1, 0,
// 1, 2, -1. Without markers it returns to -1 at once. When the cycle wraps during a playing
// replay, the kit's cinematic camera is asked to take over.
void PlayerFollowCamN::SwitchCameras() {
    index += 1;
    if (index >= markerCount()) {
        cameraMode = CameraMode2::Chase;
        if (const Transform* t = target.get())
            currentRotationAngle = t->eulerAngles().y;
        index = -1;
        const RaceReplayManager* replay = replayManager.get();
        if (replay && replay->IsPlaying()) {
            if (RaceCameraManager* kit = kitCameraManager.get())
                kit->SwitchToCinematicCamera();
        }
    } else {
        const Transform* at = fixedCamPosition[static_cast<std::size_t>(index)].get();
        const auto* marker = at ? at->GetComponent<ChildCameraPosition2N>() : nullptr;
        // A missing marker, or one in a mode other than FirstPerson, is treated as a fixed view.
        cameraMode = marker && marker->mode == CameraMode2::FirstPerson ? CameraMode2::FirstPerson
                                                                        : CameraMode2::Fixed;
    }
    DriverSeatExtras();
}

// Derives everything from index, so it must run after index changes. The seat view shows the
// helmet, hides the driver model and pulls the near plane in to 0.01, so that surfaces close to
// the eye are not cut away.
void PlayerFollowCamN::DriverSeatExtras() {
    const bool seat = index == kDriverSeatIndex;
    Shown(PlayerHelmet, seat);
    Shown(PlayerDriver, !seat);
    Shown(RainCam, seat && RainScene(kestrel::SceneManager::activeBuildIndex()));
    if (auto* camera = GetComponent<kestrel::Camera>())
        camera->nearClipPlane = seat ? kSeatNearPlane : kNearPlane;
}

void PlayerFollowCamN::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(cameraMode);
    KESTREL_FIELD(rigid);
    KESTREL_FIELD(target);
    KESTREL_FIELD(distance);
    KESTREL_FIELD(height);
    KESTREL_FIELD(lookAtHeight);
    KESTREL_FIELD(heightDamping);
    KESTREL_FIELD(rotationDamping);
    KESTREL_FIELD(distanceZoomSpeed);
    KESTREL_FIELD(distanceMultiplier);
    KESTREL_FIELD(distanceBasedOnVelocity);
    KESTREL_FIELD(currentDistance);
    KESTREL_FIELD(wantedRotationAngle);
    KESTREL_FIELD(wantedHeight);
    KESTREL_FIELD(currentRotationAngle);
    KESTREL_FIELD(currentHeight);
    KESTREL_FIELD(currentRotation);
    KESTREL_FIELD(wantedPosition);
    KESTREL_FIELD(velocityDir);
    KESTREL_FIELD(lookLeft);
    KESTREL_FIELD(lookRight);
    KESTREL_FIELD(lookBack);
    KESTREL_FIELD(xSpeed);
    KESTREL_FIELD(ySpeed);
    KESTREL_FIELD(yMinLimit);
    KESTREL_FIELD(yMaxLimit);
    KESTREL_FIELD(xMinLimit);
    KESTREL_FIELD(xMaxLimit);
    KESTREL_FIELD(x);
    KESTREL_FIELD(y);
    KESTREL_FIELD(allowOrbit);
    KESTREL_FIELD(autoSnapRotation);
    KESTREL_FIELD(orbitX);
    KESTREL_FIELD(orbitY);
    KESTREL_FIELD(autoSnapTimer);
    KESTREL_FIELD(fixedCamPosition);
    KESTREL_FIELD(index);
    KESTREL_FIELD(PlayerHelmet);
    KESTREL_FIELD(PlayerDriver);
    KESTREL_FIELD(RainCam);
    KESTREL_FIELD(inputManager);
    KESTREL_FIELD(replayManager);
    KESTREL_FIELD(kitCameraManager);
    KESTREL_FIELD(workControls);  // workKeys: a key list has no reflected form
    KESTREL_METHOD(SwitchCameras);
}
