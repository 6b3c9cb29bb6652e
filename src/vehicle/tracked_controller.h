#pragma once
/// TrackedController: a CarController for tracked machines (excavator, bulldozer).
///
/// The tracks are rows of WheelColliders, one row per side (leftWheels, rightWheels). Throttle
/// and brake drive both rows alike; steering is by skid: the rows get opposite torque, so the
/// machine turns on the spot when standing and curves when moving. The turn rate is held to
/// maxTurnRate (degrees per second) at full steer and to its share at part steer.
///
/// With a pedal, the steer also holds the speed down: from the top speed straight ahead to the
/// pivot speed at full steer (maxTurnRate times half the track gauge), where the inner row
/// stands and the outer one drives round it. Where pedal and turn together ask more of a row
/// than it has, the turn comes first at full steer (the pedal keeps a quarter), the pedal at
/// half steer (it keeps most of its share), so full steer pivots tightly and half steer curves
/// gently at speed. Without a pedal, a turning machine rolls out at a gentle deceleration, then
/// the rows hold it where it stands, against any roll down a slope; with neither pedal nor
/// steer the tracks hold it with the brake torque. The low gears (lowSpeedPull, by default
/// twice the pull at a standstill, fading out by 5 km/h) give the rows room to hold the
/// machine on a slope and pull away up it. The four named wheels of CarController are not used;
/// maxspeed, engineTorque, brakeTorque and the input rules are the same.

#include <utility>
#include <vector>

#include "engine/math/vector3.h"
#include "vehicle/car_controller.h"

namespace kestrel {

class TrackedController : public CarController {
    KESTREL_COMPONENT(TrackedController)
public:
    std::vector<Ref<WheelCollider>> leftWheels, rightWheels;
    std::vector<Ref<Transform>> leftWheelModels, rightWheelModels;
    /// Yaw rate at full steer, degrees per second.
    float maxTurnRate = 20.0f;
    /// Share of the drive torque that one row may get for turning (0..1).
    float turnTorqueShare = 1.0f;
    /// Share of the wheels' sideways grip kept while steering, so the rows can skid round
    /// (a row of wheels grips sideways far more than a track does).
    float turnSideGrip = 0.3f;

    TrackedController();
    TrackedController(const TrackedController&) = default;

    std::vector<WheelCollider*> Wheels() const override;
    void Reflect(Reflector& r) override;

protected:
    void ApplyWheels(const DriveInput& in) override;
    void PlaceWheelModels() override;

private:
    /// Mean sideways distance (m) of the wheels from the middle of the machine.
    float HalfGauge() const;
    void SetSideGrip(const std::vector<WheelCollider*>& wheels, bool turning);
    // Sideways stiffness each wheel had before the first turn, by wheel.
    std::vector<std::pair<Ref<WheelCollider>, float>> sideStiffness_;
    bool turning_ = false;
    // A turn without pedal: the speed the roll-out is down to (km/h), and once it stands, where
    // the rows hold it.
    bool rollingOut_ = false;
    float rollOutSpeed_ = 0.0f;
    bool holding_ = false;
    Vector3 holdAt_;
};

}  // namespace kestrel
