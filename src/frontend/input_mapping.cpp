/*
 * Translates plain input events into InputState calls, remembering between events just what is
 * needed to pair presses with releases. Keys go through a bit mask of who holds them, fingers
 * through a table of small ids, and pointer positions through the scale given to SetViewSize,
 * which has to be kept current. Apply also records the tilt keys and stick, and EndFrame later
 * turns those into an acceleration once per frame. ReleaseAll drops all held input and clears the
 * tables, so releases that arrive afterwards are ignored.
 */
#include "frontend/input_mapping.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_sensor.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"
#include "engine/math/mathf.h"

namespace kestrel::frontend {

namespace {

constexpr float kTiltDegrees = 30.0f;
// Degrees per second the stand-in tilt moves toward its target (level to full in 0.2 s).
constexpr float kTiltSpeed = kTiltDegrees / 0.2f;

}  // namespace

// The range checks need SDL's scancodes and the KeyCode values to run in the same order without
// gaps: SDL_SCANCODE_C is A + 2 and becomes KeyCode::A + 2. Inserting a value inside one of those
// KeyCode runs would shift every key after it.
KeyCode KeyCodeForScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    }
    // SDL numbers the digits 1 to 9 and then 0, so zero cannot be reached by this offset and has
    // its own case in the switch. The keypad is laid out the same way.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) +
                                    (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) +
                                    (scancode - SDL_SCANCODE_KP_1));
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0:
            return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// One key alone beats the stick. Both keys together cancel to level, and the stick is ignored then
// too.
float TiltTargetDegrees(bool leftHeld, bool rightHeld, float stickX) {
    if (leftHeld != rightHeld)
        return leftHeld ? -kTiltDegrees : kTiltDegrees;
    if (leftHeld && rightHeld)
        return 0.0f;
    // std::clamp lets NaN through, and a NaN target would stay in the eased angle from then on.
    if (!std::isfinite(stickX))
        return 0.0f;
    // A stick at 0.5 asks for 15 degrees.
    return std::clamp(stickX, -1.0f, 1.0f) * kTiltDegrees;
}

// The result has length 1 at any angle: 0 degrees gives (0, 0, -1), 30 degrees about (0.5, 0,
// -0.87).
Vector3 AccelerationForTilt(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::sin(r), 0.0f, -std::cos(r)};
}

void InputMapper::SetViewSize(int windowWidth, int windowHeight, int drawableWidth,
                              int drawableHeight) {
    // At least 1 each, because ToScreen divides by the window size, and a size of 0 would give
    // infinite coordinates.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// Scales first, then flips y. With a 1280×720 window and a 2560×1440 drawable, (100, 50) becomes
// (200, 1439 - 100 = 1339). The -1 puts the window's top edge on the last pixel row instead of one
// past it.
Vector2 InputMapper::ToScreen(float windowX, float windowY) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {windowX * sx, static_cast<float>(drawableHeight_) - 1.0f - windowY * sy};
}

// Reports a key only when its mask changes between zero and non-zero. With Space held by the
// keyboard (1) and the right shoulder (4) the mask is 5; letting go of the keyboard leaves 4 and
// sends no KeyUp. Repeated downs or ups from one source change nothing.
void InputMapper::Hold(KeyCode key, Source source, bool down, InputState& state) {
    if (key == KeyCode::None)
        return;
    // Creates a zero mask on first use. Entries are kept after release, so the map holds one per
    // key ever seen.
    std::uint8_t& mask = holders_[key];
    const bool was = mask != 0;
    if (down) {
        mask |= source;
    } else {
        mask &= static_cast<std::uint8_t>(~source);
    }
    const bool is = mask != 0;
    if (is && !was)
        state.KeyDown(key);
    if (!is && was)
        state.KeyUp(key);
}

// Returns the finger's current id. For an unknown finger it assigns one if `create` is set and
// otherwise returns -1.
int InputMapper::FingerId(std::int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end())
        return it->second;
    if (!create)
        return -1;
    // The lowest id no finger down has.
    int id = 0;
    // With ids 0 and 2 in use this stops at 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

