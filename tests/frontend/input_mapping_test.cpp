/*
 * Checks that device events fed to an InputMapper come out of InputState as keys, axes, mouse,
 * touches and acceleration. Most tests share one path: an event is applied to the mapper along
 * with the state, Frame() closes the frame, and only then is the state read. The fixture's mapper
 * and state live for a whole test, so what is pressed stays pressed until the test releases it,
 * and table loops must let go of each input before the next case. The remaining tests call the
 * scancode and tilt functions directly, without a fixture.
 */
#include "frontend/input_mapping.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/input/input_state.h"

namespace kestrel::frontend {
namespace {

TEST(InputMappingTest, ScancodesMapToTheGamesKeys) {
    struct Case {
        int scancode;
        KeyCode key;
    };
    // SDL numbers its digit scancodes 1 to 9 and then 0, on both the top row and the keypad, so a
    // plain offset from 1 would get 0 wrong; that is why 0 has its own entries. The last two rows
    // hold that a scancode without a game key gives None.
    const Case cases[] = {
        {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_S, KeyCode::S},
        {SDL_SCANCODE_D, KeyCode::D},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_C, KeyCode::C},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
        {SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeForScancode(c.scancode), c.key) << "scancode " << c.scancode;
    }
}

// GoogleTest builds a new fixture object for each TEST_F, so nothing held in one test carries over
// into another.
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.Reset();
        // Window and drawable sizes are equal here, so window coordinates need no scaling unless a
        // test sets another view size.
        mapper.SetViewSize(1280, 720, 1280, 720);
    }
    // Ends one frame. Events must be applied before this call, and a press shows as keyDown only
    // until the next call. The mapper is given elapsed time only through EndFrame, so a test that
    // depends on easing passes its own dt.
    void Frame(float dt = 1.0f / 60.0f) {
        mapper.EndFrame(dt, state);
        state.NextFrame(dt);
    }
    // Reads the axis with the raw flag set, so a key gives its full step of -1, 0 or 1 at once. An
    // axis name the state rejects fails the test here, so the 0 that v starts with cannot pass
    // unnoticed as a real reading.
    float Raw(const char* axis) {
        float v = 0.0f;
        EXPECT_TRUE(state.axis(axis, true, v));
        return v;
    }
    void Key(int scancode, bool down, bool repeat = false) {
        mapper.Apply(KeyEvent{scancode, down, repeat}, state);
    }
    void Axis(int axis, float value, int controller = 0) {
        mapper.Apply(ControllerAxisEvent{axis, value, controller}, state);
    }
    // Reads the axis without the raw flag. Keys are smoothed on this path, while stick and trigger
    // values are expected to arrive in full after a single frame.
    float Value(const char* axis) {
        float v = 0.0f;
        EXPECT_TRUE(state.axis(axis, false, v));
        return v;
    }
    bool AnyArrowHeld() const {
        return state.key(KeyCode::LeftArrow) || state.key(KeyCode::RightArrow) ||
               state.key(KeyCode::UpArrow) || state.key(KeyCode::DownArrow);
    }
    void Button(int button, bool down) { mapper.Apply(ControllerButtonEvent{button, down}, state); }

    InputState state;
    InputMapper mapper;
};

TEST_F(InputMapperTest, ArrowsAndWasdDriveTheAxes) {
    struct Case {
        int scancode;
        const char* axis;
        float raw;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RIGHT, "Horizontal", 1.0f}, {SDL_SCANCODE_D, "Horizontal", 1.0f},
        {SDL_SCANCODE_LEFT, "Horizontal", -1.0f}, {SDL_SCANCODE_A, "Horizontal", -1.0f},
        {SDL_SCANCODE_UP, "Vertical", 1.0f},      {SDL_SCANCODE_W, "Vertical", 1.0f},
        {SDL_SCANCODE_DOWN, "Vertical", -1.0f},   {SDL_SCANCODE_S, "Vertical", -1.0f},
    };
    // Two scancodes drive each direction, so the key is released and the axis checked for 0 before
    // the next case; a key left down would hide a failure of its twin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scancode);
        Key(c.scancode, true);
        Frame();
        EXPECT_EQ(Raw(c.axis), c.raw);
        Key(c.scancode, false);
        Frame();
        EXPECT_EQ(Raw(c.axis), 0.0f);
    }
}

