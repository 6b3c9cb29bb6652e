// A truck steered with the keyboard: a held key turns the wheels over a fraction of a second
// and lets them back as quickly, and at speed it turns no harder than a firm turn allows. A
// controller's stick in the same mode steers directly (car_analog_test).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_state.h"
#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

class CarKeyboardTest : public VehicleFixture {
protected:
    void SetUp() override {
        Ground({2000, 1, 2000});
        InputState::Get().Reset();
        VehicleSettings::Get().controllerType = ControllerType::Keyboard;
        car = Truck();
        car->externalInput.reset();
        Steps(10);
    }
    void TearDown() override { InputState::Get().Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            InputState::Get().NextFrame(0.02f);
            Steps(1);
        }
    }
    float FrontAngle() const {
        return 0.5f * (car->frontLeftWheel->steerAngle + car->frontRightWheel->steerAngle);
    }

    CarController* car = nullptr;
};

TEST_F(CarKeyboardTest, AHeldKeyRampsTheSteeringInAndTheReleaseRampsItOut) {
    InputState::Get().KeyDown(KeyCode::RightArrow);
    Frames(1);
    EXPECT_GT(FrontAngle(), 0.0f);
    EXPECT_LT(FrontAngle(), 0.15f * car->steerAngle) << "no jump to full lock";
    Frames(24);  // half a second
    EXPECT_GT(FrontAngle(), 0.9f * car->steerAngle);
    // Reversed: back through the centre, then over to the other side.
    InputState::Get().KeyUp(KeyCode::RightArrow);
    InputState::Get().KeyDown(KeyCode::LeftArrow);
    Frames(5);
    EXPECT_GT(FrontAngle(), 0.0f) << "the wheels do not flip over at once";
    Frames(30);
    EXPECT_LT(FrontAngle(), -0.9f * car->steerAngle);
    InputState::Get().KeyUp(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_LT(FrontAngle(), -0.5f * car->steerAngle) << "released smoothly";
    Frames(15);
    EXPECT_FLOAT_EQ(FrontAngle(), 0.0f);
}

TEST_F(CarKeyboardTest, AtSpeedAHeldKeyTurnsLessThanFullStick) {
    InputState::Get().KeyDown(KeyCode::W);
    for (int i = 0; i < 1500 && car->speed < 40.0f; ++i)
        Frames(1);
    ASSERT_GE(car->speed, 40.0f);
    InputState::Get().SetControllerAxis(0, ControllerAxis::LeftX, 1.0f);
    Frames(1);
    const float stick = FrontAngle();
    InputState::Get().SetControllerAxis(0, ControllerAxis::LeftX, 0.0f);
    Frames(1);
    InputState::Get().KeyDown(KeyCode::D);
    Frames(40);
    const float key = FrontAngle();
    EXPECT_GT(key, 0.0f);
    EXPECT_LT(key, 0.7f * stick);
    // What the key allows turns the truck with about keyboardLateralLimit sideways.
    const float v = car->speed / 3.6f;
    const float lateral = v * v * std::tan(key * Mathf::Deg2Rad) / car->Wheelbase();
    EXPECT_NEAR(lateral, car->keyboardLateralLimit, 0.5f);
}

}  // namespace
}  // namespace kestrel::testing
