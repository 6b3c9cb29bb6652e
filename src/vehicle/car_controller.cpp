#include "vehicle/car_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel {

namespace {

constexpr float kMsToKmh = 3.6f;
/// Drive torque fades out over this many km/h below the top speed, so the vehicle settles at
/// its top speed instead of overshooting and hunting around it.
constexpr float kLimiterBandKmh = 3.0f;
/// The governor lets the speed run this far past the top speed before it brakes.
constexpr float kGovernorSlackKmh = 0.5f;
/// Below this forward speed the brake pedal drives backwards.
constexpr float kReverseBelowKmh = 3.0f;

float Limiter(float headroomKmh) {
    return Mathf::Clamp01(headroomKmh / kLimiterBandKmh);
}

void PoseModel(WheelCollider* w, Transform* model) {
    if (!w || !model)
        return;
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
}

}  // namespace

Rigidbody* CarController::body() const {
    return GetComponent<Rigidbody>();
}

std::vector<WheelCollider*> CarController::Wheels() const {
    std::vector<WheelCollider*> out;
    for (const Ref<WheelCollider>* w :
         {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel}) {
        if (WheelCollider* c = w->get())
            out.push_back(c);
    }
    for (const Ref<WheelCollider>& w : extraRearWheels) {
        if (WheelCollider* c = w.get())
            out.push_back(c);
    }
    return out;
}

void CarController::StartEngine() {
    engineRunning = true;
}
void CarController::KillEngine() {
    engineRunning = false;
}
void CarController::KillOrStartEngine() {
    engineRunning = !engineRunning;
}

void CarController::SetFrontSuspensionsDistances(float distance) {
    for (Ref<WheelCollider>* w : {&frontLeftWheel, &frontRightWheel}) {
        if (WheelCollider* c = w->get())
            c->suspensionDistance = distance;
    }
    PlaceWheelModels();
}

void CarController::SetRearSuspensionsDistances(float distance) {
    for (Ref<WheelCollider>* w : {&rearLeftWheel, &rearRightWheel}) {
        if (WheelCollider* c = w->get())
            c->suspensionDistance = distance;
    }
    for (Ref<WheelCollider>& w : extraRearWheels) {
        if (WheelCollider* c = w.get())
            c->suspensionDistance = distance;
    }
    PlaceWheelModels();
}

// The wheel collider's camber turns the model about its rolling direction; a positive angle
// leans a right-hand wheel's top inwards, so the left-hand wheels get the opposite sign.
void CarController::SetFrontCambers(float camberDegrees) {
    frontCamber_ = camberDegrees;
    if (WheelCollider* c = frontLeftWheel.get())
        c->camber = -camberDegrees;
    if (WheelCollider* c = frontRightWheel.get())
        c->camber = camberDegrees;
    PlaceWheelModels();
}

void CarController::SetRearCambers(float camberDegrees) {
    rearCamber_ = camberDegrees;
    if (WheelCollider* c = rearLeftWheel.get())
        c->camber = -camberDegrees;
    if (WheelCollider* c = rearRightWheel.get())
        c->camber = camberDegrees;
    // Extra axles: the side is read from where the wheel sits on the body.
    for (Ref<WheelCollider>& w : extraRearWheels) {
        if (WheelCollider* c = w.get()) {
            const float side = transform()->InverseTransformPoint(c->transform()->position()).x;
            c->camber = side < 0.0f ? -camberDegrees : camberDegrees;
        }
    }
    PlaceWheelModels();
}

DriveInput CarController::ReadInput() const {
    if (externalInput)
        return *externalInput;
    DriveInput in;
    if (VehicleSettings::Get().controllerType == ControllerType::Keyboard) {
        const float v = Input::GetAxis("Vertical");
        in.throttle = Mathf::Clamp01(v);
        in.brake = Mathf::Clamp01(-v);
        in.steer = KeyboardSteering()
                       ? Input::GetAxisRaw("Horizontal")
                       : Mathf::Clamp(InputState::Get().analogAxis("Horizontal"), -1.0f, 1.0f);
        in.handbrake = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
        return in;
    }
    if (const MobileButtons* mb = FindMobileButtons()) {
        if (mb->isActiveAndEnabled())
            in = mb->ReadInput();
    }
    return in;
}

