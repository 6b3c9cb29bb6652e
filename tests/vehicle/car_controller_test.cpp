// Driving behaviour of CarController on the physics world's wheel colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/input/input_state.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

// Drives trucks with scripted input on flat ground and on a ramp, and checks speed, braking, wheel
// rpm, suspension, camber and wheel models, then which input source a truck obeys. An input
// assigned to externalInput stays in force over the following steps until it is replaced or reset,
// so the tests set it once and then step the world. Trucks made in one test share that world and
// are simulated together. The input source tests also use the global InputState and
// VehicleSettings, which outlive a single truck.
constexpr int kMaxSteps = 1500;  // 30 s of game time: every run below ends well before

class CarControllerTest : public VehicleFixture {
protected:
    void SetUp() override { Ground(); }

    /// Full throttle from rest until `kmh` is reached; steps taken, or -1 if never.
    int StepsTo(CarController* car, float kmh) {
        // The fields are throttle, brake, steer and handbrake. Full throttle remains set when this
        // returns, so the caller must replace it if the truck is not to keep accelerating.
        car->externalInput = DriveInput{1, 0, 0, 0};
        for (int i = 1; i <= kMaxSteps; ++i) {
            Steps(1);
            if (car->speed >= kmh)
                return i;
        }
        return -1;
    }

    static float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
};

// The parameter is the upgrade level whose torques and top speed the truck receives.
class TopSpeedTest : public CarControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TopSpeedTest, ReachesAndHoldsItsTopSpeed) {
    const UpgradeLevel u = Upgrade(GetParam());
    CarController* car = Truck();
    car->engineTorque = u.engineTorque;
    car->brakeTorque = u.brakeTorque;
    car->maxspeed = u.maxspeed;
    Steps(25);  // settle on the springs