TEST_F(InputMapperTest, HeldKeyRepeatsGiveNoSecondPress) {
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_TRUE(state.keyDown(KeyCode::Space));
    // The third argument marks this as an auto-repeat: the key must stay held without counting as
    // pressed again.
    Key(SDL_SCANCODE_SPACE, true, true);
    Frame();
    EXPECT_TRUE(state.key(KeyCode::Space));
    EXPECT_FALSE(state.keyDown(KeyCode::Space));
}

TEST_F(InputMapperTest, MouseIsInDrawablePixelsFromTheBottomLeft) {
    // SDL counts mouse buttons from 1 with the right one as 3, while the state has left as 0 and
    // right as 1. The click alone must set the position, as no motion event comes before it. The y
    // axis is flipped within 720 rows: 719 - 50 = 669.
    mapper.Apply(MouseButtonEvent{1, true, 100.0f, 50.0f}, state);
    Frame();
    EXPECT_TRUE(state.mouseButtonDown(0));
    EXPECT_EQ(state.mousePosition(), Vector3(100.0f, 669.0f, 0.0f));

    // A high-density screen: the window is half the drawable size.
    mapper.SetViewSize(640, 360, 1280, 720);
    // Window coordinates are doubled before the flip: x = 100 * 2 = 200 and y = 719 - 50 * 2 =
    // 619.
    mapper.Apply(MouseMotionEvent{100.0f, 50.0f}, state);
    mapper.Apply(MouseButtonEvent{1, false, 100.0f, 50.0f}, state);
    mapper.Apply(MouseButtonEvent{3, true, 100.0f, 50.0f}, state);
    Frame();
    EXPECT_EQ(state.mousePosition(), Vector3(200.0f, 619.0f, 0.0f));
    EXPECT_TRUE(state.mouseButtonUp(0));
    EXPECT_TRUE(state.mouseButtonDown(1));
}

