/*
 * Turns touches on UI controls into one driving input per frame. Pointer events go through the
 * handlers to plain pointer methods, which change only the control's own state;
 * MobileButtons::Update later pulls that state together in ReadInput. The wheel and the joystick
 * must get a press before a drag, because the press stores the centre that drags are measured
 * from. MobileButtons remembers the scheme it last applied, so control objects are switched only
 * on enable or when the settings differ from it.
 */
#include "vehicle/mobile_buttons.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace kestrel {

namespace {

// Both callers pass the press position as fallback, so a joystick without a RectTransform starts
// at zero and measures drags from where the finger landed.
Vector2 ScreenCentreOf(const Component& c, Vector2 fallback) {
    if (const RectTransform* rt = c.GetComponent<RectTransform>())
        return rt->ScreenRect().center();
    return fallback;
}

bool Usable(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Looked up anew on each read and not kept, so a control that was swapped, hidden or disabled is
// noticed at the next read.
template <class T>
T* SourceOn(const Ref<GameObject>& o) {
    if (!Usable(o))
        return nullptr;
    T* s = o->GetComponent<T>();
    return s && s->enabled() ? s : nullptr;
}

float HoldValue(const Ref<GameObject>& o) {
    const UiHoldButton* b = SourceOn<UiHoldButton>(o);
    return b ? b->value() : 0.0f;
}

float PointerAngle(Vector2 pointer, Vector2 centre) {
    return std::atan2(pointer.y - centre.y, pointer.x - centre.x) * Mathf::Rad2Deg;
}

}  // namespace

// --- UiHoldButton -------------------------------------------------------------------------

void UiHoldButton::PointerDown() {
    pressed_ = true;
}
void UiHoldButton::PointerUp() {
    pressed_ = false;
}
void UiHoldButton::OnPointerDown(PointerEventData&) {
    PointerDown();
}
void UiHoldButton::OnPointerUp(PointerEventData&) {
    PointerUp();
}
void UiHoldButton::OnDisable() {
    pressed_ = false;
}

// --- UiSteeringWheel ----------------------------------------------------------------------

float UiSteeringWheel::value() const {
    if (maximumSteeringAngle <= 0.0f)
        return 0.0f;
    // Drag already limits angle_, but maximumSteeringAngle may be lowered afterwards: an angle of
    // 150 with a new maximum of 100 gives 1, not 1.5.
    return Mathf::Clamp(angle_ / maximumSteeringAngle, -1.0f, 1.0f);
}

// angle_ is left alone, so a wheel caught while turning back goes on from where it is and does not
// jump to the finger.
void UiSteeringWheel::PointerDown(Vector2 pointer, Vector2 centre) {
    held_ = true;
    centre_ = centre;
    lastPointerAngle_ = PointerAngle(pointer, centre);
}

void UiSteeringWheel::Drag(Vector2 pointer) {
    if (!held_)
        return;
    // Pointer angles jump at ±180 degrees, so the shortest difference is taken: from 170 to -170
    // is a step of 20, which turns the wheel by -20 and not by 340.
    const float a = PointerAngle(pointer, centre_);
    // Screen angles grow counter-clockwise; turning the wheel clockwise steers right.
    const float turned = -Mathf::DeltaAngle(lastPointerAngle_, a);
    // Stored even when the wheel is at its stop, so dragging back turns it at once: at 200 of 200,
    // 30 further and then 10 back gives 190.
    lastPointerAngle_ = a;
    angle_ = Mathf::Clamp(angle_ + turned, -maximumSteeringAngle, maximumSteeringAngle);
}

void UiSteeringWheel::PointerUp() {
    held_ = false;
}

void UiSteeringWheel::OnPointerDown(PointerEventData& e) {
    PointerDown(e.position, ScreenCentreOf(*this, e.position));
}
void UiSteeringWheel::OnDrag(PointerEventData& e) {
    Drag(e.position);
}
void UiSteeringWheel::OnPointerUp(PointerEventData&) {
    PointerUp();
}

void UiSteeringWheel::Update() {
    if (held_)
        return;
    // The wheel is a screen control: it returns on the unscaled clock, also while paused.
    angle_ = Mathf::MoveTowards(angle_, 0.0f, returnSpeed * Time::unscaledDeltaTime());
}

// The angle is cleared here because the turn back to the centre happens in Update; the wheel is
// centred when it is shown again.
void UiSteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0.0f;
}

void UiSteeringWheel::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(maximumSteeringAngle);
    KESTREL_FIELD(returnSpeed);
}

// --- UiJoystick ---------------------------------------------------------------------------