// Handles one event completely before returning. Events that map to nothing, such as unknown keys
// or extra mouse buttons, leave the state alone.
void InputMapper::Apply(const InputEvent& event, InputState& state) {
    if (const auto* e = std::get_if<KeyEvent>(&event)) {
        if (e->repeat)
            return;
        // Q and E set the tilt flags and still go through Hold below as ordinary keys.
        if (e->scancode == SDL_SCANCODE_Q)
            tiltLeftKey_ = e->down;
        if (e->scancode == SDL_SCANCODE_E)
            tiltRightKey_ = e->down;
        Hold(KeyCodeForScancode(e->scancode), kKeyboard, e->down, state);
    } else if (const auto* e = std::get_if<TextEvent>(&event)) {
        if (!e->utf8.empty())
            state.TypeText(e->utf8);
    } else if (const auto* e = std::get_if<MouseButtonEvent>(&event)) {
        // SDL counts left, middle, right as 1, 2, 3; the engine's order is left 0, right 1, middle
        // 2, which also indexes mouseHeld_.
        int button = -1;
        if (e->button == 1)
            button = 0;
        if (e->button == 3)
            button = 1;
        if (e->button == 2)
            button = 2;
        if (button < 0)
            return;
        // The position goes first, so the press or release happens where the event says and not at
        // the last motion.
        state.MouseMove(ToScreen(e->x, e->y));
        // Drops repeats, and also the late release of a button that ReleaseAll has already let go.
        if (e->down == mouseHeld_[button])
            return;
        mouseHeld_[button] = e->down;
        if (e->down) {
            state.MouseButtonDown(button);
        } else {
            state.MouseButtonUp(button);
        }
    } else if (const auto* e = std::get_if<MouseMotionEvent>(&event)) {
        state.MouseMove(ToScreen(e->x, e->y));
    } else if (const auto* e = std::get_if<MouseWheelEvent>(&event)) {
        state.MouseScroll({e->x, e->y});
    } else if (const auto* e = std::get_if<TouchEvent>(&event)) {
        // Touches arrive as fractions of the window, while ToScreen wants window coordinates: 0.5
        // across 1280 becomes 640.
        const Vector2 p = ToScreen(e->x * static_cast<float>(windowWidth_),
                                   e->y * static_cast<float>(windowHeight_));
        switch (e->kind) {
            case TouchEvent::Kind::Down: {
                // Has to be read before FingerId, which adds the finger. A second Down for a
                // finger already down is passed on as a move, so no touch begins twice.
                const bool known = fingers_.count(e->finger) != 0;
                const int id = FingerId(e->finger, true);
                if (known) {
                    state.TouchMove(id, p);
                } else {
                    state.TouchDown(id, p);
                }
                break;
            }
            case TouchEvent::Kind::Move: {
                const int id = FingerId(e->finger, false);
                // A finger whose Down was not recorded, or that ReleaseAll has cancelled, has id
                // -1 and is ignored.
                if (id >= 0)
                    state.TouchMove(id, p);
                break;
            }
            case TouchEvent::Kind::Up:
            case TouchEvent::Kind::Cancel: {
                const int id = FingerId(e->finger, false);
                if (id < 0)
                    break;
                if (e->kind == TouchEvent::Kind::Up) {
                    state.TouchUp(id, p);
                } else {
                    state.TouchCancel(id);
                }
                // Only now is the id free for the next finger that goes down.
                fingers_.erase(e->finger);
                break;
            }
        }
    } else if (const auto* e = std::get_if<ControllerAxisEvent>(&event)) {
        // Bad readings count as centred, and the rest are held within -1..1.
        const float v = std::isfinite(e->value) ? std::clamp(e->value, -1.0f, 1.0f) : 0.0f;
        // Remembers the controller along with the value, so that ReleaseAll can reset its axes
        // later.
        const auto set = [&](ControllerAxis axis, float value) {
            controllers_.insert(e->controller);
            state.SetControllerAxis(e->controller, axis, value);
        };
        switch (e->axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                set(ControllerAxis::LeftX, v);
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                // SDL's stick y grows downwards (towards the player); forward is positive here.
                set(ControllerAxis::LeftY, -v);
                break;
            case SDL_CONTROLLER_AXIS_RIGHTX:
                set(ControllerAxis::RightX, v);
                // Dead zone for the tilt only; RightX above gets the full value. Readings are not
                // rescaled past it: 0.1 gives 0, 0.2 stays 0.2. There is one tilt stick for all
                // controllers, so the latest event wins.
                tiltStick_ = std::fabs(v) < 0.15f ? 0.0f : v;
                break;
            case SDL_CONTROLLER_AXIS_RIGHTY:
                set(ControllerAxis::RightY, -v);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                set(ControllerAxis::RightTrigger, v);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                set(ControllerAxis::LeftTrigger, v);
                break;
            default:
                break;
        }
    } else if (const auto* e = std::get_if<ControllerButtonEvent>(&event)) {
        KeyCode key = KeyCode::None;
        // The D-pad cases replace this with their own bit, so a button and the D-pad can hold the
        // same key independently.
        Source source = kButton;
        switch (e->button) {
            case SDL_CONTROLLER_BUTTON_A:
                key = KeyCode::JoystickButton0;
                break;
            case SDL_CONTROLLER_BUTTON_B:
                key = KeyCode::JoystickButton1;
                break;
            case SDL_CONTROLLER_BUTTON_X:
                key = KeyCode::JoystickButton2;
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                key = KeyCode::JoystickButton3;
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                key = KeyCode::JoystickButton4;
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                // Its own button, and the handbrake too.
                Hold(KeyCode::JoystickButton5, source, e->down, state);
                // Space goes through the shared Hold call after the switch, so the shoulder
                // presses and releases two keys per event.
                key = KeyCode::Space;
                break;
            case SDL_CONTROLLER_BUTTON_START:
                key = KeyCode::Escape;
                break;
            case SDL_CONTROLLER_BUTTON_BACK:
                key = KeyCode::C;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                key = KeyCode::UpArrow;
                source = kDpad;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                key = KeyCode::DownArrow;
                source = kDpad;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                key = KeyCode::LeftArrow;
                source = kDpad;
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                key = KeyCode::RightArrow;
                source = kDpad;
                break;
            default:
                break;
        }
        // Unmapped buttons arrive here as KeyCode::None, which Hold ignores.
        Hold(key, source, e->down, state);
    } else if (const auto* e = std::get_if<ControllerRemovedEvent>(&event)) {
        state.ControllerDisconnected(e->controller);
        controllers_.erase(e->controller);
        // Buttons and D-pad are not told apart by controller: let go of all of them (the
        // keyboard's keys stay held).
        for (auto& [key, mask] : holders_) {
            // Hold looks up a key that is already in the map, so nothing is inserted while the
            // loop runs. A mask of 5 (keyboard and button) ends as 1 and the key stays down.
            Hold(key, kDpad, false, state);
            Hold(key, kButton, false, state);
        }
        tiltStick_ = 0.0f;
    } else if (const auto* e = std::get_if<AccelerometerEvent>(&event)) {
        // One bad component rejects the whole reading, and the previous acceleration stays in
        // force.
        if (!std::isfinite(e->x) || !std::isfinite(e->y) || !std::isfinite(e->z))
            return;
        // SDL reports the reaction to gravity in m/s² (+g up the screen when upright); the
        // engine reads gravity in g ((0, -1, 0) upright, (0, 0, -1) lying face up).
        state.SetAcceleration(Vector3{e->x, e->y, e->z} * (-1.0f / SDL_STANDARD_GRAVITY));
    }
}