TEST_F(InputMapperTest, FingersAreSeparateTouchesWithSmallReusedIds) {
    using K = TouchEvent::Kind;
    mapper.Apply(TouchEvent{K::Down, 9001, 0.1f, 0.9f}, state);  // a pedal
    mapper.Apply(TouchEvent{K::Down, 9002, 0.8f, 0.8f}, state);  // the steering
    Frame();
    // An ASSERT rather than an EXPECT, because the lines below index both touches and must not run
    // if one is absent.
    ASSERT_EQ(state.touches().size(), 2u);
    EXPECT_EQ(state.touches()[0].fingerId, 0);
    EXPECT_EQ(state.touches()[1].fingerId, 1);
    // Finger positions are fractions of the view measured from the top: x = 0.1 * 1280 = 128 and y
    // = 719 - 0.9 * 720 = 71.
    EXPECT_NEAR(state.touches()[0].position.x, 128.0f, 0.01f);
    EXPECT_NEAR(state.touches()[0].position.y, 71.0f, 0.01f);

    mapper.Apply(TouchEvent{K::Up, 9001, 0.1f, 0.9f}, state);
    Frame();
    // The second frame leaves room for the lifted finger to be reported as ended before its id is
    // needed again.
    Frame();
    mapper.Apply(TouchEvent{K::Down, 9003, 0.5f, 0.5f}, state);
    Frame();
    ASSERT_EQ(state.touches().size(), 2u);
    // Finger 9003 must take over id 0, freed by 9001, while 9002 keeps id 1. The ids are sorted
    // because the order of the touches is not part of what is checked.
    std::vector<int> ids;
    for (const Touch& t : state.touches())
        ids.push_back(t.fingerId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
}

// Stick and triggers reach InputState as analog axes (the stick past its dead zone), pressing
// no arrow key; SDL's stick y grows towards the player.
TEST_F(InputMapperTest, ControllerStickAndTriggersAreAnalogAxes) {
    // Past the dead zone the travel is rescaled, so output starts from 0 at its edge and still
    // reaches 1 at full deflection, instead of jumping when the edge is crossed.
    const float live = (0.5f - InputState::kStickDeadZone) / (1.0f - InputState::kStickDeadZone);
    struct Case {
        int axis;
        float value;
        float horizontal, vertical;
        /// The right stick: read on its own, driving neither axis.
        float rightX = 0.0f, rightY = 0.0f;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0.5f, live, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, -1.0f, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768.0f / 32767.0f, -1.0f, 0.0f},  // SDL's far end
        {SDL_CONTROLLER_AXIS_LEFTX, 0.1f, 0.0f, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -0.5f, 0.0f, live},  // pushed forward
        {SDL_CONTROLLER_AXIS_LEFTY, 1.0f, 0.0f, -1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, 0.0f, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f, 0.0f, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -0.5f, 0.0f, 0.0f, -live, 0.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -0.5f, 0.0f, 0.0f, 0.0f, live},  // pushed forward
        {SDL_CONTROLLER_AXIS_RIGHTY, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " at " << c.value);
        Axis(c.axis, c.value);
        Frame();
        EXPECT_NEAR(Value("Horizontal"), c.horizontal, 1e-5f);
        EXPECT_NEAR(Value("Vertical"), c.vertical, 1e-5f);
        EXPECT_NEAR(state.controllerAxis(ControllerAxis::RightX), c.rightX, 1e-5f);
        EXPECT_NEAR(state.controllerAxis(ControllerAxis::RightY), c.rightY, 1e-5f);
        EXPECT_FALSE(AnyArrowHeld());
        // Centres the axis so the next case starts from rest. One frame must be enough to reach
        // exactly 0, which smoothing would prevent.
        Axis(c.axis, 0.0f);
        Frame();
        EXPECT_EQ(Value("Horizontal"), 0.0f);
        EXPECT_EQ(Value("Vertical"), 0.0f);
    }
}

TEST_F(InputMapperTest, UnpluggedControllerStopsCountingOthersAndKeysStay) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f, 7);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, 9);
    // The D-pad and controller 9's trigger both push Vertical up, so UpArrow is checked separately
    // below to show that the remaining 1.0 comes from the trigger. The button event names no
    // controller, yet removing controller 7 must release it.
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_EQ(Value("Horizontal"), -1.0f);
    EXPECT_TRUE(state.key(KeyCode::UpArrow));

    mapper.Apply(ControllerRemovedEvent{7}, state);
    Frame();
    EXPECT_EQ(Value("Horizontal"), 0.0f);
    EXPECT_EQ(state.controllers().count(7), 0u);
    EXPECT_EQ(Value("Vertical"), 1.0f);         // controller 9's trigger
    EXPECT_FALSE(state.key(KeyCode::UpArrow));  // the D-pad let go
    EXPECT_TRUE(state.key(KeyCode::Space));     // the keyboard did not
}

// A key stays down until its last holder lets go: here the keyboard still holds RightArrow after
// the D-pad releases it. The stick moves the axis without holding the key.
TEST_F(InputMapperTest, OneSourceLettingGoKeepsAKeyAnotherHolds) {
    Key(SDL_SCANCODE_RIGHT, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    Frame();
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    Frame();
    EXPECT_TRUE(state.key(KeyCode::RightArrow));
    Key(SDL_SCANCODE_RIGHT, false);
    Frame();
    EXPECT_FALSE(state.key(KeyCode::RightArrow));
}

TEST_F(InputMapperTest, ControllerButtonsPressKeys) {
    struct Case {
        int button;
        KeyCode key;
    };
    // The right shoulder appears twice because one button presses two keys, Space and
    // JoystickButton5.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButton0},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::JoystickButton3},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_BACK, KeyCode::C},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::Space},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::JoystickButton5},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::JoystickButton4},
        // The D-pad is the arrow keys: full steps, smoothed as the keyboard's.
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Button(c.button, true);
        Frame();
        EXPECT_TRUE(state.keyDown(c.key));
        Button(c.button, false);
        Frame();
        EXPECT_FALSE(state.key(c.key));
    }
}

