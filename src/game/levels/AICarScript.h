#pragma once
/// A traffic car: drives the loop of waypoints under `PathGroup` on its four wheel colliders,
/// brakes for whatever tagged thing its three forward sensor rays see ("Player", "Trailer",
/// "Traffic", "StopTraffic"), sounds the horn at the player at most once per 10 s, blinks its
/// indicators in the indicator zones, changes its torque in the speed zones and, at the end of
/// each lap, jumps back to `ResetPoint` (held still for 0.2 s the first time).
///
/// Scene set-up: a Rigidbody and an AudioSource (the horn) on the car's own object, with its
/// colliders tagged "Traffic"; the rear wheels drive, all four brake, the front ones steer.
/// Zone volumes are triggers tagged "Increase", "Traffic_LeftIndicator",
/// "Traffic_RightIndicator" or "Traffic_OFFIndicator".
///
/// A car whose path is empty stands: it neither steers nor advances (there is no waypoint to
/// drive to). At a waypoint that coincides with the car's own position the steering is 0.
///
/// Disabling the car cancels its pending unfreeze and indicator calls; the horn's re-arming
/// call is left to come due, so the horn is not silenced for good by a disable.

#include <vector>

#include "engine/engine.h"

class AICarScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(AICarScript)
public:
    std::vector<kestrel::Ref<kestrel::Transform>> path;
    kestrel::Ref<kestrel::Transform> PathGroup;
    float maxSteer = 20.0f;
    int currentPathobj = 0;
    float distFrompath = 0.0f;
    float maxTorque = 0.0f;
    float currentSpeed = 0.0f;
    float topSpeed = 0.0f;
    float decellerationSpeed = 10000000.0f;
    float decellerationSpeed2 = 0.0f;
    bool inSector = false;
    float sensorPlace = 0.0f;
    float sensorLength = 5.0f;
    float frontSensorstartpoint = 4.19f;
    float frontSensorSideDist = 1.28f;
    bool reversing = false;
    kestrel::Ref<kestrel::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    kestrel::Vector3 centerOfmass;
    kestrel::AudioClip HornSound;
    kestrel::Ref<kestrel::Transform> ResetPoint;
    kestrel::Ref<kestrel::GameObject> LftIndicator, RhtIndicator;
    int IndicatorStatus = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnDisable() override;

    void HornPlayAgain();
    void DelayUnfreezecall();
    void All_LightsFALSEE();
    void Left_LightsFALSEE();
    void Right_LightsFALSEE();

    void Reflect(kestrel::Reflector& r) override;

private:
    void Drive();
    void Sensors();
    void Steer();
    void TorqueLimit();
    void Indicators();
    void SetBrakes(float torque);
    void ShowLights(bool left, bool right);

    kestrel::Ref<kestrel::Rigidbody> CarRigidbdy;
    bool Increase = false;
    float requiredmaxtorque = 1500.0f;
    bool HornPlayBool = true;
    bool FreezeBool = true;
};
