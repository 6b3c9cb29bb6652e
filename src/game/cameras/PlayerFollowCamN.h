#pragma once
/// The player's follow camera. Three kinds of view of one vehicle: a damped chase view behind
/// it, fixed views from marker objects on it (`ChildCameraPosition2N`), and a seat view the
/// player can turn within limits, which returns to straight ahead a second after the input
/// stops. `SwitchCameras()` steps chase → each marker in turn → chase; on the third marker (the
/// driver's seat) the driver's body is hidden, the helmet shown, the near plane brought in to
/// 0.01 and, in build indices 1, 8 and 17, the rain object shown.
///
/// The racing kit's pieces are optional: without a `RaceInputManager` the camera reads no
/// device input (look and orbit values keep what was set); with a `RaceReplayManager` playing,
/// the return to the chase view hands over to the `RaceCameraManager`'s cinematic camera.
///
/// Whoever places the camera calls `setTarget` with the vehicle (its rigid body gives the
/// speed the chase view zooms out with):
///
///     auto* follow = cam->AddComponent<PlayerFollowCamN>();
///     follow->setTarget(truckBody->transform());

#include <vector>

#include "engine/engine.h"
#include "game/cameras/ChildCameraPosition2N.h"

class RaceInputManager;
class RaceReplayManager;
class RaceCameraManager;

class PlayerFollowCamN : public kestrel::Behaviour {
    KESTREL_COMPONENT(PlayerFollowCamN)
public:
    CameraMode2 cameraMode = CameraMode2::Chase;
    kestrel::Ref<kestrel::Transform> target;
    float distance = 5.0f;
    float height = 1.5f;
    float lookAtHeight = 0.5f;
    float heightDamping = 5.0f;
    float rotationDamping = 2.5f;
    float distanceZoomSpeed = 5.0f;
    float distanceMultiplier = 0.05f;
    bool distanceBasedOnVelocity = true;
    /// The vehicle's velocity in its own axes (z forward), from the last chase frame.
    kestrel::Vector3 velocityDir;
    bool lookLeft = false;
    bool lookRight = false;
    bool lookBack = false;
    float xSpeed = 100.0f;
    float ySpeed = 100.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 30.0f;
    float xMinLimit = -60.0f;
    float xMaxLimit = 60.0f;
    bool allowOrbit = true;
    bool autoSnapRotation = true;
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    kestrel::Ref<kestrel::GameObject> PlayerHelmet;
    kestrel::Ref<kestrel::GameObject> PlayerDriver;
    kestrel::Ref<kestrel::GameObject> RainCam;

    /// The racing kit, found in the scene when the camera starts if not set.
    kestrel::Ref<RaceInputManager> inputManager;
    kestrel::Ref<RaceReplayManager> replayManager;
    kestrel::Ref<RaceCameraManager> kitCameraManager;

    /// The followed vehicle's work controls (an excavator's work copy with its arm keys) and
    /// the keys they work with: while one of `workControls` is shown, none of `workKeys` is read
    /// as a camera key, so working the arm never swings the view.
    std::vector<kestrel::Ref<kestrel::GameObject>> workControls;
    std::vector<kestrel::KeyCode> workKeys;

    /// Follows `vehicle` and takes the view markers on it and its active children, in
    /// hierarchy order. A new vehicle's markers replace the last one's (a view of a vehicle no
    /// longer followed is no view), and a camera on a marker goes back to the chase view.
    void setTarget(kestrel::Transform* vehicle);
    /// The next view.
    void SwitchCameras();

    /// Clamp-angle of the seat view: below −360 add 360, above 360 take 360 off, then clamp.
    static float ClampAngle(float angle, float min, float max);
    /// The build indices whose driver's seat shows the rain object.
    static bool RainScene(int buildIndex);

    int viewIndex() const { return index; }
    int markerCount() const { return static_cast<int>(fixedCamPosition.size()); }
    /// Whether `key` belongs to work controls shown now (the camera leaves it to them).
    bool KeyTakenByWork(kestrel::KeyCode key) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    void ReadInput();
    void ChaseView();
    void FixedView();
    void SeatView();
    void DriverSeatExtras();

    kestrel::Ref<kestrel::Rigidbody> rigid;
    float currentDistance = 0.0f;
    float wantedRotationAngle = 0.0f;
    float wantedHeight = 0.0f;
    float currentRotationAngle = 45.0f;
    float currentHeight = 0.0f;
    kestrel::Quaternion currentRotation;
    kestrel::Vector3 wantedPosition;
    float x = 0.0f;
    float y = 0.0f;
    float autoSnapTimer = 0.0f;
    std::vector<kestrel::Ref<kestrel::Transform>> fixedCamPosition;
    int index = -1;
};