bool CarController::KeyboardSteering() const {
    if (externalInput || VehicleSettings::Get().controllerType != ControllerType::Keyboard)
        return false;
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D}) {
        if (Input::GetKey(k))
            return true;
    }
    return false;
}

const MobileButtons* CarController::FindMobileButtons() const {
    if (MobileButtons* mb = mobileButtons_.get())
        return mb;
    const float now = Time::unscaledTime();
    if (lastSearch_ >= 0.0f && now - lastSearch_ < 0.5f)
        return nullptr;
    lastSearch_ = now;
    mobileButtons_ = FindObjectOfType<MobileButtons>(true);
    return mobileButtons_.get();
}

void CarController::Awake() {
    // Start from the cambers the wheels were given.
    if (WheelCollider* c = frontRightWheel.get())
        frontCamber_ = c->camber;
    if (WheelCollider* c = rearRightWheel.get())
        rearCamber_ = c->camber;
}

void CarController::FixedUpdate() {
    Rigidbody* rb = body();
    if (!rb)
        return;
    const Vector3 v = rb->velocity();
    speed = Vector3::Dot(v, transform()->forward()) * kMsToKmh;

    DriveInput in;
    if (canControl) {
        in = ReadInput();
        in.throttle = Mathf::Clamp01(in.throttle);
        in.brake = Mathf::Clamp01(in.brake);
        in.handbrake = Mathf::Clamp01(in.handbrake);
        in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    } else {
        in.handbrake = 1.0f;
    }
    // Held steering keys: ramped toward their side (back through the centre at the return
    // rate) and let go back to the centre, within the lock the speed allows. A stick or the
    // on-screen controls steer directly.
    const bool keys = canControl && KeyboardSteering();
    if (keys || (keyboardSteered_ && in.steer == 0.0f && canControl && !externalInput)) {
        const float dt = Time::fixedDeltaTime();
        const bool returning = in.steer == 0.0f || in.steer * keyboardSteer_ < 0.0f;
        const float target = returning ? 0.0f : in.steer;
        const float rate = returning ? keyboardReturnSpeed : keyboardSteerSpeed;
        keyboardSteer_ = Mathf::MoveTowards(keyboardSteer_, target, rate * dt);
        if (returning && keyboardSteer_ == 0.0f && in.steer != 0.0f)
            keyboardSteer_ = Mathf::MoveTowards(0.0f, in.steer, keyboardSteerSpeed * dt);
        in.steer = keyboardSteer_ * KeyboardLockShare();
        keyboardSteered_ = keys || keyboardSteer_ != 0.0f;
    } else {
        keyboardSteer_ = 0.0f;
        keyboardSteered_ = false;
    }
    throttleInput = in.throttle;
    brakeInput = in.brake;
    steerInput = in.steer;
    handbrakeInput = in.handbrake;

    ApplyWheels(in);

    // Air drag against the motion.
    const float v2 = v.sqrMagnitude();
    if (dragCoefficient > 0.0f && v2 > 1e-6f) {
        rb->AddForce(v.normalized() * (-dragCoefficient * v2));
    }

    const float top = maxspeed > 1.0f ? maxspeed : 1.0f;
    const float bySpeed = Mathf::Lerp(minEngineRpm, maxEngineRpm, std::fabs(speed) / top);
    const float byThrottle =
        minEngineRpm + (maxEngineRpm - minEngineRpm) * 0.3f * (engineRunning ? in.throttle : 0.0f);
    engineRpm = engineRunning ? Mathf::Max(bySpeed, byThrottle) : 0.0f;
}

