#pragma once
/// Keyboard and controller focus for every panel of the UI, with no panel-specific code.
///
/// What can take the focus: every object a tap would reach, that is, an active object with a
/// click or pointer-down handler (a button, toggle, slider, input field, event trigger) that is
/// interactable and is the top-most hit at the centre of its own rect. A dialogue over a
/// panel therefore hides the panel's controls from the focus as it hides them from a finger.
///
/// Keys (a controller's D-pad arrives as the arrows, A as JoystickButton0, B as
/// JoystickButton1):
/// - arrows: move the focus to the nearest control in that direction (along the direction
///   counts once, across it twice). The first key only shows the focus. On a focused slider,
///   Left and Right move its value by a tenth of its range instead; while an input field is
///   being typed in, Left and Right move its caret.
/// - Return, keypad Enter, A: press the focused control: a tap at its centre, so the game's own
///   handlers run exactly as for a finger.
/// - Escape, B: press the visible "back" control: the top-most control whose name has one of
///   the words back, close, cancel, no, later (BackBtn, DailyCloseBtn, ExitNoBtn). Nothing
///   when there is none; the game's own Escape handling runs either way.
/// The focus is hidden again when a pointer is used, and moves to the first control in reading
/// order (top to bottom, then left to right; widgets before other tap targets, back controls
/// last) when its own control goes away.
///
/// A game that steers with the arrows has them: while game code read the "Horizontal" or
/// "Vertical" axis during the last frame (driving with the keyboard scheme), the focus is
/// hidden and takes no key, unless a dialogue is up: some interactable control lies covered
/// by another graphic, as a dialogue's backdrop covers the game's controls. A paused or
/// stopped world reads no axes either.
///
/// UiInput::ProcessInputState runs Process() once per frame, after the pointer events; the
/// front-end draws a ring around focusedScreenRect() while visible().

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"
#include "engine/render/geometry.h"

namespace kestrel {

class InputState;

/// One control that can take the focus, with its rect on the screen (pixels, bottom-left).
struct FocusCandidate {
    GameObject* object = nullptr;
    Rect screenRect;
};

class UiFocus {
public:
    /// Pointer id of the focus's taps (distinct from touches and the mouse).
    static constexpr int kFocusPointer = -2;

    /// The frame's keys: moves, presses or goes back as above. `typing` says whether an input
    /// field had the keyboard before this frame's keys were handled.
    static void Process(const InputState& in, bool typing);

    /// Every control that can take the focus now, in drawing order (top-most last).
    /// `covered`, when given, says whether some other interactable control lies hidden under
    /// another graphic (a dialogue is up).
    static std::vector<FocusCandidate> Candidates(bool* covered = nullptr);
    /// The candidate nearest from `from` in direction `dir` (a unit vector), if any.
    static std::optional<FocusCandidate> Nearest(const std::vector<FocusCandidate>& candidates,
                                                 Vector2 from, Vector2 dir,
                                                 const GameObject* except);
    /// Whether a control's name marks it as a panel's way back (see above).
    static bool IsBackName(std::string_view name);

    /// The focused control, or nullptr.
    static GameObject* focused();
    /// Whether the focus is shown (a key moved it and no pointer was used since).
    static bool visible();
    /// The focused control's rect on the screen; empty when nothing is focused.
    static Rect focusedScreenRect();

    /// Focuses a control (shown), or nothing with nullptr.
    static void Focus(GameObject* object);
    /// Hides the focus (a pointer was used); the focused control is kept.
    static void Hide();
    /// Presses the focused control as a tap; false when nothing is focused.
    static bool Press();
    /// Presses the top-most back control; false when there is none.
    static bool Back();
    /// Forgets the focus (tests, scene loads).
    static void Reset();
};

}  // namespace kestrel
