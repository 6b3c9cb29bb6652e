#pragma once
/// TrackedController: a CarController for tracked machines (excavator, bulldozer).
///
/// The tracks are rows of WheelColliders, one row per side (leftWheels, rightWheels). Throttle
/// and brake drive both rows alike; steering is by skid: the rows get opposite torque, so the
/// machine turns on the spot when standing and curves when moving. The turn rate is held to
/// maxTurnRate (degrees per second) at full steer. The turn comes before the pedal: where both
/// together ask more of a row than it has, the pedal's share yields (to a quarter), so throttle
/// and full steer from rest pivot the machine about its inner track. Turning without a pedal,
/// the rows pull against any roll, so the machine pivots in place on a slope; with neither pedal
/// nor steer the tracks hold it with the brake torque. The four named wheels of CarController are
/// not used; maxspeed, engineTorque, brakeTorque and the input rules are the same.

#include <utility>
#include <vector>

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
    void SetSideGrip(const std::vector<WheelCollider*>& wheels, bool turning);
    // Sideways stiffness each wheel had before the first turn, by wheel.
    std::vector<std::pair<Ref<WheelCollider>, float>> sideStiffness_;
    bool turning_ = false;
};

}  // namespace kestrel
