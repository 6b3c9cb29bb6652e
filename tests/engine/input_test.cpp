// Input as game code reads it: one-frame edges, smoothed and raw axes (keyboard and game
// controllers), pointer deltas, touches with their phases, and the mouse driven by the first
// touch.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"

namespace kestrel {
namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Debug::SetEcho(false);
        state().Reset();
    }
    ~InputTest() override { state().Reset(); }
    static InputState& state() { return InputState::Get(); }
    static void Frame(float dt = 0.02f) { state().NextFrame(dt); }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    state().KeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // not before the frame closes
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    state().KeyDown(KeyCode::Space);  // key repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    state().KeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Pressed and released between two frames: both edges in one frame.
    state().KeyDown(KeyCode::Escape);
    state().KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, AConsumedPressIsHiddenUntilItsReleaseAndTheNextPressIsSeen) {
    // Consumed in its first frame: neither the press, the holding nor the release shows.
    state().KeyDown(KeyCode::Escape);
    Frame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    state().ConsumeKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetButtonDown("Cancel"));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::anyKey());
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetButton("Cancel"));
    state().KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetButtonUp("Cancel"));
    // The next press is the game's again.
    state().KeyDown(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    state().KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    // Pressed and released between two frames, then consumed: no edge shows, now or later.
    state().KeyDown(KeyCode::JoystickButton1);
    state().KeyUp(KeyCode::JoystickButton1);
    Frame();
    state().ConsumeKey(KeyCode::JoystickButton1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::JoystickButton1));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::JoystickButton1));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::JoystickButton1));

    // Released and pressed again while the frame runs: the release is hidden, the new press is
    // seen next frame.
    state().KeyDown(KeyCode::Return);
    Frame();
    state().KeyUp(KeyCode::Return);
    state().KeyDown(KeyCode::Return);
    state().ConsumeKey(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));

    // Only that key: another one held with it is still seen; a key not pressed is left alone.
    state().KeyDown(KeyCode::Mouse0);
    state().KeyDown(KeyCode::Space);
    Frame();
    state().ConsumeKey(KeyCode::Mouse0);
    state().ConsumeKey(KeyCode::C);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    state().KeyDown(KeyCode::C);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, AConsumedArrowNoLongerDrivesItsAxis) {
    state().KeyDown(KeyCode::RightArrow);
    Frame(0.1f);
    state().ConsumeKey(KeyCode::RightArrow);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);  // falls back as if released
}

