#pragma once
/// The on-screen driving controls of the vehicle package, and the small input sources they are
/// made of. The front-end draws them; this is only their state.
///
/// MobileButtons references the scene's control objects (gas, brake, handbrake, left, right,
/// steering wheel, joystick) and turns them into one DriveInput for the player's CarController,
/// following VehicleSettings:
///   TouchScreen    pedals + left/right buttons
///   Gyro           pedals, steering from Input::acceleration().x
///   SteeringWheel  pedals + the steering wheel
///   Joystick       pedals + the joystick's x
/// A control counts only while its object is active in hierarchy. When the settings change (and
/// when the component is enabled) it shows the current scheme's controls and hides the others;
/// with ControllerType::Keyboard it hides all of them. It never shows anything otherwise, so
/// game code that hides the controls (work mode, pause) stays in charge every frame.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_events.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel {

class GameObject;

/// A pedal or arrow button: 1 while a pointer holds it down, else 0. Released when its object
/// is disabled, so a control hidden under the finger never sticks.
class UiHoldButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    KESTREL_COMPONENT(UiHoldButton)
public:
    UiHoldButton() = default;
    UiHoldButton(const UiHoldButton& o) : Behaviour(o) {}

    bool pressed() const { return pressed_; }
    float value() const { return pressed_ ? 1.0f : 0.0f; }

    void PointerDown();
    void PointerUp();
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void OnDisable() override;

private:
    bool pressed_ = false;
};

/// The on-screen steering wheel: dragging turns it (degrees, ±maximumSteeringAngle); released,
/// it turns back to the centre at returnSpeed degrees per second.
class UiSteeringWheel : public Behaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
    KESTREL_COMPONENT(UiSteeringWheel)
public:
    float maximumSteeringAngle = 200.0f;
    float returnSpeed = 400.0f;

    UiSteeringWheel() = default;
    UiSteeringWheel(const UiSteeringWheel& o)
        : Behaviour(o), maximumSteeringAngle(o.maximumSteeringAngle), returnSpeed(o.returnSpeed) {}

    /// -1..1: wheel angle over maximumSteeringAngle, positive to the right.
    float value() const;
    float angle() const { return angle_; }
    bool held() const { return held_; }

    /// In screen pixels (y up). The wheel turns by the change of the pointer's angle around
    /// `centre` (the wheel's centre on screen); one drag turns it at most half a turn per event.
    void PointerDown(Vector2 pointer, Vector2 centre);
    void Drag(Vector2 pointer);
    void PointerUp();
    /// UI events: the centre is that of the object's RectTransform on screen.
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    float angle_ = 0.0f;
    bool held_ = false;
    Vector2 centre_;
    float lastPointerAngle_ = 0.0f;
};

/// The on-screen joystick: the knob's offset from its rest point over `radius` pixels, each
/// axis -1..1 (x right, y up); back to zero when released.
class UiJoystick : public Behaviour,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
    KESTREL_COMPONENT(UiJoystick)
public:
    float radius = 100.0f;

    UiJoystick() = default;
    UiJoystick(const UiJoystick& o) : Behaviour(o), radius(o.radius) {}

    Vector2 value() const { return value_; }

    void PointerDown(Vector2 pointer, Vector2 centre);
    void Drag(Vector2 pointer);
    void PointerUp();
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    Vector2 centre_;
    Vector2 value_;
    bool held_ = false;
};

class MobileButtons : public Behaviour {
    KESTREL_COMPONENT(MobileButtons)
public:
    // The scene's control objects; each carries its input source (UiHoldButton on the pedals
    // and arrows, UiSteeringWheel, UiJoystick). All optional.
    Ref<GameObject> gasButton, brakeButton, handbrakeButton, leftButton, rightButton;
    Ref<GameObject> steeringWheel, joystick;

    // The values of the last Update (also what ReadInput() returns).
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    float steerInput = 0.0f;

    MobileButtons() = default;
    MobileButtons(const MobileButtons&) = default;

    /// The current input of the current scheme, computed now.
    DriveInput ReadInput() const;
    /// Shows the current scheme's controls, hides the others (all in Keyboard type).
    void ApplyVisibility();

    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    ControllerType appliedType_ = ControllerType::Mobile;
    MobileController appliedController_ = MobileController::SteeringWheel;
    bool applied_ = false;
};

}  // namespace kestrel
