#pragma once
/// CarController: the drivable vehicle of the vehicle package, on four (or more) WheelColliders
/// under one Rigidbody.
///
/// Scene set-up: the Rigidbody sits on the controller's own object; the four wheel colliders
/// and their visible models are filled in by the scene builder (optional extra rear axles go in
/// extraRearWheels / extraRearWheelModels, each driven and braked like the rear axle).
///
/// Units: speeds in km/h; engineTorque and brakeTorque are the package's own units, turned into
/// wheel torque (N·m, summed over the driven / braked wheels) by engineToWheel and brakeToWheel.
/// The garage upgrade numbers (engine 10000–36000, brake 20000–75000, top speed 50–160) are
/// meant for those units with the defaults below.
///
/// Every physics step (FixedUpdate) the controller reads its input (externalInput if set, else
/// the keyboard axes or the MobileButtons of the scene, by VehicleSettings), then sets motor
/// torque, brake torque and steer angle on the wheels. Each frame (Update) it places the wheel
/// models at the wheels' world pose, with the camber of their axle.
///
/// Driving: throttle drives forward up to maxspeed; the brake pedal brakes while rolling
/// forward and drives backwards (up to maxReverseSpeed) once the vehicle is nearly stopped;
/// the handbrake brakes the rear wheels; steering turns the front wheels by Ackermann steering,
/// the inner one more than the outer (see steerAngle). Without canControl the input reads zero
/// and every wheel is held with the handbrake torque; without engineRunning no drive torque is
/// given (brakes still work). Past the top speed a governor brakes gently. A wheel whose tyre
/// slipped past its grip at the last step gets less drive or pedal-brake torque (traction control
/// and anti-lock), so the upgrade levels stay apart instead of all ending at the tyres' limit.

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace kestrel {

class MobileButtons;
class Rigidbody;
class Transform;
class WheelCollider;

/// One frame's driving input. Pedals 0..1, steer -1 (left) .. 1 (right).
struct DriveInput {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
};

enum class WheelDrive { Front, Rear, All };

class CarController : public Behaviour {
    KESTREL_COMPONENT(CarController)
public:
    // Wheels (scene). Front wheels steer.
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Ref<Transform> frontLeftWheelModel, frontRightWheelModel, rearLeftWheelModel,
        rearRightWheelModel;
    std::vector<Ref<WheelCollider>> extraRearWheels;
    std::vector<Ref<Transform>> extraRearWheelModels;
    WheelDrive wheelDrive = WheelDrive::All;

    // Tuning (scene; the garage upgrades set the first three).
    float engineTorque = 10000.0f;
    float brakeTorque = 20000.0f;
    /// Top speed, km/h.
    float maxspeed = 50.0f;
    float maxReverseSpeed = 20.0f;
    /// Drive torque at a standstill as a multiple of the torque at speed: the low gears. It
    /// fades to 1 at lowSpeedPullFade km/h, so a heavy vehicle pulls away up a slope without
    /// being quicker at speed.
    float lowSpeedPull = 1.0f;
    float lowSpeedPullFade = 15.0f;
    /// Wheel torque per unit of engineTorque / brakeTorque.
    float engineToWheel = 0.17f;
    float brakeToWheel = 0.15f;
    /// Wheel torque of the handbrake on the rear wheels, package units (× brakeToWheel).
    float handbrakeTorque = 40000.0f;
    /// Steer angle of the front axle at full lock (degrees) at rest, and at top speed. The
    /// front wheels share it by Ackermann steering: the car turns about a point on the rear axle
    /// line, wheelbase / tan(angle) to the side; a wheel midway between the front wheels would
    /// turn by the angle, the inner wheel turns more and the outer one less (see
    /// AckermannAngles).
    float steerAngle = 35.0f;
    float highSpeedSteerAngle = 10.0f;
    /// Keyboard steering (the arrow keys or A/D held): the steering moves toward the key's side
    /// at keyboardSteerSpeed (full lock per second) and back to centre at keyboardReturnSpeed,
    /// and its lock is held to what turns the vehicle with at most keyboardLateralLimit of
    /// sideways acceleration (m/s²) at the current speed, so a held key at speed is a firm
    /// turn, not a swerve. A controller's stick and the on-screen wheel steer directly.
    float keyboardSteerSpeed = 2.5f;
    float keyboardReturnSpeed = 4.0f;
    float keyboardLateralLimit = 3.5f;
    /// Air drag force = dragCoefficient × v² (N, v in m/s) against the motion.
    float dragCoefficient = 2.0f;
    /// Engine rpm for the engine sound: idle and at top speed.
    float minEngineRpm = 800.0f;
    float maxEngineRpm = 2600.0f;

    // Run state.
    bool canControl = true;
    bool engineRunning = true;
    /// When set, read instead of the player's input (the headless runner's autopilot).
    std::optional<DriveInput> externalInput;

    // Read each step (public for the HUD, sounds and tests).
    /// Forward speed, km/h, negative when reversing.
    float speed = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    /// For the engine sound: minEngineRpm at rest, rising with speed and throttle.
    float engineRpm = 0.0f;

    CarController() = default;
    CarController(const CarController&) = default;

    void StartEngine();
    void KillEngine();
    /// Starts a stopped engine, stops a running one.
    void KillOrStartEngine();

    /// Suspension distance (metres) of both wheels of an axle; the rear setter covers the extra
    /// rear axles too. Applied to the WheelColliders at once.
    void SetFrontSuspensionsDistances(float distance);
    void SetRearSuspensionsDistances(float distance);
    /// Camber (degrees, top of the wheel tilted inwards when positive) of an axle's wheel models;
    /// the models are re-posed at once.
    void SetFrontCambers(float camberDegrees);
    void SetRearCambers(float camberDegrees);
    float frontCamber() const { return frontCamber_; }
    float rearCamber() const { return rearCamber_; }

    /// The input this step would use (externalInput, keyboard or on-screen controls), the
    /// keyboard's steering as held (-1, 0 or 1; see keyboardSteerSpeed).
    DriveInput ReadInput() const;
    /// Whether this step's steering comes from held steering keys.
    bool KeyboardSteering() const;
    /// Distance from the front axle to the middle of the rear axles (m), from the wheel mounts;
    /// 0 without a front wheel and a rear one behind it.
    float Wheelbase() const;
    /// Share (0..1) of the lock held steering keys may use at the current speed.
    float KeyboardLockShare() const;
    /// All wheel colliders that are set: front left, front right, rear left, rear right, extras
    /// (a TrackedController: its left row, then its right row).
    virtual std::vector<WheelCollider*> Wheels() const;
    Rigidbody* body() const;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void Reflect(Reflector& r) override;

protected:
    /// Sets motor torque, brake torque and steer angle of the wheels for this step's input.
    virtual void ApplyWheels(const DriveInput& in);
    virtual void PlaceWheelModels();
    /// Drive share (-1..1, sign = direction) and brake share (0..1) from the pedals and speed.
    void Pedals(const DriveInput& in, float& drive, float& brake) const;

    /// Steer angles (degrees) of the front left and right wheel for a front axle turned by
    /// `lock`, from where the wheels of `all` (see Wheels) sit on the body (see .cpp).
    void AckermannAngles(float lock, const std::vector<WheelCollider*>& all, float& left,
                         float& right) const;
    /// 1, or less while the wheel's tyre slips past its grip in `direction` (see .cpp).
    static float TractionShare(const WheelCollider& w, float direction);
    /// The wheel's share of the axle-independent brake torque, times the wheel count (see .cpp).
    static float LoadShare(const WheelCollider& w, const std::vector<WheelCollider*>& all);

private:
    const MobileButtons* FindMobileButtons() const;

    /// Share of the keyboard's lock (-1..1) reached by the ramp; whether the keys steer still.
    float keyboardSteer_ = 0.0f;
    bool keyboardSteered_ = false;
    float frontCamber_ = 0.0f;
    float rearCamber_ = 0.0f;
    // The scene's on-screen controls, looked up when needed (not more than twice a second
    // while the scene has none).
    mutable Ref<MobileButtons> mobileButtons_;
    mutable float lastSearch_ = -1.0f;
};

}  // namespace kestrel
