// On-screen driving controls: which are shown per scheme and what input they give.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_state.h"
#include "engine/support/engine_fixture.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_settings.h"

namespace kestrel::testing {
namespace {

// Builds one on-screen control of each kind under a single parent and keeps raw component
// pointers, so tests play touches on the controls themselves and read the outcome through `mb`.
// The parent stays inactive until a test activates it, which leaves room to choose a scheme first.
class MobileButtonsTest : public EngineFixture {
protected:
    MobileButtonsTest() {
        // Settings and input state are process-wide and outlive a fixture, so both are reset here
        // and again in the destructor; otherwise one test's scheme or tilt would leak into the
        // next.
        VehicleSettings::Reset();
        InputState::Get().Reset();
        GameObject* ui = Create("Controls");
        ui->SetActive(false);  // enabled once filled in, as a scene builder does
        mb = ui->AddComponent<MobileButtons>();
        mb->gasButton = Hold("Gas", ui, gas);
        mb->brakeButton = Hold("Brake", ui, brake);
        mb->handbrakeButton = Hold("Handbrake", ui, handbrake);
        mb->leftButton = Hold("Left", ui, left);
        mb->rightButton = Hold("Right", ui, right);
        GameObject* w = Create("Steering", ui);
        wheel = w->AddComponent<UiSteeringWheel>();
        mb->steeringWheel = w;
        GameObject* j = Create("Joystick", ui);
        stick = j->AddComponent<UiJoystick>();
        mb->joystick = j;
    }
    ~MobileButtonsTest() override {
        VehicleSettings::Reset();
        InputState::Get().Reset();
    }

    // Hands back the object, which the component under test refers to, and puts its button
    // component in `out`, which the tests press.
    GameObject* Hold(const char* name, GameObject* parent, UiHoldButton*& out) {
        GameObject* o = Create(name, parent);
        out = o->AddComponent<UiHoldButton>();
        return o;
    }
    // Joins the names of the controls whose own active flag is set, in the fixed order of the list
    // below. Expected strings must use that order. An inactive parent does not count, since only
    // `activeSelf` is read.
    std::string Shown() const {
        std::string s;
        for (const Ref<GameObject>* o :
             {&mb->gasButton, &mb->brakeButton, &mb->handbrakeButton, &mb->leftButton,
              &mb->rightButton, &mb->steeringWheel, &mb->joystick}) {
            if ((*o)->activeSelf())
                s += (s.empty() ? "" : " ") + (*o)->name;
        }
        return s;
    }

