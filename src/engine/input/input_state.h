#pragma once
/// InputState: what the front-end and the headless runner write; Input reads it. See input.h
/// for the frame protocol.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace kestrel {

/// A game controller's analog axes as the device reports them: the sticks -1..1 with y
/// positive pushed forward (away from the player), the triggers 0 (released) .. 1.
enum class ControllerAxis : int { LeftX, LeftY, LeftTrigger, RightTrigger, RightX, RightY, Count };

class InputState {
public:
    using ControllerAxes = std::array<float, static_cast<std::size_t>(ControllerAxis::Count)>;

    /// Radial dead zone of each stick: a deflection up to this reads 0, beyond it the
    /// deflection is rescaled so that the edge of the dead zone reads ~0 and full reads 1.
    static constexpr float kStickDeadZone = 0.15f;
    /// Dead zone of each trigger (rescaled the same way): resting triggers often report a
    /// little.
    static constexpr float kTriggerDeadZone = 0.1f;

    /// The one state Input reads.
    static InputState& Get();

    // Events since the last frame.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TypeText(std::string_view utf8);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    /// Absolute pointer position in screen pixels (bottom-left origin).
    void MouseMove(Vector2 position);
    void MouseScroll(Vector2 delta);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    void SetAcceleration(Vector3 acceleration);
    void SetTouchSupported(bool supported);
    void SetMousePresent(bool present);
    /// Whether the first touch also drives the mouse (button 0, position, "Mouse X/Y"), as on
    /// phones. On by default.
    void SetSimulateMouseWithTouches(bool simulate);
    /// An analog axis of controller `controller` (any id the caller keeps per device) moved.
    /// Out-of-range values are clamped, non-finite ones read as 0.
    void SetControllerAxis(int controller, ControllerAxis axis, float value);
    /// The controller is gone: its axes no longer count from the next frame.
    void ControllerDisconnected(int controller);

    /// Closes the frame's events: computes edges, touches and axes for the coming frame.
    void NextFrame(float unscaledDeltaTime);
    /// Something drawn over the game (an ad, say) handled this frame's press of `key`: from now
    /// until the key is released, its release included, Input reads the key as up (GetKey,
    /// GetKeyDown, GetKeyUp, the virtual buttons and mouse buttons on it, anyKey, the keyboard
    /// axes from the next frame). Call it after NextFrame and before the game's frame. A key
    /// not pressed this frame is left alone; the next press after the release is the game's.
    void ConsumeKey(KeyCode key);
    /// Everything released and cleared (tests).
    void Reset();

    // What Input reports (this frame).
    bool key(KeyCode k) const;
    bool keyDown(KeyCode k) const;
    bool keyUp(KeyCode k) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    const std::string& inputString() const { return frameText_; }
    bool mouseButton(int b) const;
    bool mouseButtonDown(int b) const;
    bool mouseButtonUp(int b) const;
    Vector3 mousePosition() const { return Vector3(mousePosition_, 0.0f); }
    Vector2 mouseDelta() const { return frameMouseDelta_; }
    Vector2 mouseScrollDelta() const { return frameScroll_; }
    bool mousePresent() const { return mousePresent_; }
    const std::vector<Touch>& touches() const { return frameTouches_; }
    bool touchSupported() const { return touchSupported_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    Vector3 acceleration() const { return acceleration_; }
    /// Smoothed and raw values of a named axis; false for an unknown name.
    ///
    /// "Horizontal" and "Vertical" also follow the controllers: the left stick's x and y (after
    /// its dead zone) and, for "Vertical", the triggers (right forward, left back; the larger
    /// of the triggers' difference and the stick's y wins). Such an analog value is used as it
    /// is, without the keyboard's smoothing; when the keyboard axis is larger it wins, and of
    /// several controllers the one deflected most. The raw value is the keyboard's -1/0/1 when
    /// a key is held, else the sign of the controllers' value.
    bool axis(std::string_view name, bool raw, float& out) const;
    /// The controllers' part of "Horizontal" or "Vertical" this frame (-1..1, after the dead
    /// zone, unsmoothed); 0 for any other name.
    float analogAxis(std::string_view name) const;
    /// One controller axis this frame, after its dead zone (each stick's radially, so a diagonal
    /// push keeps both components; each trigger's on its own): of the controllers, the one
    /// deflected most on that axis; 0 when none is connected. Unlike "Horizontal" and
    /// "Vertical" no key feeds it: it is the controllers' own reading, for controls that only a
    /// controller has (the right stick, the triggers on their own).
    float controllerAxis(ControllerAxis axis) const;
    /// Each connected controller's axes (as set, clamped) as of this frame.
    const std::map<int, ControllerAxes>& controllers() const { return frameControllers_; }

    /// Mouse-button and pointer events of this frame, in order, for the UI
    /// (UiInput::ProcessInputState).
    struct PointerEvent {
        enum class Kind { Down, Move, Up, Cancel } kind = Kind::Down;
        int pointerId = -1;
        Vector2 position;
    };
    const std::vector<PointerEvent>& framePointerEvents() const { return framePointerEvents_; }

private:
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    struct TouchTrack {
        Vector2 position;
        Vector2 lastFramePosition;
        bool begunThisFrame = false;
        bool ended = false;
        bool canceled = false;
        bool reportedBegan = false;
    };
    struct KeyAxis {
        std::string name;
        KeyCode negative, positive, altNegative, altPositive;
        /// Smoothed keyboard value.
        float value = 0.0f;
        /// The controllers' value this frame, -1..1.
        float analog = 0.0f;
    };

    void SetKey(KeyCode key, bool down);
    void MouseFromTouch(int fingerId, PointerEvent::Kind kind, Vector2 position);

    // Between frames.
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pendingDown_{};
    std::array<bool, kKeys> pendingUp_{};
    /// Held keys whose press an overlay consumed: hidden until released.
    std::array<bool, kKeys> consumed_{};
    std::string pendingText_;
    Vector2 mousePosition_;
    Vector2 lastFrameMousePosition_;
    Vector2 pendingScroll_;
    std::map<int, TouchTrack> touchTracks_;
    std::vector<PointerEvent> pendingPointerEvents_;
    int mouseTouch_ = -2;  // finger driving the mouse, -2 = none
    std::map<int, ControllerAxes> controllers_;

    // This frame.
    std::array<bool, kKeys> frameHeld_{};
    std::array<bool, kKeys> frameDown_{};
    std::array<bool, kKeys> frameUp_{};
    std::string frameText_;
    Vector2 frameMouseDelta_;
    Vector2 frameScroll_;
    std::vector<Touch> frameTouches_;
    std::vector<PointerEvent> framePointerEvents_;
    std::map<int, ControllerAxes> frameControllers_;
    ControllerAxes frameAnalog_{};
    // "Horizontal" first, "Vertical" second (NextFrame fills their analog values in this order).
    std::vector<KeyAxis> keyAxes_ = {
        {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D},
        {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W},
    };

    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    bool touchSupported_ = false;
    bool mousePresent_ = true;
    bool multiTouch_ = true;
    bool simulateMouse_ = true;
};

}  // namespace kestrel
