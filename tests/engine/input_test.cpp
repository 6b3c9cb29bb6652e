// Input as game code reads it: one-frame edges, smoothed and raw axes, pointer deltas,
// touches with their phases, and the mouse driven by the first touch.

#include <gtest/gtest.h>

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