// The expected angles fit a steady 150 degrees per second: 0.1 s gives -15, and the next 0.2 s
// could cover 30 more but stops at the -30 target. Releasing the key takes the same 0.2 s to
// return to level.
TEST_F(InputMapperTest, TiltStandInEasesTowardTheKeysAndBack) {
    Key(SDL_SCANCODE_Q, true);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(mapper.tiltDegrees(), -15.0f);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(mapper.tiltDegrees(), -30.0f);
    EXPECT_LT(state.acceleration().x, -0.4f);
    Key(SDL_SCANCODE_Q, false);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(mapper.tiltDegrees(), 0.0f);
    EXPECT_NEAR(state.acceleration().x, 0.0f, 1e-6f);
    EXPECT_NEAR(state.acceleration().z, -1.0f, 1e-6f);

    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.5f);
    Frame(1.0f);
    // The tilt uses the stick value without the dead-zone rescaling: 0.5 * 30 = 15. The one-second
    // frame is long enough to arrive there.
    EXPECT_FLOAT_EQ(mapper.tiltDegrees(), 15.0f);
}

TEST_F(InputMapperTest, RealAccelerometerReplacesTheStandIn) {
    mapper.SetHasAccelerometer(true);
    mapper.Apply(AccelerometerEvent{0.0f, 9.80665f, 0.0f}, state);
    Key(SDL_SCANCODE_E, true);
    Frame(1.0f);
    EXPECT_NEAR(state.acceleration().x, 0.0f, 1e-5f);
    EXPECT_NEAR(state.acceleration().y, -1.0f, 1e-5f);
    EXPECT_EQ(mapper.tiltDegrees(), 0.0f);
}

TEST_F(InputMapperTest, ReleaseAllLeavesNothingHeld) {
    using K = TouchEvent::Kind;
    Key(SDL_SCANCODE_W, true);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    mapper.Apply(MouseButtonEvent{1, true, 10.0f, 10.0f}, state);
    mapper.Apply(TouchEvent{K::Down, 5, 0.5f, 0.5f}, state);
    Frame();
    // Covers every kind of holder at once: key, trigger, mouse button and finger. Two frames
    // follow, so a touch that lingers for one frame as ended is still accepted.
    mapper.ReleaseAll(state);
    Frame();
    Frame();
    EXPECT_FALSE(state.key(KeyCode::W));
    EXPECT_EQ(Value("Vertical"), 0.0f);
    EXPECT_TRUE(state.controllers().empty());
    EXPECT_FALSE(state.mouseButton(0));
    EXPECT_TRUE(state.touches().empty());
    // The trigger, still pressed after the release, counts again once it moves.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Frame();
    EXPECT_EQ(Value("Vertical"), 1.0f);
}

// Keys take precedence over the stick, and both keys together cancel to 0 even with the stick
// pushed. Stick values beyond 1 are limited, so 2.0 gives 30 rather than 60, and NaN counts as
// centred so it cannot spread into the angle.
TEST(TiltTest, TargetAndAcceleration) {
    EXPECT_EQ(TiltTargetDegrees(true, false, 0.9f), -30.0f);
    EXPECT_EQ(TiltTargetDegrees(false, true, -0.9f), 30.0f);
    EXPECT_EQ(TiltTargetDegrees(true, true, 0.9f), 0.0f);
    EXPECT_EQ(TiltTargetDegrees(false, false, 2.0f), 30.0f);
    EXPECT_EQ(TiltTargetDegrees(false, false, NAN), 0.0f);
    // At 90 degrees gravity lies wholly along x; level would be x = 0 and z = -1.
    const Vector3 a = AccelerationForTilt(90.0f);
    EXPECT_NEAR(a.x, 1.0f, 1e-6f);
    EXPECT_NEAR(a.z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace kestrel::frontend