float CarController::Wheelbase() const {
    const WheelCollider* fl = frontLeftWheel.get();
    const WheelCollider* fr = frontRightWheel.get();
    const Transform* t = transform();
    auto along = [t](const WheelCollider* w) {
        return Vector3::Dot(w->transform()->TransformPoint(w->center) - t->position(),
                            t->forward());
    };
    float front = 0.0f;
    int frontCount = 0;
    for (const WheelCollider* w : {fl, fr}) {
        if (w) {
            front += along(w);
            ++frontCount;
        }
    }
    float rear = 0.0f;
    int rearCount = 0;
    for (const WheelCollider* w : Wheels()) {
        if (w != fl && w != fr) {
            rear += along(w);
            ++rearCount;
        }
    }
    if (frontCount == 0 || rearCount == 0)
        return 0.0f;
    return Mathf::Max(
        0.0f, front / static_cast<float>(frontCount) - rear / static_cast<float>(rearCount));
}

// The share of the lock that turns the vehicle at the current speed with keyboardLateralLimit
// of sideways acceleration: on a turn of radius wheelbase / tan(angle), v² tan(angle) /
// wheelbase. 1 at low speed.
float CarController::KeyboardLockShare() const {
    const float top = maxspeed > 1.0f ? maxspeed : 1.0f;
    const float lock = Mathf::Lerp(steerAngle, highSpeedSteerAngle, std::fabs(speed) / top);
    const float v = std::fabs(speed) / kMsToKmh;
    const float wheelbase = Wheelbase();
    if (lock <= 0.0f || wheelbase <= 0.0f || v < 0.5f || keyboardLateralLimit <= 0.0f)
        return 1.0f;
    const float allowed = Mathf::Atan(wheelbase * keyboardLateralLimit / (v * v)) * Mathf::Rad2Deg;
    return Mathf::Clamp01(allowed / lock);
}

// Throttle drives forward (and brakes while rolling backwards); the brake pedal brakes while
// rolling forwards and drives backwards once nearly stopped.
void CarController::Pedals(const DriveInput& in, float& drive, float& brake) const {
    drive = 0.0f;
    brake = 0.0f;
    if (in.throttle > 0.0f) {
        if (speed < -kReverseBelowKmh) {
            brake = Mathf::Max(brake, in.throttle);
        } else {
            drive += in.throttle * Limiter(maxspeed - speed);
        }
    }
    if (in.brake > 0.0f) {
        if (speed > kReverseBelowKmh) {
            brake = Mathf::Max(brake, in.brake);
        } else if (in.throttle <= 0.0f) {
            drive -= in.brake * Limiter(maxReverseSpeed + speed);
        }
    }
    if (!engineRunning)
        drive = 0.0f;
    // Governor: past the top speed (either way) the brakes take up to half their torque.
    const float over = Mathf::Max(speed - maxspeed, -speed - maxReverseSpeed);
    if (over > kGovernorSlackKmh) {
        brake = Mathf::Max(brake, 0.5f * Limiter(over - kGovernorSlackKmh));
    }
}

