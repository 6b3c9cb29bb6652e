#pragma once
/// Desktop input → the engine's InputState, as plain functions of plain events, so the whole
/// mapping is testable without a window. The front-end turns each SDL event into one of the
/// event structs below and hands it to InputMapper::Apply.
///
/// What maps to what:
/// - keyboard: every key with a KeyCode goes through as itself (arrows and WASD make the
///   "Horizontal"/"Vertical" axes, Space the handbrake, Escape pause, C the camera); held keys
///   repeat no KeyDown; typed text goes to InputState::TypeText.
/// - mouse: buttons 0 left, 1 right, 2 middle; the position in drawable pixels with the origin
///   at the bottom-left; the wheel as the scroll delta ("Mouse ScrollWheel"). The mouse is the
///   UI's pointer.
/// - touch: every finger is its own touch (ids 0, 1, ... in the order they went down, reused
///   once lifted), so a pedal and the steering can be held at once.
/// - game controller: both sticks and the triggers are analog axes of InputState (each
///   controller by its id; so "Horizontal"/"Vertical" follow the left stick and the triggers
///   proportionally: stick x steers, stick forward or the right trigger is gas, back or the
///   left trigger the brake; the right stick is read on its own, by the excavator's arm).
///   The D-pad → arrow keys (full deflection, smoothed as the keyboard), A/B/X/Y →
///   JoystickButton0–3, left shoulder → JoystickButton4, right shoulder → JoystickButton5 and
///   Space (handbrake), Start → Escape, Back → C.
///   The stick and triggers press no arrow keys: game code reads the arrows only through
///   those axes, apart from a text field's caret (Left/Right), which the D-pad still moves;
///   pressed keys would also hold the keyboard axis at full and hide the analog value.
/// - tilt: a real accelerometer (SDL sensor) where there is one. Otherwise a stand-in: Q tilts
///   left, E tilts right, and the controller's right stick tilts by its x; the tilt eases to
///   its target within about a fifth of a second and back to level when let go.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace kestrel {
class InputState;
}

namespace kestrel::frontend {

/// An SDL scancode (SDL_Scancode value) → KeyCode; KeyCode::None for keys the game has none of.
KeyCode KeyCodeForScancode(int scancode);

struct KeyEvent {
    int scancode = 0;
    bool down = true;
    /// The system's auto-repeat of a held key.
    bool repeat = false;
};
struct TextEvent {
    std::string utf8;
};
/// SDL button numbers: 1 left, 2 middle, 3 right.
struct MouseButtonEvent {
    int button = 1;
    bool down = true;
    /// Window coordinates, top-left origin.
    float x = 0.0f;
    float y = 0.0f;
};
struct MouseMotionEvent {
    float x = 0.0f;
    float y = 0.0f;
};
struct MouseWheelEvent {
    float x = 0.0f;
    float y = 0.0f;
};
struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel } kind = Kind::Down;
    std::int64_t finger = 0;
    /// Normalised 0..1 over the window, top-left origin.
    float x = 0.0f;
    float y = 0.0f;
};
/// SDL_GameControllerAxis values; `value` already scaled to -1..1 (triggers 0..1), stick y
/// growing downwards as SDL reports it.
struct ControllerAxisEvent {
    int axis = 0;
    float value = 0.0f;
    /// The controller's SDL joystick instance id.
    int controller = 0;
};
/// A controller unplugged (its SDL joystick instance id).
struct ControllerRemovedEvent {
    int controller = 0;
};
/// SDL_GameControllerButton values.
struct ControllerButtonEvent {
    int button = 0;
    bool down = true;
};
/// An accelerometer reading in m/s² (SDL's sensor convention).
struct AccelerometerEvent {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

using InputEvent = std::variant<KeyEvent, TextEvent, MouseButtonEvent, MouseMotionEvent,
                                MouseWheelEvent, TouchEvent, ControllerAxisEvent,
                                ControllerButtonEvent, ControllerRemovedEvent, AccelerometerEvent>;

class InputMapper {
public:
    /// Window size (event coordinates) and drawable size (the pixels the game sees); they
    /// differ on high-density screens.
    void SetViewSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Whether a real accelerometer reports; without one the tilt stand-in drives it.
    void SetHasAccelerometer(bool has) { hasAccelerometer_ = has; }

    void Apply(const InputEvent& event, InputState& state);
    /// Once per frame, before InputState::NextFrame: advances the tilt stand-in.
    void EndFrame(float deltaSeconds, InputState& state);

    /// Releases everything held through the mapper (focus lost: no key stays stuck), the
    /// controllers' axes included.
    void ReleaseAll(InputState& state);

    /// Drawable pixels, bottom-left origin, of a window point.
    Vector2 ToScreen(float windowX, float windowY) const;

    /// The stand-in tilt angle in degrees (negative left).
    float tiltDegrees() const { return tiltDegrees_; }

private:
    // Who holds a key: the keyboard itself and each controller source, so that one source
    // letting go does not release a key another still holds.
    enum Source : std::uint8_t {
        kKeyboard = 1,
        kDpad = 2,
        kButton = 4,
    };
    void Hold(KeyCode key, Source source, bool down, InputState& state);
    int FingerId(std::int64_t finger, bool create);

    int windowWidth_ = 1280, windowHeight_ = 720;
    int drawableWidth_ = 1280, drawableHeight_ = 720;
    bool hasAccelerometer_ = false;
    std::map<KeyCode, std::uint8_t> holders_;
    std::map<std::int64_t, int> fingers_;
    bool mouseHeld_[3] = {false, false, false};
    // Controllers whose axes the mapper has set.
    std::set<int> controllers_;
    bool tiltLeftKey_ = false, tiltRightKey_ = false;
    float tiltStick_ = 0.0f;
    float tiltDegrees_ = 0.0f;
};

/// Target tilt of the stand-in, degrees: keys give ±30, the stick its x × 30 (keys win).
float TiltTargetDegrees(bool leftHeld, bool rightHeld, float stickX);
/// The acceleration (in g, the engine's convention: (0, 0, -1) lying face up) of a device
/// lying face up and rolled `degrees` to the right about its y axis: (sin, 0, -cos).
Vector3 AccelerationForTilt(float degrees);

}  // namespace kestrel::frontend