    // The run ends 2 km/h short because the speed may only creep up on the limit. The throttle
    // then stays down for the 2 s window below: with a top speed of 60, the run ends at 58 and
    // every sample must lie between 57 and 61.
    ASSERT_GT(StepsTo(car, u.maxspeed - 2.0f), 0) << "never got near " << u.maxspeed;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lo = std::min(lo, car->speed);
        hi = std::max(hi, car->speed);
    }
    EXPECT_GT(lo, u.maxspeed - 3.0f);
    EXPECT_LT(hi, u.maxspeed + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(UpgradeLevels, TopSpeedTest, ::testing::Values(0, 5, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(CarControllerTest, EachHigherEngineLevelIsClearlyQuicker) {
    // Time from rest to 45 km/h (below every level's top speed), one truck per level, side by
    // side on the same ground.
    int steps[3] = {};
    const int levels[3] = {0, 5, 11};
    for (int i = 0; i < 3; ++i) {
        const UpgradeLevel u = Upgrade(levels[i]);
        CarController* car = Truck({20.0f * static_cast<float>(i), 0.75f, 0});
        car->engineTorque = u.engineTorque;
        car->maxspeed = u.maxspeed;
        Steps(25);
        steps[i] = StepsTo(car, 45.0f);
        ASSERT_GT(steps[i], 0) << "level " << levels[i];
        // Later runs step this truck too, so the handbrake keeps it from driving on under the full
        // throttle StepsTo left behind.
        car->externalInput = DriveInput{0, 0, 0, 1};
    }
    // If level 0 takes 400 steps, level 5 must take fewer than 300; if that is 280, level 11 must
    // take fewer than 210.
    EXPECT_LT(steps[1], steps[0] * 0.75f);
    EXPECT_LT(steps[2], steps[1] * 0.75f);
}

TEST_F(CarControllerTest, StoppingDistanceShrinksAsBrakeTorqueGrows) {
    const int levels[3] = {0, 5, 11};
    float distance[3] = {};
    for (int i = 0; i < 3; ++i) {
        CarController* car = Truck({20.0f * static_cast<float>(i), 0.75f, 0});
        // Engine and top speed are the same for all three trucks, so the brake torque is the only
        // upgrade that differs between the distances.
        car->engineTorque = Upgrade(5).engineTorque;
        car->maxspeed = 60.0f;
        car->brakeTorque = Upgrade(levels[i]).brakeTorque;
        Steps(25);
        ASSERT_GT(StepsTo(car, 40.0f), 0);
        const Vector3 from = car->transform()->position();
        car->externalInput = DriveInput{0, 1, 0, 0};
        int n = 0;
        // The loop ends at 1 km/h rather than at rest because a brake pedal held on a stopped
        // truck drives it backwards. The step count bounds the loop if the brakes never get it
        // that slow.
        while (car->speed > 1.0f && n++ < kMaxSteps)
            Steps(1);
        distance[i] = Distance(from, car->transform()->position());
        car->externalInput = DriveInput{0, 0, 0, 1};
    }
    // A minimum for the weakest brakes keeps the ratios below from comparing distances close to
    // zero.
    EXPECT_GT(distance[0], 5.0f);
    EXPECT_LT(distance[1], distance[0] * 0.8f);
    EXPECT_LT(distance[2], distance[1] * 0.8f);
}

TEST_F(CarControllerTest, WheelRpmIsPositiveForwardAndNegativeInReverse) {
    CarController* car = Truck();
    car->engineTorque = Upgrade(5).engineTorque;
    Steps(25);
    car->externalInput = DriveInput{1, 0, 0, 0};
    Steps(100);
    ASSERT_GT(car->speed, 10.0f);
    for (WheelCollider* w : car->Wheels())
        EXPECT_GT(w->rpm(), 10.0f) << w->name();

    // The brake pedal stops the truck, then drives it backwards.
    car->externalInput = DriveInput{0, 1, 0, 0};
    // These 8 s must cover both the stop and the run up in reverse; speed is signed, so reversing
    // reads as negative.
    Steps(400);
    ASSERT_LT(car->speed, -5.0f);
    for (WheelCollider* w : car->Wheels())
        EXPECT_LT(w->rpm(), -10.0f) << w->name();
    EXPECT_GE(car->speed, -car->maxReverseSpeed - 1.0f);
}

struct HoldCase {
    const char* name;
    bool canControl;
    DriveInput input;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

// Derives from VehicleFixture directly, so the test body has to lay the ground itself.
class SlopeHoldTest : public VehicleFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(SlopeHoldTest, BrakedTruckStaysPutOnTenDegreeSlope) {
    Ground();
    GameObject* ramp = Ramp(10.0f, {0, 0, -30});
    const Quaternion q = ramp->transform()->rotation();
    // Facing downhill is the harder case for the rear-wheel handbrake (less load on it).
    const Quaternion facing = q * Quaternion::AngleAxis(180.0f, Vector3::up());
    const Vector3 mid = ramp->transform()->position() + q * Vector3(0, 0.5f, 0);
    // The offsets are turned by the ramp's rotation, so the truck starts 0.75 m out along the
    // slope's normal and flush with it, the same clearance as on level ground.
    CarController* car = Truck(mid + q * Vector3(0, 0.75f, 0), facing);
    car->canControl = GetParam().canControl;
    car->externalInput = GetParam().input;
    Steps(50);
    // The reference is taken after 1 s, so sinking onto the springs does not count as sliding.
    // Over the next 4 s the truck may move less than 5 cm.
    const Vector3 settled = car->transform()->position();
    Steps(200);
    EXPECT_LT(Vector3::Distance(settled, car->transform()->position()), 0.05f);
    EXPECT_NEAR(car->speed, 0.0f, 0.2f);
}

// The second case holds full throttle without control: the truck must ignore the pedal and also be
// kept from rolling, though no brake is requested.
INSTANTIATE_TEST_SUITE_P(Brakes, SlopeHoldTest,
                         ::testing::Values(HoldCase{"Handbrake", true, DriveInput{0, 0, 0, 1}},
                                           HoldCase{"NotControlled", false,
                                                    DriveInput{1, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, WithoutEngineOrControlThrottleDoesNotMoveTheTruck) {
    CarController* off = Truck({0, 0.75f, 0});
    CarController* parked = Truck({20, 0.75f, 0});
    off->KillEngine();
    parked->canControl = false;
    off->externalInput = parked->externalInput = DriveInput{1, 0, 0, 0};
    Steps(100);
    EXPECT_LT(std::fabs(off->speed), 0.5f);
    EXPECT_LT(std::fabs(parked->speed), 0.5f);
    EXPECT_EQ(parked->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(off->engineRpm, 0.0f);

    // The throttle is still held from above, so restarting the engine is enough to make the truck
    // pull away.
    off->KillOrStartEngine();
    EXPECT_TRUE(off->engineRunning);
    Steps(50);
    EXPECT_GT(off->speed, 2.0f);
    EXPECT_GT(off->engineRpm, off->minEngineRpm);
    off->KillOrStartEngine();
    EXPECT_FALSE(off->engineRunning);
}

TEST_F(CarControllerTest, SuspensionSettersChangeTheirAxleAtOnce) {
    CarController* car = Truck();
    // The extra wheel shows that the rear setter also covers the wheels beyond the main rear pair.
    car->extraRearWheels.push_back(
        AddWheel(car->gameObject(), "RR2", {1.1f, 0, -3.0f}, 0.5f, 0.3f, 35000, 4500));
    car->SetFrontSuspensionsDistances(0.12f);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->suspensionDistance, 0.12f);
    EXPECT_FLOAT_EQ(car->frontRightWheel->suspensionDistance, 0.12f);
    EXPECT_FLOAT_EQ(car->rearLeftWheel->suspensionDistance, 0.3f);
    car->SetRearSuspensionsDistances(0.2f);
    EXPECT_FLOAT_EQ(car->rearLeftWheel->suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(car->rearRightWheel->suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(car->extraRearWheels[0]->suspensionDistance, 0.2f);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->suspensionDistance, 0.12f);
}

TEST_F(CarControllerTest, CamberSettersLeanTheirAxleInwardsAtOnce) {
    CarController* car = Truck();
    Steps(25);
    const Quaternion rearBefore = car->rearRightWheelModel->rotation();
    car->SetFrontCambers(6.0f);
    // No step in between: the models are re-posed by the setter.
    const Vector3 centre = car->transform()->position();
    for (Transform* m : {car->frontLeftWheelModel.get(), car->frontRightWheelModel.get()}) {
        const Vector3 inwards = (centre - m->position());
        // The truck faces +z, so world x runs across it, and the normalized vector is +1 or -1
        // toward the centre on either side. Its dot product with the model's up is the sine of the
        // lean: 6 degrees gives about 0.105, positive when the top tilts inwards.
        const float lean = Vector3::Dot(m->up(), Vector3(inwards.x, 0, 0).normalized());
        EXPECT_NEAR(lean, std::sin(6.0f * Mathf::Deg2Rad), 0.01f) << m->gameObject()->name;
    }
    // No step has run since the reading, so a difference here could only come from the front
    // setter.
    EXPECT_EQ(car->rearRightWheelModel->rotation(), rearBefore);
    EXPECT_FLOAT_EQ(car->frontCamber(), 6.0f);

    // A negative camber tilts the tops outwards: the sine of -3 degrees is about -0.052.
    car->SetRearCambers(-3.0f);
    const Vector3 inwards = centre - car->rearLeftWheelModel->position();
    EXPECT_NEAR(Vector3::Dot(car->rearLeftWheelModel->up(), Vector3(inwards.x, 0, 0).normalized()),
                std::sin(-3.0f * Mathf::Deg2Rad), 0.01f);
}

TEST_F(CarControllerTest, WheelModelsFollowTheWheels) {
    CarController* car = Truck();
    // Throttle and half steer make the wheels roll and turn, so a model left in its starting pose
    // would fail. One steered and one unsteered wheel are compared.
    car->externalInput = DriveInput{1, 0, 0.5f, 0};
    Steps(60);
    for (auto [wheel, model] :
         {std::pair{car->frontLeftWheel.get(), car->frontLeftWheelModel.get()},
          std::pair{car->rearRightWheel.get(), car->rearRightWheelModel.get()}}) {
        Vector3 p;
        Quaternion q;
        wheel->GetWorldPose(p, q);
        EXPECT_LT(Vector3::Distance(p, model->position()), 1e-4f);
        EXPECT_EQ(q, model->rotation());
    }
}

// Which input a controlled truck reads.
class InputSourceTest : public CarControllerTest {
protected:
    void SetUp() override {
        CarControllerTest::SetUp();
        InputState::Get().Reset();
        car = Truck();
        // A set externalInput overrides the player's controls, so it is emptied to make the truck
        // read them.
        car->externalInput.reset();
        GameObject* ui = Create("Controls");
        buttons = ui->AddComponent<MobileButtons>();
        GameObject* gas = Create("Gas", ui);
        gasButton = gas->AddComponent<UiHoldButton>();
        buttons->gasButton = gas;
        GameObject* left = Create("Left", ui);
        leftButton = left->AddComponent<UiHoldButton>();
        buttons->leftButton = left;
    }
    // InputState is shared by the whole process; keys left down here would reach the next test.
    void TearDown() override { InputState::Get().Reset(); }

    void Frame() {
        // Input advances by the same 0.02 s as the physics step and goes first, so the truck reads
        // this frame's values.
        InputState::Get().NextFrame(0.02f);
        Steps(1);
    }

    CarController* car = nullptr;
    MobileButtons* buttons = nullptr;
    UiHoldButton* gasButton = nullptr;
    UiHoldButton* leftButton = nullptr;
};

TEST_F(InputSourceTest, KeyboardTypeReadsTheKeyboardAxes) {
    VehicleSettings::Get().controllerType = ControllerType::Keyboard;
    // The on-screen gas stays pressed throughout. The zero throttle after W is released shows that
    // keyboard mode ignores it.
    gasButton->PointerDown();
    InputState::Get().KeyDown(KeyCode::W);
    InputState::Get().KeyDown(KeyCode::Space);
    // The keyboard axes ramp, so 0.6 s is allowed for them to reach full deflection.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
    InputState::Get().KeyUp(KeyCode::W);
    InputState::Get().KeyDown(KeyCode::S);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
}

TEST_F(InputSourceTest, MobileTypeReadsTheOnScreenControls) {
    VehicleSettings::Get().controllerType = ControllerType::Mobile;
    VehicleSettings::Get().mobileController = MobileController::TouchScreen;
    // The held S key must have no effect here, which the zero brake below confirms.
    InputState::Get().KeyDown(KeyCode::S);
    gasButton->PointerDown();
    leftButton->PointerDown();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
}

TEST_F(InputSourceTest, ExternalInputOverridesThePlayer) {
    VehicleSettings::Get().mobileController = MobileController::TouchScreen;
    gasButton->PointerDown();
    car->externalInput = DriveInput{0, 0.5f, 0.25f, 0};
    Frame();
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.5f);
    EXPECT_FLOAT_EQ(car->steerInput, 0.25f);
    // The gas button is still down, so control returns to the player without a new press.
    car->externalInput.reset();
    Frame();
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
}

}  // namespace
}  // namespace kestrel::testing
