// A CarController truck on two rear axles (a tandem, as on the game's dump trucks): at full
// lock the axles cannot all roll true, and the truck must scrub round the turn instead of
// being held back; parked with the handbrake on a steep slope it must hold.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

class TandemTest : public VehicleFixture {
protected:
    /// The fixture truck, with a second rear axle `secondRearAxleZ` along the body (0: none),
    /// on off-road tyres as soft sideways as the game's trucks' (peak at a slip of 0.5).
    CarController* TandemTruck(Vector3 at, float secondRearAxleZ) {
        CarController* car = Truck(at);
        if (secondRearAxleZ != 0.0f) {
            for (float x : {-1.1f, 1.1f}) {
                car->extraRearWheels.push_back(AddWheel(
                    car->gameObject(), "Extra", {x, 0, secondRearAxleZ}, 0.5f, 0.3f, 70000, 7000));
            }
        }
        for (WheelCollider* w : car->Wheels())
            w->sidewaysFriction = WheelFrictionCurve{0.5f, 1.0f, 0.9f, 0.75f, 1.2f};
        return car;
    }
};

struct TurnCase {
    const char* name;
    float secondRearAxleZ;  // 0: none
    float steer;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TandemTurnTest : public TandemTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TandemTurnTest, FullLockAtLightThrottleKeepsMostOfTheStraightSpeed) {
    const TurnCase& c = GetParam();
    Ground({2000, 1, 2000});
    CarController* turning = TandemTruck({0, 0.75f, 0}, c.secondRearAxleZ);
    CarController* straight = TandemTruck({60, 0.75f, 0}, c.secondRearAxleZ);
    Steps(25);
    turning->externalInput = DriveInput{0.3f, 0, c.steer, 0};
    straight->externalInput = DriveInput{0.3f, 0, 0, 0};
    Steps(400);  // 8 s from rest
    ASSERT_GT(straight->speed, 8.0f);
    EXPECT_GT(turning->speed, 0.6f * straight->speed);
    // It did turn, the way it was steered.
    EXPECT_GT(turning->transform()->forward().x * c.steer, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Axles, TandemTurnTest,
                         ::testing::Values(TurnCase{"TwoAxlesRight", 0.0f, 1.0f},
                                           TurnCase{"TandemRight", -3.4f, 1.0f},
                                           TurnCase{"TandemLeft", -3.4f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TandemTest, DrivesStraightWithoutDrifting) {
    Ground({2000, 1, 2000});
    CarController* car = TandemTruck({0, 0.75f, 0}, -3.4f);
    Steps(25);
    car->externalInput = DriveInput{1, 0, 0, 0};
    Steps(500);
    ASSERT_GT(car->speed, 30.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f);
    EXPECT_NEAR(car->transform()->forward().x, 0.0f, 0.002f);
}

struct ParkCase {
    const char* name;
    float yaw;  // about the slope's normal; 0 faces uphill, 90 across
};

void PrintTo(const ParkCase& c, std::ostream* os) {
    *os << c.name;
}

class TandemParkTest : public TandemTest, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(TandemParkTest, HandbrakeHoldsOnFifteenDegrees) {
    Ground();
    GameObject* ramp = Ramp(15.0f, {0, 0, -30});
    const Quaternion q = ramp->transform()->rotation();
    const Quaternion facing = q * Quaternion::AngleAxis(GetParam().yaw, Vector3::up());
    const Vector3 mid = ramp->transform()->position() + q * Vector3(0, 0.5f, 0);
    CarController* car = TandemTruck(mid + q * Vector3(0, 0.75f, 0), -3.4f);
    car->transform()->SetRotation(facing);
    car->externalInput = DriveInput{0, 0, 0, 1};
    Steps(50);
    const Vector3 settled = car->transform()->position();
    Steps(250);  // 5 s
    const Vector3 moved = Quaternion::Inverse(facing) * (car->transform()->position() - settled);
    EXPECT_LT(std::fabs(moved.x), 0.005f) << "sideways";
    EXPECT_LT(moved.magnitude(), 0.01f);
    EXPECT_NEAR(car->speed, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Facings, TandemParkTest,
                         ::testing::Values(ParkCase{"AcrossLeft", -90.0f},
                                           ParkCase{"Downhill", 180.0f}, ParkCase{"Uphill", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
