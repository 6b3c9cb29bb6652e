#include "vehicle/tracked_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace kestrel {

namespace {
constexpr float kMsToKmh = 3.6f;
// Turn share per unit of yaw-rate error (in units of maxTurnRate).
constexpr float kTurnGain = 6.0f;
// Share of the pedal's drive a row keeps at full steer while the turn asks for all it has.
constexpr float kPedalShareInTurn = 0.25f;
// Speed band (km/h) over which the pedal's drive fades out at the speed the steer allows.
constexpr float kSteerSpeedBandKmh = 2.0f;
// Deceleration (m/s²) of a machine let roll out of a turn without pedal, down to a stop.
constexpr float kRollOutDeceleration = 1.5f;
// Speed error (km/h) at which the rows pull with all they have to keep the roll-out's speed.
constexpr float kRollOutFullAtKmh = 1.0f;
// Below this speed (km/h), its roll-out done, a turning machine without pedal is held where it
// stands: the rows pull with all they have at kHoldFullAtMetres from there, or at
// kRollOutFullAtKmh rolling away.
constexpr float kHoldBelowKmh = 1.0f;
constexpr float kHoldFullAtMetres = 0.1f;
// Farther than this (m) from where it was held, the machine was carried off, not rolled.
constexpr float kHoldLostAtMetres = 2.0f;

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
    lowSpeedPull = 2.0f;
    lowSpeedPullFade = 5.0f;
}

std::vector<WheelCollider*> TrackedController::Wheels() const {
    std::vector<WheelCollider*> out = Live(leftWheels);
    for (WheelCollider* w : Live(rightWheels))
        out.push_back(w);
    return out;
}

float TrackedController::HalfGauge() const {
    const Transform* t = transform();
    float sum = 0.0f;
    int count = 0;
    for (const WheelCollider* w : Wheels()) {
        sum += std::fabs(
            Vector3::Dot(w->transform()->TransformPoint(w->center) - t->position(), t->right()));
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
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
        turn = Mathf::Clamp(error * kTurnGain, -1.0f, 1.0f) * Mathf::Clamp01(turnTorqueShare);
    }

    // A row's share is drive + turn or drive - turn, and neither may pass 1: where both ask
    // for more, one comes first and the other has what it leaves.
    const bool pedal = in.throttle > 0.0f || in.brake > 0.0f;
    if (turn == 0.0f || pedal)
        rollingOut_ = holding_ = false;
    if (turn != 0.0f && pedal) {
        // How far the turn comes before the pedal: hardly at half steer, fully at full steer.
        const float steerWeight = in.steer * in.steer;
        // The steer holds the speed down, from the top speed straight ahead to the pivot speed
        // at full steer, where the inner row stands and the outer one drives round it.
        const float pivot = maxTurnRate * Mathf::Deg2Rad * HalfGauge() * kMsToKmh;
        if (drive > 0.0f) {
            const float allowed = Mathf::Lerp(maxspeed, pivot, steerWeight);
            drive = Mathf::Min(drive, (allowed - speed) / kSteerSpeedBandKmh);
        } else if (drive < 0.0f) {
            const float allowed = Mathf::Lerp(maxReverseSpeed, pivot, steerWeight);
            drive = Mathf::Max(drive, -(allowed + speed) / kSteerSpeedBandKmh);
        }
        // The pedal keeps at least its floor: all of it straight ahead, kPedalShareInTurn at
        // full steer.
        const float floor = Mathf::Lerp(1.0f, kPedalShareInTurn, steerWeight);
        const float room = Mathf::Max(1.0f - std::fabs(turn), floor);
        drive = Mathf::Clamp(drive, -room, room);
    } else if (turn != 0.0f) {
        // No pedal: the machine rolls out of the turn at kRollOutDeceleration (the rows pull
        // back as far as the speed runs ahead of that), then the rows hold it where it stands,
        // against any roll down a slope. The pull comes first.
        if (!rollingOut_) {
            rollingOut_ = true;
            rollOutSpeed_ = speed;
        }
        rollOutSpeed_ = Mathf::MoveTowards(
            rollOutSpeed_, 0.0f, kRollOutDeceleration * kMsToKmh * Time::fixedDeltaTime());
        float pull = (speed - rollOutSpeed_) / kRollOutFullAtKmh;
        if (!holding_ && rollOutSpeed_ == 0.0f && std::fabs(speed) < kHoldBelowKmh) {
            holding_ = true;
            holdAt_ = body() ? body()->worldCenterOfMass() : transform()->position();
        }
        if (holding_) {
            const Vector3 here = body() ? body()->worldCenterOfMass() : transform()->position();
            // Carried off (placed, rewound), the machine is held where it now is.
            if (Vector3::Distance(here, holdAt_) > kHoldLostAtMetres)
                holdAt_ = here;
            pull += Vector3::Dot(here - holdAt_, transform()->forward()) / kHoldFullAtMetres;
        }
        drive = -Mathf::Clamp(pull, -1.0f, 1.0f);
    }
    const float turnRoom = 1.0f - std::fabs(drive);
    turn = Mathf::Clamp(turn, -turnRoom, turnRoom);

    std::vector<WheelCollider*> all = left;
    all.insert(all.end(), right.begin(), right.end());
    SetSideGrip(all, in.steer != 0.0f && engineRunning);

    // The low gears: more pull at a standstill, fading out by lowSpeedPullFade.
    const float gear = lowSpeedPullFade > 0.0f ? Mathf::Lerp(Mathf::Max(lowSpeedPull, 1.0f), 1.0f,
                                                             std::fabs(speed) / lowSpeedPullFade)
                                               : 1.0f;
    const float total = engineTorque * engineToWheel * gear;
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