void InputMapper::EndFrame(float deltaSeconds, InputState& state) {
    if (hasAccelerometer_)
        return;
    const float target = TiltTargetDegrees(tiltLeftKey_, tiltRightKey_, tiltStick_);
    // A frame of 1/60 s moves the tilt 2.5 degrees at 150 degrees per second. Negative or
    // non-finite times count as 0, and long stalls as a quarter second.
    const float dt = std::isfinite(deltaSeconds) ? std::clamp(deltaSeconds, 0.0f, 0.25f) : 0.0f;
    tiltDegrees_ = Mathf::MoveTowards(tiltDegrees_, target, kTiltSpeed * dt);
    state.SetAcceleration(AccelerationForTilt(tiltDegrees_));
}

// Clears whole masks at once instead of going source by source through Hold. The tilt angle itself
// is kept: with its inputs cleared, EndFrame eases it back to level.
void InputMapper::ReleaseAll(InputState& state) {
    for (auto& [key, mask] : holders_) {
        if (mask != 0)
            state.KeyUp(key);
        // The entry stays with a zero mask, so the real key release, arriving later, sends no
        // second KeyUp.
        mask = 0;
    }
    for (int b = 0; b < 3; ++b) {
        if (mouseHeld_[b])
            state.MouseButtonUp(b);
        mouseHeld_[b] = false;
    }
    // Cancelled rather than lifted, so the state is not told that the fingers were let go
    // normally.
    for (const auto& [finger, id] : fingers_)
        state.TouchCancel(id);
    fingers_.clear();
    for (int id : controllers_)
        state.ControllerDisconnected(id);
    // Controllers that are still plugged in are added again by their next axis event.
    controllers_.clear();
    tiltLeftKey_ = tiltRightKey_ = false;
    tiltStick_ = 0.0f;
}

}  // namespace kestrel::frontend