void CarController::ApplyWheels(const DriveInput& in) {
    float drive = 0.0f;
    float brake = 0.0f;
    Pedals(in, drive, brake);

    const std::vector<WheelCollider*> all = Wheels();
    std::vector<WheelCollider*> driven;
    const bool front = wheelDrive != WheelDrive::Rear;
    const bool rear = wheelDrive != WheelDrive::Front;
    for (WheelCollider* w : all) {
        const bool isFront = w == frontLeftWheel.get() || w == frontRightWheel.get();
        if (isFront ? front : rear)
            driven.push_back(w);
    }

    const float gear = lowSpeedPullFade > 0.0f ? Mathf::Lerp(Mathf::Max(lowSpeedPull, 1.0f), 1.0f,
                                                             std::fabs(speed) / lowSpeedPullFade)
                                               : 1.0f;
    const float wheelTorque = engineTorque * engineToWheel * drive * gear;
    const float perDriven = driven.empty() ? 0.0f : wheelTorque / static_cast<float>(driven.size());
    const float perBrake =
        all.empty() ? 0.0f : brakeTorque * brakeToWheel * brake / static_cast<float>(all.size());

    std::size_t rearCount = 0;
    for (WheelCollider* w : all) {
        if (w != frontLeftWheel.get() && w != frontRightWheel.get())
            ++rearCount;
    }
    const float perHandbrake = rearCount == 0 ? 0.0f
                                              : handbrakeTorque * brakeToWheel * in.handbrake /
                                                    static_cast<float>(rearCount);
    // A vehicle nobody drives is held on every wheel.
    const float parked = canControl ? 0.0f : perHandbrake;

    const float top = maxspeed > 1.0f ? maxspeed : 1.0f;
    const float lock =
        Mathf::Lerp(steerAngle, highSpeedSteerAngle, std::fabs(speed) / top) * in.steer;
    float leftLock = lock;
    float rightLock = lock;
    AckermannAngles(lock, all, leftLock, rightLock);

    for (WheelCollider* w : all) {
        const bool isFront = w == frontLeftWheel.get() || w == frontRightWheel.get();
        w->motorTorque = 0.0f;
        for (WheelCollider* d : driven) {
            if (d == w)
                w->motorTorque = perDriven;
        }
        w->motorTorque *= TractionShare(*w, w->motorTorque < 0.0f ? 1.0f : -1.0f);
        w->brakeTorque =
            perBrake * LoadShare(*w, all) * TractionShare(*w, Mathf::Sign(w->angularVelocity())) +
            (isFront ? parked : perHandbrake);
        w->steerAngle = w == frontLeftWheel.get()    ? leftLock
                        : w == frontRightWheel.get() ? rightLock
                                                     : 0.0f;
    }
}

// Ackermann steering: every wheel rolls about one turning centre on the line of the rear axle,
// so no tyre is dragged sideways. The centre lies wheelbase / tan(lock) to the side of the
// middle of the front axle; each front wheel is turned square to the line from that centre to
// itself: tan(wheel) = l / (wheelbase / tan(lock) - x), l its own distance ahead of the rear
// axle, x its offset from the middle of the front axle towards the turn. The wheel midway
// between the front wheels would turn by `lock`, the inner wheel turns more, the outer less.
// Positions are measured from the wheels at every step (the rear axle line lies midway along
// all rear axles); without a rear axle behind the front one, both wheels turn by `lock`.
void CarController::AckermannAngles(float lock, const std::vector<WheelCollider*>& all, float& left,
                                    float& right) const {
    left = right = lock;
    WheelCollider* fl = frontLeftWheel.get();
    WheelCollider* fr = frontRightWheel.get();
    if (lock == 0.0f || (!fl && !fr))
        return;
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Vector3 across = t->right();
    const Vector3 along = t->forward();
    // Side offset and distance ahead of the body's origin of a wheel's mount point.
    auto place = [&](const WheelCollider* w, float& x, float& z) {
        const Vector3 p = w->transform()->TransformPoint(w->center) - origin;
        x = Vector3::Dot(p, across);
        z = Vector3::Dot(p, along);
    };
    float rearZ = 0.0f;
    int rearCount = 0;
    for (const WheelCollider* w : all) {
        if (w == fl || w == fr)
            continue;
        float x = 0.0f, z = 0.0f;
        place(w, x, z);
        rearZ += z;
        ++rearCount;
    }
    if (rearCount == 0)
        return;
    rearZ /= static_cast<float>(rearCount);

    float xl = 0.0f, zl = 0.0f, xr = 0.0f, zr = 0.0f;
    if (fl)
        place(fl, xl, zl);
    if (fr)
        place(fr, xr, zr);
    if (!fl) {
        xl = xr;
        zl = zr;
    }
    if (!fr) {
        xr = xl;
        zr = zl;
    }
    const float midX = 0.5f * (xl + xr);
    const float wheelbase = 0.5f * (zl + zr) - rearZ;
    if (wheelbase <= 1e-3f || zl - rearZ <= 1e-3f || zr - rearZ <= 1e-3f)
        return;
    const float tanLock = Mathf::Tan(lock * Mathf::Deg2Rad);
    auto angle = [&](float x, float z) {
        return Mathf::Atan2((z - rearZ) * tanLock, wheelbase - (x - midX) * tanLock) *
               Mathf::Rad2Deg;
    };
    left = angle(xl, zl);
    right = angle(xr, zr);
}