    MobileButtons* mb = nullptr;
    UiHoldButton *gas = nullptr, *brake = nullptr, *handbrake = nullptr, *left = nullptr,
                 *right = nullptr;
    UiSteeringWheel* wheel = nullptr;
    UiJoystick* stick = nullptr;
};

struct SchemeCase {
    ControllerType type;
    MobileController controller;
    const char* shown;
};

class SchemeVisibilityTest : public MobileButtonsTest,
                             public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeVisibilityTest, ShowsOnlyTheSchemesControls) {
    // The scheme is set before activation and no frame is stepped afterwards, so the right
    // controls must be shown by activation alone.
    VehicleSettings::Get().controllerType = GetParam().type;
    VehicleSettings::Get().mobileController = GetParam().controller;
    mb->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeVisibilityTest,
    ::testing::Values(SchemeCase{ControllerType::Mobile, MobileController::TouchScreen,
                                 "Gas Brake Handbrake Left Right"},
                      SchemeCase{ControllerType::Mobile, MobileController::Gyro,
                                 "Gas Brake Handbrake"},
                      SchemeCase{ControllerType::Mobile, MobileController::SteeringWheel,
                                 "Gas Brake Handbrake Steering"},
                      SchemeCase{ControllerType::Mobile, MobileController::Joystick,
                                 "Gas Brake Handbrake Joystick"},
                      SchemeCase{ControllerType::Keyboard, MobileController::TouchScreen, ""}));

TEST_F(MobileButtonsTest, ASchemeChangeIsShownOnTheNextFrameAndHiddenControlsStayHidden) {
    mb->gameObject()->SetActive(true);
    // No scheme was chosen, so this also pins the defaults after a reset: the mobile type with the
    // steering wheel.
    EXPECT_EQ(Shown(), "Gas Brake Handbrake Steering");
    // Game code hides the controls (work mode): the component does not bring them back.
    for (const char* n : {"Gas", "Brake", "Handbrake", "Steering"})
        GameObject::Find(n)->SetActive(false);
    Step();
    EXPECT_EQ(Shown(), "");
    // Only a changed setting makes the component show controls again; the frame before, with the
    // same scheme, left them hidden.
    VehicleSettings::Get().mobileController = MobileController::Joystick;
    Step();
    EXPECT_EQ(Shown(), "Gas Brake Handbrake Joystick");
    VehicleSettings::Get().controllerType = ControllerType::Keyboard;
    Step();
    EXPECT_EQ(Shown(), "");
}

TEST_F(MobileButtonsTest, InputFollowsTheScheme) {
    VehicleSettings::Get().mobileController = MobileController::TouchScreen;
    mb->gameObject()->SetActive(true);
    gas->PointerDown();
    right->PointerDown();
    DriveInput in = mb->ReadInput();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    // Right is still held, so the two arrows cancel to 0 instead of the later one winning.
    left->PointerDown();
    EXPECT_EQ(mb->ReadInput().steer, 0.0f);

    // The arrows do not steer in another scheme; the pedals still work.
    VehicleSettings::Get().mobileController = MobileController::Joystick;
    // The scheme is applied during a frame, so the joystick must be shown by this step before it
    // is touched.
    Step();
    // The touch lands 30 units right of the centre; 0.3 of full steer means the default radius is
    // 100.
    stick->PointerDown({130, 100}, {100, 100});
    in = mb->ReadInput();
    EXPECT_FLOAT_EQ(in.steer, 0.3f);
    EXPECT_EQ(in.throttle, 1.0f);

    // No step follows: the read itself must check the controller type, as the gas button is still
    // held.
    VehicleSettings::Get().controllerType = ControllerType::Keyboard;
    in = mb->ReadInput();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
}

TEST_F(MobileButtonsTest, TiltSteersInTheGyroScheme) {
    VehicleSettings::Get().mobileController = MobileController::Gyro;
    VehicleSettings::Get().gyroFullSteerTilt = 0.5f;
    mb->gameObject()->SetActive(true);
    struct {
        float tiltX;
        float steer;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {-0.5f, -1.0f}, {0.9f, 1.0f}};
    // Steer is tilt divided by the full-steer tilt, clamped to -1..1: 0.25 / 0.5 gives 0.5, while
    // 0.9 / 0.5 = 1.8 gives 1. The jump from -1 to 1 within one frame also shows that no smoothing
    // carries over between cases.
    for (const auto& c : cases) {
        InputState::Get().SetAcceleration({c.tiltX, 0, -1});
        InputState::Get().NextFrame(0.02f);
        EXPECT_FLOAT_EQ(mb->ReadInput().steer, c.steer) << c.tiltX;
    }
}

TEST_F(MobileButtonsTest, HiddenWhileHeldReleasesThePedal) {
    mb->gameObject()->SetActive(true);
    gas->PointerDown();
    ASSERT_EQ(mb->ReadInput().throttle, 1.0f);
    mb->gasButton->SetActive(false);
    // Read without a step, so hiding must take effect at once.
    EXPECT_EQ(mb->ReadInput().throttle, 0.0f);
    // Shown again without a new touch: the old press is gone.
    mb->gasButton->SetActive(true);
    // Checks the button itself: a read that merely skipped hidden buttons would pass above but
    // fail here.
    EXPECT_FALSE(gas->pressed());
    EXPECT_EQ(mb->ReadInput().throttle, 0.0f);
}

TEST_F(MobileButtonsTest, SteeringWheelTurnsWithTheDragAndReturnsToCentre) {
    mb->gameObject()->SetActive(true);
    wheel->maximumSteeringAngle = 180.0f;
    wheel->returnSpeed = 450.0f;
    const Vector2 c{200, 200};
    wheel->PointerDown({200, 300}, c);  // top of the wheel
    wheel->Drag({300, 200});            // a quarter turn clockwise: right
    EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
    // 90 of 180 degrees is half steer.
    EXPECT_NEAR(mb->ReadInput().steer, 0.5f, 1e-5f);
    // The drag goes on in quarter turns, each short enough for its direction to be unambiguous,
    // for 360 degrees in total.
    wheel->Drag({200, 100});
    wheel->Drag({100, 200});
    wheel->Drag({200, 300});  // more than a full turn: held at the lock
    EXPECT_FLOAT_EQ(wheel->angle(), 180.0f);
    Step(5);
    EXPECT_FLOAT_EQ(wheel->angle(), 180.0f) << "held: does not return";
    wheel->PointerUp();
    Step(10);  // 0.2 s at 450 degrees per second
    // 0.2 s at 450 degrees per second takes 90 off the 180.
    EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
    // 0.4 s would cover 180 degrees with only about 90 left, so the wheel must stop at the centre
    // and not swing past it.
    Step(20);
    EXPECT_FLOAT_EQ(wheel->angle(), 0.0f);
}

TEST_F(MobileButtonsTest, JoystickIsClampedToItsRadiusAndCentresOnRelease) {
    stick->radius = 50.0f;
    stick->PointerDown({100, 100}, {100, 100});
    // 100 units out at a radius of 50 would be 2, clamped to 1.
    stick->Drag({200, 100});
    EXPECT_FLOAT_EQ(stick->value().x, 1.0f);
    // Offsets are measured from the centre given at the press, not from the last drag: -25 / 50 =
    // -0.5.
    stick->Drag({100, 75});
    EXPECT_FLOAT_EQ(stick->value().y, -0.5f);
    stick->PointerUp();
    // Unlike the wheel, the stick centres at once, with no frames stepped.
    EXPECT_EQ(stick->value(), Vector2::zero());
}

}  // namespace
}  // namespace kestrel::testing
