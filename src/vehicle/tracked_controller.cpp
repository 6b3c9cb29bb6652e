#include "vehicle/tracked_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace kestrel {

namespace {
// Share of the pedal's drive a row keeps while the turn asks for all it has.
constexpr float kPedalShareInTurn = 0.25f;
// Rolling speed (km/h) at which a turning machine without pedal pulls back with all it may.
constexpr float kTurnHoldBandKmh = 1.0f;

std::vector<WheelCollider*> Live(const std::vector<Ref<WheelCollider>>& row) {
    std::vector<WheelCollider*> out;
    for (const Ref<WheelCollider>& w : row) {
        if (WheelCollider* c = w.get())
            out.push_back(c);
    }
    return out;
}
}  // namespace

TrackedController::TrackedController() {
    wheelDrive = WheelDrive::All;
    maxspeed = 15.0f;
    maxReverseSpeed = 8.0f;
    steerAngle = 0.0f;
    highSpeedSteerAngle = 0.0f;
}

std::vector<WheelCollider*> TrackedController::Wheels() const {
    std::vector<WheelCollider*> out = Live(leftWheels);
    for (WheelCollider* w : Live(rightWheels))
        out.push_back(w);
    return out;
}

void TrackedController::ApplyWheels(const DriveInput& in) {
    const std::vector<WheelCollider*> left = Live(leftWheels);
    const std::vector<WheelCollider*> right = Live(rightWheels);
    if (left.empty() || right.empty())
        return;

    float drive = 0.0f;
    float brake = 0.0f;
    Pedals(in, drive, brake);

    // Skid steering: the rows get opposite shares, the outer row forward. The share fades out as
    // the yaw rate reaches maxTurnRate, so a full steer turns the machine slowly and steadily.
    float turn = 0.0f;
    if (engineRunning && in.steer != 0.0f && maxTurnRate > 0.0f) {
        float yawRate = 0.0f;  // degrees per second, positive turning right
        if (const Rigidbody* rb = body()) {
            yawRate = Vector3::Dot(rb->angularVelocity(), transform()->up()) * Mathf::Rad2Deg;
        }
        const float wanted = in.steer * maxTurnRate;
        const float error = (wanted - yawRate) / maxTurnRate;  // in units of maxTurnRate
        turn = Mathf::Clamp(error * 2.0f, -1.0f, 1.0f) * Mathf::Clamp01(turnTorqueShare);
    }

    if (turn != 0.0f) {
        // The turn comes first: where pedal and turn together ask more of a row than it can
        // give, the pedal yields (down to kPedalShareInTurn), so a full steer with the throttle
        // down pivots the machine about its inner track instead of driving the inner row idle.
        const float room = Mathf::Max(1.0f - std::fabs(turn), kPedalShareInTurn);
        if (in.throttle > 0.0f || in.brake > 0.0f) {
            drive = Mathf::Clamp(drive, -room, room);
        } else {
            // No pedal: the rows hold the machine where it turns, pulling against any roll
            // (down a slope), as a track drive does.
            drive = -Mathf::Clamp(speed / kTurnHoldBandKmh, -1.0f, 1.0f) * room;
        }
    }

    std::vector<WheelCollider*> all = left;
    all.insert(all.end(), right.begin(), right.end());
    SetSideGrip(all, in.steer != 0.0f && engineRunning);

    const float total = engineTorque * engineToWheel;
    const float leftShare = Mathf::Clamp(drive + turn, -1.0f, 1.0f);
    const float rightShare = Mathf::Clamp(drive - turn, -1.0f, 1.0f);
    const float n = static_cast<float>(left.size() + right.size());
    // Half the torque goes to each row; a turning row gets its share of that half.
    const float perLeft = total * 0.5f * leftShare / static_cast<float>(left.size());
    const float perRight = total * 0.5f * rightShare / static_cast<float>(right.size());
    float perBrake = brakeTorque * brakeToWheel * brake / n;
    const float held = handbrakeTorque * brakeToWheel * in.handbrake / n;
    perBrake += held;
    // With no pedal and no steer the tracks hold the machine, as a track drive does.
    if (drive == 0.0f && turn == 0.0f)
        perBrake = Mathf::Max(perBrake, brakeTorque * brakeToWheel / n);

    for (WheelCollider* w : left) {
        w->motorTorque = perLeft;
        w->brakeTorque = perBrake;
        w->steerAngle = 0.0f;
    }
    for (WheelCollider* w : right) {
        w->motorTorque = perRight;
        w->brakeTorque = perBrake;
        w->steerAngle = 0.0f;
    }
}

void TrackedController::SetSideGrip(const std::vector<WheelCollider*>& wheels, bool turning) {
    if (turning == turning_)
        return;
    turning_ = turning;
    for (WheelCollider* w : wheels) {
        auto it = std::find_if(sideStiffness_.begin(), sideStiffness_.end(),
                               [w](const auto& e) { return e.first.get() == w; });
        if (it == sideStiffness_.end()) {
            sideStiffness_.emplace_back(Ref<WheelCollider>(w), w->sidewaysFriction.stiffness);
            it = sideStiffness_.end() - 1;
        }
        w->sidewaysFriction.stiffness =
            turning ? it->second * Mathf::Clamp01(turnSideGrip) : it->second;
    }
}

void TrackedController::PlaceWheelModels() {
    const auto place = [](const std::vector<Ref<WheelCollider>>& row,
                          const std::vector<Ref<Transform>>& models) {
        for (std::size_t i = 0; i < row.size() && i < models.size(); ++i) {
            WheelCollider* w = row[i].get();
            Transform* m = models[i].get();
            if (!w || !m)
                continue;
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);
            m->SetPositionAndRotation(p, q);
        }
    };
    place(leftWheels, leftWheelModels);
    place(rightWheels, rightWheelModels);
}

void TrackedController::Reflect(Reflector& r) {
    CarController::Reflect(r);
    KESTREL_FIELD(leftWheels);
    KESTREL_FIELD(rightWheels);
    KESTREL_FIELD(leftWheelModels);
    KESTREL_FIELD(rightWheelModels);
    KESTREL_FIELD(maxTurnRate);
    KESTREL_FIELD(turnTorqueShare);
    KESTREL_FIELD(turnSideGrip);
}

}  // namespace kestrel