void UiJoystick::PointerDown(Vector2 pointer, Vector2 centre) {
    // held_ and centre_ must be set before Drag, which needs both. A press 50 pixels right of the
    // centre with radius 100 gives x = 0.5 at once.
    held_ = true;
    centre_ = centre;
    Drag(pointer);
}

void UiJoystick::Drag(Vector2 pointer) {
    if (!held_ || radius <= 0.0f)
        return;
    // The length is limited, not each axis: an offset of (100, 100) with radius 100 becomes about
    // (0.71, 0.71), so a diagonal pull steers less than a sideways one.
    value_ = Vector2::ClampMagnitude((pointer - centre_) / radius, 1.0f);
}

void UiJoystick::PointerUp() {
    held_ = false;
    value_ = Vector2::zero();
}

void UiJoystick::OnPointerDown(PointerEventData& e) {
    PointerDown(e.position, ScreenCentreOf(*this, e.position));
}
void UiJoystick::OnDrag(PointerEventData& e) {
    Drag(e.position);
}
void UiJoystick::OnPointerUp(PointerEventData&) {
    PointerUp();
}
void UiJoystick::OnDisable() {
    PointerUp();
}

void UiJoystick::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(radius);
}

// --- MobileButtons ------------------------------------------------------------------------

DriveInput MobileButtons::ReadInput() const {
    DriveInput in;
    const VehicleSettings& s = VehicleSettings::Get();
    if (s.controllerType != ControllerType::Mobile)
        return in;
    in.throttle = HoldValue(gasButton);
    in.brake = HoldValue(brakeButton);
    in.handbrake = HoldValue(handbrakeButton);
    switch (s.mobileController) {
        case MobileController::TouchScreen:
            // Both arrows held cancel out: 1 - 1 = 0.
            in.steer = HoldValue(rightButton) - HoldValue(leftButton);
            break;
        case MobileController::Gyro:
            // The check keeps a zero tilt out of the division. With a full-steer tilt of 0.5, a
            // reading of 0.25 steers 0.5 and one of -0.8 is limited to -1.
            if (s.gyroFullSteerTilt > 0.0f) {
                in.steer = Mathf::Clamp(Input::acceleration().x / s.gyroFullSteerTilt, -1.0f, 1.0f);
            }
            break;
        case MobileController::SteeringWheel:
            if (const UiSteeringWheel* w = SourceOn<UiSteeringWheel>(steeringWheel)) {
                in.steer = w->value();
            }
            break;
        case MobileController::Joystick:
            if (const UiJoystick* j = SourceOn<UiJoystick>(joystick))
                in.steer = j->value().x;
            break;
    }
    return in;
}

void MobileButtons::ApplyVisibility() {
    const VehicleSettings& s = VehicleSettings::Get();
    const bool mobile = s.controllerType == ControllerType::Mobile;
    const auto show = [](Ref<GameObject>& o, bool on) {
        // Compares the object's own flag, so a control hidden only through its parent is not
        // switched again.
        if (o && o->activeSelf() != on)
            o->SetActive(on);
    };
    show(gasButton, mobile);
    show(brakeButton, mobile);
    show(handbrakeButton, mobile);
    show(leftButton, mobile && s.mobileController == MobileController::TouchScreen);
    show(rightButton, mobile && s.mobileController == MobileController::TouchScreen);
    show(steeringWheel, mobile && s.mobileController == MobileController::SteeringWheel);
    show(joystick, mobile && s.mobileController == MobileController::Joystick);
    appliedType_ = s.controllerType;
    appliedController_ = s.mobileController;
    applied_ = true;
}

void MobileButtons::OnEnable() {
    ApplyVisibility();
}

void MobileButtons::Update() {
    const VehicleSettings& s = VehicleSettings::Get();
    // Comes before ReadInput, so a change of scheme is already shown when this frame's input is
    // read. applied_ forces the first pass even if the settings equal the initial applied values.
    if (!applied_ || s.controllerType != appliedType_ || s.mobileController != appliedController_) {
        ApplyVisibility();
    }
    const DriveInput in = ReadInput();
    gasInput = in.throttle;
    brakeInput = in.brake;
    handbrakeInput = in.handbrake;
    steerInput = in.steer;
}

void MobileButtons::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(gasButton);
    KESTREL_FIELD(brakeButton);
    KESTREL_FIELD(handbrakeButton);
    KESTREL_FIELD(leftButton);
    KESTREL_FIELD(rightButton);
    KESTREL_FIELD(steeringWheel);
    KESTREL_FIELD(joystick);
    KESTREL_FIELD(gasInput);
    KESTREL_FIELD(brakeInput);
    KESTREL_FIELD(handbrakeInput);
    KESTREL_FIELD(steerInput);
}

}  // namespace kestrel
