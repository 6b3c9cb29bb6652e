#pragma once
/// Input, as game code reads it: keys, virtual buttons and axes, mouse, touches and the
/// accelerometer. What it reports for a frame is what InputState collected before that frame.
///
/// Frame protocol (the front-end and the headless runner):
///   1. write the events since the last frame into InputState::Get() (key down/up, mouse,
///      touches, acceleration, controller axes);
///   2. call InputState::Get().NextFrame(unscaledDeltaSeconds);
///      (an overlay over the game that handles a key now calls InputState::ConsumeKey, so the
///      game does not see that press);
///   3. run World::Frame.
/// GetKeyDown / GetKeyUp (and the mouse and touch edges) are true in exactly the frame after
/// the event; a key pressed and released between two frames shows both edges in one frame.
///
/// Axes:
/// - "Horizontal" (A/D, Left/Right arrows), "Vertical" (W/S, Down/Up arrows): keyboard axes
///   with sensitivity 3 and gravity 3 per second, snapping to 0 when the direction reverses;
///   GetAxisRaw gives -1, 0 or 1. A game controller's left stick (and, for "Vertical", its
///   triggers) drive them proportionally, unsmoothed, past a dead zone; the larger of the
///   keyboard and the controllers wins (see InputState::axis). The right stick drives neither:
///   controls only a controller has read it, and the triggers on their own, through
///   InputState::controllerAxis.
/// - "Mouse X", "Mouse Y": the pointer's movement this frame in pixels × 0.1, not smoothed
///   (the first touch moves the pointer on touch screens).
/// - "Mouse ScrollWheel": the wheel this frame × 0.1.
/// An unknown axis or button name logs "[input] ..." and reads 0 / false.
///
/// Screen positions are pixels, origin bottom-left.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace kestrel {

enum class TouchPhase : int { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the last frame.
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    /// Text typed this frame (UTF-8).
    static const std::string& inputString();

    /// Virtual buttons: "Fire1" (Left Ctrl, mouse 0), "Fire2" (Left Alt, mouse 1), "Fire3"
    /// (Left Shift, mouse 2), "Jump" (Space), "Submit" (Return, keypad Enter), "Cancel"
    /// (Escape).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    /// Whether "Horizontal" or "Vertical" was read since the last call (the game steers with
    /// the arrows, so the UI's focus leaves them alone); clears the mark.
    static bool TakeSteeringAxesRead();

    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    static int touchCount();
    /// Touch i of this frame (0 ≤ i < touchCount); an index out of range logs and gives a
    /// default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    /// Device acceleration in g: (0, 0, -1) lying flat face up; x to the right, y up the
    /// screen in portrait.
    static Vector3 acceleration();
};

}  // namespace kestrel
