// A truck driven with a game controller in keyboard mode: the stick steers and the triggers
// work the pedals in proportion to how far they are pushed, from the first frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_state.h"
#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

// A stick deflection past the dead zone, as the axes read it.
float Live(float v) {
    return (v - InputState::kStickDeadZone) / (1.0f - InputState::kStickDeadZone);
}

class CarAnalogTest : public VehicleFixture {
protected:
    void SetUp() override {
        Ground();
        InputState::Get().Reset();
        VehicleSettings::Get().controllerType = ControllerType::Keyboard;
        car = Truck();
        car->externalInput.reset();
        car->highSpeedSteerAngle = car->steerAngle;  // the lock does not depend on any creeping
        Steps(10);                                   // settled on its wheels
    }
    void TearDown() override { InputState::Get().Reset(); }

    void Frame() {
        InputState::Get().NextFrame(0.02f);
        Steps(1);
    }
    /// The front axle's angle, degrees: the mean of the two (Ackermann) wheel angles.
    float FrontAngle() const {
        return 0.5f * (car->frontLeftWheel->steerAngle + car->frontRightWheel->steerAngle);
    }
    float AngleWithStick(float x) {
        InputState::Get().SetControllerAxis(0, ControllerAxis::LeftX, x);
        Frame();
        return FrontAngle();
    }

    CarController* car = nullptr;
};

TEST_F(CarAnalogTest, HalfAStickSteersAboutHalfAsFarAsFullLock) {
    const float full = AngleWithStick(1.0f);
    // At full lock in the first frame (the keyboard's ramp would be at 2 degrees); the mean of
    // the Ackermann pair lies a little above the axle's lock.
    EXPECT_GT(full, 0.95f * car->steerAngle);
    EXPECT_LT(full, 1.05f * car->steerAngle);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);

    const float half = AngleWithStick(0.5f);
    EXPECT_FLOAT_EQ(car->steerInput, Live(0.5f));
    EXPECT_GT(half / full, 0.35f);
    EXPECT_LT(half / full, 0.55f);

    const float left = AngleWithStick(-0.5f);
    EXPECT_NEAR(left, -half, 0.5f);
    // Inside the dead zone: straight ahead.
    EXPECT_NEAR(AngleWithStick(0.1f), 0.0f, 1e-4f);
}

TEST_F(CarAnalogTest, TriggersAndStickWorkThePedalsInProportion) {
    struct Case {
        const char* name;
        ControllerAxis axis;
        float value;
        float throttle, brake;
    };
    const float trigger =
        (0.55f - InputState::kTriggerDeadZone) / (1.0f - InputState::kTriggerDeadZone);
    const Case cases[] = {
        {"right trigger half way", ControllerAxis::RightTrigger, 0.55f, trigger, 0.0f},
        {"left trigger full", ControllerAxis::LeftTrigger, 1.0f, 0.0f, 1.0f},
        {"stick half forward", ControllerAxis::LeftY, 0.5f, Live(0.5f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState::Get().SetControllerAxis(0, c.axis, c.value);
        Frame();
        EXPECT_NEAR(car->throttleInput, c.throttle, 1e-5f);
        EXPECT_NEAR(car->brakeInput, c.brake, 1e-5f);
        InputState::Get().SetControllerAxis(0, c.axis, 0.0f);
        Frame();
        EXPECT_EQ(car->throttleInput, 0.0f);
        EXPECT_EQ(car->brakeInput, 0.0f);
    }
}

}  // namespace
}  // namespace kestrel::testing