// Brake balance: each wheel brakes in proportion to the load it carries (the front axle gets
// more under braking), so no axle locks long before the other. Even shares while airborne.
float CarController::LoadShare(const WheelCollider& w, const std::vector<WheelCollider*>& all) {
    float total = 0.0f;
    for (const WheelCollider* o : all)
        total += o->isGrounded() ? o->sprungMass() : 0.0f;
    if (total <= 0.0f || all.empty())
        return 1.0f;
    const float share = (w.isGrounded() ? w.sprungMass() : 0.0f) / total;
    return share * static_cast<float>(all.size());
}

// Traction control and anti-lock: a wheel whose tyre slipped past the grip of its friction
// curve at the last step gets less torque, so it grips again instead of spinning up or locking
// (past the curve's peak the tyre carries less, and a wheel under full torque would never
// recover). `direction` is the sign of the slip the torque causes: -1 driving forward,
// +1 braking a forward-rolling wheel or driving backwards.
float CarController::TractionShare(const WheelCollider& w, float direction) {
    WheelHit hit;
    if (!w.GetGroundHit(hit))
        return 1.0f;
    const float limit = 0.75f * w.forwardFriction.extremumSlip;
    if (limit <= 0.0f)
        return 1.0f;
    const float slip = hit.forwardSlip * direction;
    return Mathf::Clamp01(1.0f - (slip - limit) / limit);
}

void CarController::PlaceWheelModels() {
    PoseModel(frontLeftWheel.get(), frontLeftWheelModel.get());
    PoseModel(frontRightWheel.get(), frontRightWheelModel.get());
    PoseModel(rearLeftWheel.get(), rearLeftWheelModel.get());
    PoseModel(rearRightWheel.get(), rearRightWheelModel.get());
    for (std::size_t i = 0; i < extraRearWheels.size() && i < extraRearWheelModels.size(); ++i) {
        PoseModel(extraRearWheels[i].get(), extraRearWheelModels[i].get());
    }
}

void CarController::Update() {
    PlaceWheelModels();
}

void CarController::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(frontLeftWheel);
    KESTREL_FIELD(frontRightWheel);
    KESTREL_FIELD(rearLeftWheel);
    KESTREL_FIELD(rearRightWheel);
    KESTREL_FIELD(frontLeftWheelModel);
    KESTREL_FIELD(frontRightWheelModel);
    KESTREL_FIELD(rearLeftWheelModel);
    KESTREL_FIELD(rearRightWheelModel);
    KESTREL_FIELD(extraRearWheels);
    KESTREL_FIELD(extraRearWheelModels);
    KESTREL_FIELD(wheelDrive);
    KESTREL_FIELD(engineTorque);
    KESTREL_FIELD(brakeTorque);
    KESTREL_FIELD(maxspeed);
    KESTREL_FIELD(maxReverseSpeed);
    KESTREL_FIELD(lowSpeedPull);
    KESTREL_FIELD(lowSpeedPullFade);
    KESTREL_FIELD(engineToWheel);
    KESTREL_FIELD(brakeToWheel);
    KESTREL_FIELD(handbrakeTorque);
    KESTREL_FIELD(steerAngle);
    KESTREL_FIELD(highSpeedSteerAngle);
    KESTREL_FIELD(dragCoefficient);
    KESTREL_FIELD(minEngineRpm);
    KESTREL_FIELD(maxEngineRpm);
    KESTREL_FIELD(canControl);
    KESTREL_FIELD(engineRunning);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(throttleInput);
    KESTREL_FIELD(brakeInput);
    KESTREL_FIELD(steerInput);
    KESTREL_FIELD(handbrakeInput);
    KESTREL_FIELD(engineRpm);
    KESTREL_METHOD(StartEngine);
    KESTREL_METHOD(KillEngine);
    KESTREL_METHOD(KillOrStartEngine);
}

}  // namespace kestrel