TEST_F(InputTest, KeyboardAxesRampSnapAndFallBack) {
    state().KeyDown(KeyCode::RightArrow);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Frame(0.1f);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // capped at 1
    // Reversing snaps through zero instead of sliding back.
    state().KeyUp(KeyCode::RightArrow);
    state().KeyDown(KeyCode::A);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // Released: gravity brings it back to 0.
    state().KeyUp(KeyCode::A);
    Frame(0.05f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Both directions held: raw 0.
    state().KeyDown(KeyCode::W);
    state().KeyDown(KeyCode::DownArrow);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

// What "Horizontal" and "Vertical" read with controllers' sticks and triggers, alone and with
// keys held for a number of frames of 0.02 s (the keyboard axis ramps by 0.06 a frame).
struct ControllerCase {
    const char* name;
    struct Set {
        int controller;
        ControllerAxis axis;
        float value;
    };
    std::vector<Set> sets;
    std::vector<KeyCode> keys = {};
    int frames = 1;
    float horizontal = 0.0f, vertical = 0.0f;
    float rawHorizontal = 0.0f, rawVertical = 0.0f;
};

// A deflection past the stick's dead zone, as the axes read it.
constexpr float Live(float v) {
    return (v - InputState::kStickDeadZone) / (1.0f - InputState::kStickDeadZone);
}
constexpr float LiveTrigger(float v) {
    return (v - InputState::kTriggerDeadZone) / (1.0f - InputState::kTriggerDeadZone);
}

TEST_F(InputTest, ControllerSticksAndTriggersDriveTheAxesProportionally) {
    using A = ControllerAxis;
    const float diagonal = 0.12f;  // each axis inside the dead zone, their length outside
    const float diagonalLength = std::sqrt(2.0f) * diagonal;
    const float diagonalEach = diagonal * Live(diagonalLength) / diagonalLength;
    const ControllerCase cases[] = {
        {"inside the dead zone", {{0, A::LeftX, 0.1f}, {0, A::LeftY, -0.1f}}},
        {"just past the dead zone", {{0, A::LeftX, 0.16f}}, {}, 1, Live(0.16f), 0, 1, 0},
        {"half way", {{0, A::LeftX, 0.5f}}, {}, 1, Live(0.5f), 0, 1, 0},
        {"full at once", {{0, A::LeftX, -1.0f}}, {}, 1, -1, 0, -1, 0},
        {"forward", {{0, A::LeftY, 1.0f}}, {}, 1, 0, 1, 0, 1},
        {"the dead zone is radial",
         {{0, A::LeftX, diagonal}, {0, A::LeftY, -diagonal}},
         {},
         1,
         diagonalEach,
         -diagonalEach,
         1,
         -1},
        {"a square gate's corner is full both ways",
         {{0, A::LeftX, 1.0f}, {0, A::LeftY, 1.0f}},
         {},
         1,
         1,
         1,
         1,
         1},
        {"out of range is clamped", {{0, A::LeftX, 3.0f}}, {}, 1, 1, 0, 1, 0},
        {"not a number reads 0", {{0, A::LeftX, NAN}}},
        {"right trigger is gas", {{0, A::RightTrigger, 0.55f}}, {}, 1, 0, LiveTrigger(0.55f), 0, 1},
        {"left trigger brakes", {{0, A::LeftTrigger, 1.0f}}, {}, 1, 0, -1, 0, -1},
        {"a resting trigger reads 0", {{0, A::RightTrigger, 0.05f}}},
        {"both triggers cancel", {{0, A::RightTrigger, 1.0f}, {0, A::LeftTrigger, 1.0f}}},
        {"a trigger beats a smaller stick y",
         {{0, A::LeftY, -0.3f}, {0, A::RightTrigger, 0.55f}},
         {},
         1,
         0,
         LiveTrigger(0.55f),
         0,
         1},
        {"a stick y beats a smaller trigger",
         {{0, A::LeftY, -1.0f}, {0, A::RightTrigger, 0.55f}},
         {},
         1,
         0,
         -1,
         0,
         -1},
        {"a stick beats the keyboard still ramping up",
         {{0, A::LeftX, 0.5f}},
         {KeyCode::RightArrow},
         3,
         Live(0.5f),
         0,
         1,
         0},
        {"the keyboard at full beats half a stick",
         {{0, A::LeftX, 0.5f}},
         {KeyCode::D},
         20,
         1,
         0,
         1,
         0},
        {"the keyboard's raw value wins over the stick's",
         {{0, A::LeftX, -0.5f}},
         {KeyCode::RightArrow},
         20,
         1,
         0,
         1,
         0},
        {"the keyboard's other axis is left alone",
         {{0, A::LeftX, 0.5f}},
         {KeyCode::W},
         20,
         Live(0.5f),
         1,
         1,
         1},
        {"of several controllers the one deflected most",
         {{1, A::LeftX, 0.5f},
          {2, A::LeftX, -1.0f},
          {1, A::RightTrigger, 1.0f},
          {2, A::LeftY, 0.5f}},
         {},
         1,
         -1,
         1,
         -1,
         1},
    };
    for (const ControllerCase& c : cases) {
        SCOPED_TRACE(c.name);
        state().Reset();
        for (KeyCode k : c.keys)
            state().KeyDown(k);
        for (const auto& set : c.sets)
            state().SetControllerAxis(set.controller, set.axis, set.value);
        for (int i = 0; i < c.frames; ++i)
            Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.rawHorizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.rawVertical);
    }
}

TEST_F(InputTest, ControllerAxesFollowAtOnceAndStopCountingWhenDisconnected) {
    state().SetControllerAxis(1, ControllerAxis::LeftX, -1.0f);
    state().SetControllerAxis(2, ControllerAxis::LeftX, 0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // not before the frame closes
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(state().controllers().size(), 2u);

    // The first controller unplugged with its stick held over: the second one's stick counts.
    state().ControllerDisconnected(1);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), Live(0.5f), 1e-5f);
    ASSERT_EQ(state().controllers().size(), 1u);
    EXPECT_EQ(state().controllers().count(2), 1u);

    // Let go: back to 0 in one frame, no keyboard gravity.
    state().SetControllerAxis(2, ControllerAxis::LeftX, 0.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    state().SetControllerAxis(2, ControllerAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    state().ControllerDisconnected(2);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(state().controllers().empty());
}

// Each controller axis on its own, past its dead zone: the right stick radially as the left,
// the triggers each; of two controllers the one pushed most; keys feed none of it, and the
// right stick drives neither "Horizontal" nor "Vertical".
TEST_F(InputTest, ControllerAxesReadOnTheirOwnPastTheirDeadZones) {
    using A = ControllerAxis;
    struct Case {
        const char* name;
        std::vector<ControllerCase::Set> sets;
        A axis;
        float expected;
    };
    const float d = 0.12f;  // each inside the dead zone, their length outside
    const float each = d * Live(std::sqrt(2.0f) * d) / (std::sqrt(2.0f) * d);
    const Case cases[] = {
        {"right stick half right", {{0, A::RightX, 0.5f}}, A::RightX, Live(0.5f)},
        {"right stick inside the dead zone", {{0, A::RightY, 0.14f}}, A::RightY, 0.0f},
        {"right stick diagonal", {{0, A::RightX, d}, {0, A::RightY, -d}}, A::RightY, -each},
        {"right stick back", {{0, A::RightY, -1.0f}}, A::RightY, -1.0f},
        {"left trigger", {{0, A::LeftTrigger, 0.55f}}, A::LeftTrigger, LiveTrigger(0.55f)},
        {"resting trigger", {{0, A::RightTrigger, 0.05f}}, A::RightTrigger, 0.0f},
        {"the left stick too", {{0, A::LeftY, 1.0f}}, A::LeftY, 1.0f},
        {"the controller pushed most",
         {{1, A::RightX, 0.4f}, {2, A::RightX, -0.9f}},
         A::RightX,
         -Live(0.9f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().Reset();
        state().KeyDown(KeyCode::D);
        state().KeyDown(KeyCode::W);
        for (const auto& set : c.sets)
            state().SetControllerAxis(set.controller, set.axis, set.value);
        Frame();
        EXPECT_NEAR(state().controllerAxis(c.axis), c.expected, 1e-5f);
        if (c.axis == A::RightX || c.axis == A::RightY) {
            EXPECT_EQ(state().analogAxis("Horizontal"), 0.0f);
            EXPECT_EQ(state().analogAxis("Vertical"), 0.0f);
        }
    }
    state().Reset();
    Frame();
    for (int a = 0; a < static_cast<int>(A::Count); ++a)
        EXPECT_EQ(state().controllerAxis(static_cast<A>(a)), 0.0f) << "no controller";
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementAndUnknownNamesReadZero) {
    state().MouseMove({100, 100});
    Frame();
    state().MouseMove({130, 90});
    state().MouseMove({150, 80});
    state().MouseScroll({0, 2});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    Debug::ClearCaptured();
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Boost"));
    EXPECT_EQ(Debug::CountContaining("[input]"), 2u);
}

TEST_F(InputTest, TouchesReportTheirPhasesAndDriveTheMouse) {
    state().TouchDown(0, {200, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 300, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // landing is not movement

    state().TouchDown(1, {800, 300});
    state().TouchMove(0, {220, 290});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);  // the first finger moves the pointer

    state().TouchUp(0, {220, 290});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // A tap shorter than a frame is still seen beginning and then ending.
    state().TouchDown(2, {10, 10});
    state().TouchUp(2, {10, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    Debug::ClearCaptured();
    Input::GetTouch(7);
    EXPECT_EQ(Debug::CountContaining("[input]"), 1u);
}

TEST_F(InputTest, PointerEventsOfTheFrameAreListedForTheUi) {
    state().MouseMove({10, 10});
    state().MouseButtonDown(0);
    state().MouseMove({20, 10});
    state().MouseButtonUp(0);
    state().TouchDown(4, {50, 50});
    Frame();
    const auto& ev = state().framePointerEvents();
    ASSERT_EQ(ev.size(), 4u);
    using K = InputState::PointerEvent::Kind;
    EXPECT_EQ(ev[0].kind, K::Down);
    EXPECT_EQ(ev[1].kind, K::Move);
    EXPECT_EQ(ev[2].kind, K::Up);
    EXPECT_EQ(ev[3].pointerId, 4);  // the touch itself, not doubled as a mouse event
    Frame();
    EXPECT_TRUE(state().framePointerEvents().empty());
}

}  // namespace
}  // namespace kestrel
