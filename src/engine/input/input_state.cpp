/*
 * Collects input events as they arrive and turns them into a stable picture for one frame. Event
 * setters write held and pending state; NextFrame copies that into the frame fields, clears the
 * pending part and works out touch phases, controller values and smoothed key axes. Queries read
 * what NextFrame prepared, so events arriving mid-frame stay unseen until it runs again. Mouse
 * buttons are stored as keys, and the first finger can also drive the mouse, so one touch may show
 * up in both forms. ConsumeKey hides a press from the frame already prepared.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"

namespace kestrel {

namespace {
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr float kAxisDead = 0.001f;
constexpr float kMouseSensitivity = 0.1f;
// Must differ from real finger ids and from -1, which marks the mouse itself in pointer events.
constexpr int kNoTouch = -2;

std::size_t Index(KeyCode k) {
    return static_cast<std::size_t>(k);
}
// Has to pass before Index is used on a caller's key, as Index itself checks nothing; the value 0
// and Count are both refused.
bool Valid(KeyCode k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < static_cast<int>(KeyCode::Count);
}
KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
bool ValidMouse(int button) {
    return button >= 0 && button <= 2;
}

float Get(const InputState::ControllerAxes& axes, ControllerAxis axis) {
    return axes[static_cast<std::size_t>(axis)];
}

// 0 up to `deadZone`, then rising linearly to 1 at full: `magnitude` rescaled to the live range
// (not capped, a stick's corner may report more than 1).
float BeyondDeadZone(float magnitude, float deadZone) {
    // With a dead zone of 0.2, a magnitude of 0.6 gives 0.4 / 0.8 = 0.5, so the output starts from
    // 0 at the edge instead of jumping.
    return magnitude <= deadZone ? 0.0f : (magnitude - deadZone) / (1.0f - deadZone);
}

// The value of larger magnitude (ties keep `a`).
float Larger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// A stick past its dead zone, each component -1..1. Radial: the direction is kept, only the
// length is rescaled, so a diagonal push does not lose one component to a per-axis dead zone.
Vector2 Stick(const InputState::ControllerAxes& axes, ControllerAxis x, ControllerAxis y) {
    Vector2 stick(Get(axes, x), Get(axes, y));
    const float m = stick.magnitude();
    // The test for m > 0 avoids dividing by zero at rest. A corner push of (1, 1) has length 1.41
    // and, with a dead zone of 0.2, is scaled to about (1.07, 1.07), which is why the components
    // are clamped afterwards.
    stick =
        m > 0.0f ? stick * (BeyondDeadZone(m, InputState::kStickDeadZone) / m) : Vector2::zero();
    return {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
}

float Trigger(const InputState::ControllerAxes& axes, ControllerAxis t) {
    return std::clamp(BeyondDeadZone(Get(axes, t), InputState::kTriggerDeadZone), 0.0f, 1.0f);
}

// One controller's axes past their dead zones.
InputState::ControllerAxes Live(const InputState::ControllerAxes& axes) {
    using A = ControllerAxis;
    InputState::ControllerAxes out{};
    const auto set = [&out](A a, float v) { out[static_cast<std::size_t>(a)] = v; };
    const Vector2 left = Stick(axes, A::LeftX, A::LeftY);
    const Vector2 right = Stick(axes, A::RightX, A::RightY);
    set(A::LeftX, left.x);
    set(A::LeftY, left.y);
    set(A::RightX, right.x);
    set(A::RightY, right.y);
    set(A::LeftTrigger, Trigger(axes, A::LeftTrigger));
    set(A::RightTrigger, Trigger(axes, A::RightTrigger));
    return out;
}

// One controller's contribution to "Horizontal" (x) and "Vertical" (y), each -1..1, from its
// live axes: the left stick, and the triggers' difference for "Vertical".
Vector2 AnalogAxes(const InputState::ControllerAxes& live) {
    // Both triggers pulled equally cancel out. Right at 1 and left at 0.4 give 0.6, which beats a
    // stick at 0.5 but loses to one at -0.8.
    const float triggers =
        Get(live, ControllerAxis::RightTrigger) - Get(live, ControllerAxis::LeftTrigger);
    return {Get(live, ControllerAxis::LeftX),
            std::clamp(Larger(Get(live, ControllerAxis::LeftY), triggers), -1.0f, 1.0f)};
}
}  // namespace

InputState& InputState::Get() {
    static InputState state;
    return state;
}

// Only a change of the held state makes an edge, so a repeated key-down event adds nothing. Edges
// pile up until NextFrame: a press and release between two frames sets both flags.
void InputState::SetKey(KeyCode key, bool down) {
    if (!Valid(key))
        return;
    const std::size_t i = Index(key);
    if (down && !held_[i]) {
        held_[i] = true;
        pendingDown_[i] = true;
    } else if (!down && held_[i]) {
        held_[i] = false;
        // The release of a consumed press is the overlay's as well.
        if (!consumed_[i])
            pendingUp_[i] = true;
        consumed_[i] = false;
    }
}

void InputState::KeyDown(KeyCode key) {
    SetKey(key, true);
}
void InputState::KeyUp(KeyCode key) {
    SetKey(key, false);
}
void InputState::TypeText(std::string_view utf8) {
    pendingText_ += utf8;
}

void InputState::MouseButtonDown(int button) {
    if (!ValidMouse(button))
        return;
    const bool was = held_[Index(MouseKey(button))];
    SetKey(MouseKey(button), true);
    if (button == 0 && !was) {
        pendingPointerEvents_.push_back({PointerEvent::Kind::Down, -1, mousePosition_});
    }
}

void InputState::MouseButtonUp(int button) {
    if (!ValidMouse(button))
        return;
    const bool was = held_[Index(MouseKey(button))];
    SetKey(MouseKey(button), false);
    if (button == 0 && was) {
        pendingPointerEvents_.push_back({PointerEvent::Kind::Up, -1, mousePosition_});
    }
}

void InputState::MouseMove(Vector2 position) {
    mousePosition_ = position;
    // A finger driving the pointer has its own Move events from TouchMove, so a second one under
    // the mouse id is held back.
    if (held_[Index(KeyCode::Mouse0)] && mouseTouch_ == kNoTouch) {
        pendingPointerEvents_.push_back({PointerEvent::Kind::Move, -1, position});
    }
}

void InputState::MouseScroll(Vector2 delta) {
    pendingScroll_ += delta;
}

// The first finger down owns the pointer until it lifts or is cancelled. Only a Down event can
// claim it, so fingers already resting on the screen do not take over.
void InputState::MouseFromTouch(int fingerId, PointerEvent::Kind kind, Vector2 position) {
    if (!simulateMouse_)
        return;
    if (kind == PointerEvent::Kind::Down) {
        if (mouseTouch_ != kNoTouch)
            return;
        mouseTouch_ = fingerId;
        // The pointer jumps to the finger: that jump is not movement.
        mousePosition_ = position;
        lastFrameMousePosition_ = position;
        SetKey(KeyCode::Mouse0, true);
        return;
    }
    if (mouseTouch_ != fingerId)
        return;
    mousePosition_ = position;
    if (kind == PointerEvent::Kind::Up || kind == PointerEvent::Kind::Cancel) {
        SetKey(KeyCode::Mouse0, false);
        mouseTouch_ = kNoTouch;
    }
}

void InputState::TouchDown(int fingerId, Vector2 position) {
    TouchTrack t;
    t.position = position;
    t.lastFramePosition = position;
    t.begunThisFrame = true;
    touchTracks_[fingerId] = t;
    pendingPointerEvents_.push_back({PointerEvent::Kind::Down, fingerId, position});
    MouseFromTouch(fingerId, PointerEvent::Kind::Down, position);
}

void InputState::TouchMove(int fingerId, Vector2 position) {
    auto it = touchTracks_.find(fingerId);
    // An ended track stays in the map until NextFrame has reported its end, so late events for
    // that finger must be dropped here.
    if (it == touchTracks_.end() || it->second.ended)
        return;
    it->second.position = position;
    pendingPointerEvents_.push_back({PointerEvent::Kind::Move, fingerId, position});
    MouseFromTouch(fingerId, PointerEvent::Kind::Move, position);
}

void InputState::TouchUp(int fingerId, Vector2 position) {
    auto it = touchTracks_.find(fingerId);
    if (it == touchTracks_.end() || it->second.ended)
        return;
    it->second.position = position;
    it->second.ended = true;
    pendingPointerEvents_.push_back({PointerEvent::Kind::Up, fingerId, position});
    MouseFromTouch(fingerId, PointerEvent::Kind::Up, position);
}

void InputState::TouchCancel(int fingerId) {
    auto it = touchTracks_.find(fingerId);
    if (it == touchTracks_.end() || it->second.ended)
        return;
    it->second.ended = true;
    it->second.canceled = true;
    pendingPointerEvents_.push_back({PointerEvent::Kind::Cancel, fingerId, it->second.position});
    MouseFromTouch(fingerId, PointerEvent::Kind::Cancel, it->second.position);
}

void InputState::SetAcceleration(Vector3 a) {
    acceleration_ = a;
}
void InputState::SetTouchSupported(bool s) {
    touchSupported_ = s;
}
void InputState::SetMousePresent(bool p) {
    mousePresent_ = p;
}
void InputState::SetSimulateMouseWithTouches(bool s) {
    simulateMouse_ = s;
}

void InputState::SetControllerAxis(int controller, ControllerAxis axis, float value) {
    assert(axis >= ControllerAxis::LeftX && axis < ControllerAxis::Count);
    const bool trigger =
        axis == ControllerAxis::LeftTrigger || axis == ControllerAxis::RightTrigger;
    // A NaN would pass through clamp, so any non-finite value becomes 0, infinity included.
    // Triggers run from 0 to 1 and sticks from -1 to 1.
    value = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
    controllers_[controller][static_cast<std::size_t>(axis)] = value;
}

void InputState::ControllerDisconnected(int controller) {
    controllers_.erase(controller);
}

void InputState::NextFrame(float dt) {
    // Written as a negated test so that NaN also becomes 0, as negative times do. With 0 the key
    // axes do not move towards their target.
    if (!(dt > 0.0f))
        dt = 0.0f;
    for (std::size_t i = 0; i < frameHeld_.size(); ++i)
        frameHeld_[i] = held_[i] && !consumed_[i];
    frameDown_ = pendingDown_;
    frameUp_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    frameText_ = std::move(pendingText_);
    pendingText_.clear();
    frameMouseDelta_ = mousePosition_ - lastFrameMousePosition_;
    lastFrameMousePosition_ = mousePosition_;
    frameScroll_ = pendingScroll_;
    pendingScroll_ = Vector2::zero();
    framePointerEvents_ = std::move(pendingPointerEvents_);
    pendingPointerEvents_.clear();

    frameTouches_.clear();
    for (auto it = touchTracks_.begin(); it != touchTracks_.end();) {
        TouchTrack& t = it->second;
        Touch touch;
        touch.fingerId = it->first;
        touch.position = t.position;
        touch.deltaTime = dt;
        bool remove = false;
        // A tap that starts and ends between two frames gives Began now and Ended in the next
        // frame, when its track is erased. Movement before this first report is not counted as a
        // delta.
        if (t.begunThisFrame || !t.reportedBegan) {
            // A touch that began (even if it also ended before this frame) is seen as Began
            // first, so every touch shows both its start and its end.
            touch.phase = TouchPhase::Began;
            t.reportedBegan = true;
        } else if (t.ended) {
            touch.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            touch.deltaPosition = t.position - t.lastFramePosition;
            remove = true;
        } else {
            touch.deltaPosition = t.position - t.lastFramePosition;
            touch.phase =
                touch.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.begunThisFrame = false;
        t.lastFramePosition = t.position;
        // With multi-touch off, only the first track is reported, but the others still advance
        // through their phases and get erased.
        if (multiTouch_ || frameTouches_.empty())
            frameTouches_.push_back(touch);
        it = remove ? touchTracks_.erase(it) : std::next(it);
    }

    frameControllers_ = controllers_;
    Vector2 analog;
    frameAnalog_.fill(0.0f);
    for (const auto& [id, axes] : frameControllers_) {
        const ControllerAxes live = Live(axes);
        const Vector2 a = AnalogAxes(live);
        // Controllers are not added up: pushes of 0.3 and -0.8 on the same axis give -0.8.
        analog = {Larger(analog.x, a.x), Larger(analog.y, a.y)};
        for (std::size_t i = 0; i < live.size(); ++i)
            frameAnalog_[i] = Larger(frameAnalog_[i], live[i]);
    }
    // Entry 0 must be the horizontal axis and entry 1 the vertical one, since the values are
    // assigned by position.
    keyAxes_[0].analog = analog.x;
    keyAxes_[1].analog = analog.y;

    for (KeyAxis& a : keyAxes_) {
        const auto held = [this](KeyCode k) { return frameHeld_[Index(k)]; };
        // Opposite directions held together cancel to 0 and let the axis fall back. From rest with
        // dt 0.1, a held key gives 0.3, 0.6, 0.9 and then 1.
        const float target = ((held(a.positive) || held(a.altPositive)) ? 1.0f : 0.0f) -
                             ((held(a.negative) || held(a.altNegative)) ? 1.0f : 0.0f);
        if (target != 0.0f) {
            // Snap: reversing starts from 0 rather than sliding through it.
            if (a.value != 0.0f && Mathf::Sign(a.value) != Mathf::Sign(target))
                a.value = 0.0f;
            a.value = Mathf::MoveTowards(a.value, target, kAxisSensitivity * dt);
        } else {
            a.value = Mathf::MoveTowards(a.value, 0.0f, kAxisGravity * dt);
        }
        if (Mathf::Abs(a.value) < kAxisDead)
            a.value = 0.0f;
    }
}

// Clears the key from the prepared frame, then settles the rest of the same press. Raw axis reads
// see this at once; the smoothed key axes were already stepped and react at the next NextFrame.
void InputState::ConsumeKey(KeyCode key) {
    if (!Valid(key))
        return;
    const std::size_t i = Index(key);
    // Taken before the flags are cleared. A key pressed only since the frame began is not in it,
    // and marking that key would hide a press meant for the game.
    const bool pressed = frameHeld_[i] || frameDown_[i];
    frameHeld_[i] = frameDown_[i] = frameUp_[i] = false;
    if (!pressed)
        return;
    if (pendingDown_[i]) {
        // Released and pressed again since the frame began: the new press is the game's.
        pendingUp_[i] = false;
    } else if (held_[i]) {
        // NextFrame keeps the key hidden while this is set, and SetKey clears it on release
        // without queuing an up edge.
        consumed_[i] = true;
    } else {
        // Released since the frame began: that release is not the game's either.
        pendingUp_[i] = false;
    }
}

// Settings go back to their defaults too, such as touch support and mouse simulation, along with
// held keys and tracks.
void InputState::Reset() {
    *this = InputState();
}

bool InputState::key(KeyCode k) const {
    return Valid(k) && frameHeld_[Index(k)];
}
bool InputState::keyDown(KeyCode k) const {
    return Valid(k) && frameDown_[Index(k)];
}
bool InputState::keyUp(KeyCode k) const {
    return Valid(k) && frameUp_[Index(k)];
}

// Mouse buttons count as keys here, and so does a finger that drives the mouse.
bool InputState::anyKey() const {
    for (bool b : frameHeld_) {
        if (b)
            return true;
    }
    return false;
}

bool InputState::anyKeyDown() const {
    for (bool b : frameDown_) {
        if (b)
            return true;
    }
    return false;
}

bool InputState::mouseButton(int b) const {
    return ValidMouse(b) && key(MouseKey(b));
}
bool InputState::mouseButtonDown(int b) const {
    return ValidMouse(b) && keyDown(MouseKey(b));
}
bool InputState::mouseButtonUp(int b) const {
    return ValidMouse(b) && keyUp(MouseKey(b));
}

float InputState::analogAxis(std::string_view name) const {
    for (const KeyAxis& a : keyAxes_) {
        if (a.name == name)
            return a.analog;
    }
    return 0.0f;
}

float InputState::controllerAxis(ControllerAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    return i < frameAnalog_.size() ? frameAnalog_[i] : 0.0f;
}

// For an unknown name this returns false and leaves out untouched; the caller does the logging.
bool InputState::axis(std::string_view name, bool raw, float& out) const {
    for (const KeyAxis& a : keyAxes_) {
        if (a.name != name)
            continue;
        if (raw) {
            const auto held = [this](KeyCode k) { return frameHeld_[Index(k)]; };
            out = ((held(a.positive) || held(a.altPositive)) ? 1.0f : 0.0f) -
                  ((held(a.negative) || held(a.altNegative)) ? 1.0f : 0.0f);
            // Keys go first, so a stick counts only when no direction key decides: a live value of
            // 0.2 then reads as 1.
            if (out == 0.0f && a.analog != 0.0f)
                out = a.analog > 0.0f ? 1.0f : -1.0f;
        } else {
            out = std::clamp(Larger(a.value, a.analog), -1.0f, 1.0f);
        }
        return true;
    }
    // Not clamped, and raw makes no difference: a move of 25 pixels gives 2.5.
    if (name == "Mouse X") {
        out = frameMouseDelta_.x * kMouseSensitivity;
        return true;
    }
    if (name == "Mouse Y") {
        out = frameMouseDelta_.y * kMouseSensitivity;
        return true;
    }
    if (name == "Mouse ScrollWheel") {
        out = frameScroll_.y * kMouseSensitivity;
        return true;
    }
    return false;
}

}  // namespace kestrel
