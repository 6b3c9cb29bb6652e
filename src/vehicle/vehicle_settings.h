#pragma once
/// The vehicle package's global input settings: which input the player's vehicle reads.
///
/// One value for the whole game (it survives scene loads). The mission code writes it from the
/// stored control scheme; CarController and MobileButtons read it every frame, so a change is
/// picked up on the next frame without any call.

namespace kestrel {

/// Where the driving input comes from.
enum class ControllerType {
    Mobile,    ///< the on-screen controls of MobileButtons (and the device tilt)
    Keyboard,  ///< the keyboard axes "Vertical" / "Horizontal" and Space for the handbrake
};

/// Which on-screen scheme MobileButtons shows and reads while the type is Mobile.
enum class MobileController {
    TouchScreen,    ///< gas, brake, handbrake, left and right buttons
    Gyro,           ///< pedals on screen, steering from the device tilt (Input::acceleration)
    SteeringWheel,  ///< pedals and an on-screen steering wheel
    Joystick,       ///< pedals and an on-screen joystick
};

struct VehicleSettings {
    ControllerType controllerType = ControllerType::Mobile;
    MobileController mobileController = MobileController::SteeringWheel;
    /// Tilt (in g along the device's x axis) that gives full steering in the Gyro scheme.
    float gyroFullSteerTilt = 0.5f;

    /// The global settings object.
    static VehicleSettings& Get();
    /// Back to the defaults above (tests, a fresh game).
    static void Reset();
};

}  // namespace kestrel
