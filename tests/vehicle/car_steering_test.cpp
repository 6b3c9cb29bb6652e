// Steering of CarController: the front wheels' Ackermann angles, the circle at full lock, and a
// truck on a curved course of waypoints driven through its external input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

// The fixture truck: front axle 2 m ahead of the origin, rear axle 2 m behind, wheels 1.1 m to
// either side.
constexpr float kFrontZ = 2.0f;
constexpr float kRearZ = -2.0f;
constexpr float kHalfTrack = 1.1f;

class CarSteeringTest : public VehicleFixture {
protected:
    void SetUp() override { Ground({3000, 1, 3000}); }

    /// A second rear axle `z` metres along the body (a tandem, as on the game's trucks).
    static void AddRearAxle(CarController* car, float z) {
        for (float x : {-kHalfTrack, kHalfTrack}) {
            car->extraRearWheels.push_back(
                AddWheel(car->gameObject(), "Extra", {x, 0, z}, 0.5f, 0.3f, 70000, 7000));
        }
    }

    /// Where the rolling line of a front wheel (through the wheel, square to its heading)
    /// crosses the line z = `rearZ` of the body: its x.
    static float CrossingX(float wheelX, float steerDegrees, float rearZ) {
        return wheelX + (kFrontZ - rearZ) / std::tan(steerDegrees * Mathf::Deg2Rad);
    }

    /// The rear axle's middle in the world.
    static Vector3 RearMiddle(const CarController* car) {
        return car->transform()->TransformPoint({0, 0, kRearZ});
    }
    /// Angle in the ground plane between the truck's heading and the way its rear axle's
    /// middle moves (degrees): near 0 while the rear wheels roll without sliding sideways.
    static float SideSlipDegrees(const CarController* car) {
        const Transform* t = car->transform();
        Vector3 v = car->body()->GetPointVelocity(RearMiddle(car));
        v.y = 0.0f;
        if (v.magnitude() < 0.5f)
            return 0.0f;
        Vector3 f = t->forward();
        f.y = 0.0f;
        const float c = Vector3::Dot(f.normalized(), v.normalized());
        return std::acos(Mathf::Clamp(c, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

// ---- The front wheels' angles.

struct GeometryCase {
    const char* name;
    float steer;
    float extraRearAxleZ;  // 0: none
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class AckermannGeometryTest : public CarSteeringTest,
                              public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(AckermannGeometryTest, BothFrontWheelsRollAboutOnePointOnTheRearAxleLine) {
    const GeometryCase& c = GetParam();
    CarController* car = Truck();
    car->highSpeedSteerAngle = car->steerAngle;  // the lock does not depend on any creeping
    // The rear axle line lies midway along all rear axles.
    float rearZ = kRearZ;
    if (c.extraRearAxleZ != 0.0f) {
        AddRearAxle(car, c.extraRearAxleZ);
        rearZ = 0.5f * (kRearZ + c.extraRearAxleZ);
    }
    Steps(25);
    car->externalInput = DriveInput{0, 0, c.steer, 0};
    Steps(1);

    const float lock = car->steerAngle * c.steer;
    const float left = car->frontLeftWheel->steerAngle;
    const float right = car->frontRightWheel->steerAngle;
    // The turning centre: wheelbase / tan(lock) to the side of the truck's centre line.
    const float centre = (kFrontZ - rearZ) / std::tan(lock * Mathf::Deg2Rad);
    EXPECT_NEAR(CrossingX(-kHalfTrack, left, rearZ), centre, 0.01f);
    EXPECT_NEAR(CrossingX(kHalfTrack, right, rearZ), centre, 0.01f);
    // The inner wheel turns more than the axle's lock, the outer one less; both the same way.
    const float inner = std::fabs(c.steer > 0.0f ? right : left);
    const float outer = std::fabs(c.steer > 0.0f ? left : right);
    EXPECT_GT(inner, std::fabs(lock) + 1.0f);
    EXPECT_LT(outer, std::fabs(lock) - 1.0f);
    EXPECT_GT(left * c.steer, 0.0f);
    EXPECT_GT(right * c.steer, 0.0f);
    for (WheelCollider* w : car->Wheels()) {
        if (w != car->frontLeftWheel.get() && w != car->frontRightWheel.get()) {
            EXPECT_FLOAT_EQ(w->steerAngle, 0.0f) << w->name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steer, AckermannGeometryTest,
                         ::testing::Values(GeometryCase{"FullRight", 1.0f, 0.0f},
                                           GeometryCase{"FullLeft", -1.0f, 0.0f},
                                           GeometryCase{"HalfRight", 0.5f, 0.0f},
                                           GeometryCase{"FullLeftTandem", -1.0f, -3.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarSteeringTest, StraightAheadBothWheelsPointForward) {
    CarController* car = Truck();
    Steps(25);
    car->externalInput = DriveInput{0, 0, 0, 0};
    Steps(1);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->steerAngle, 0.0f);
    EXPECT_FLOAT_EQ(car->frontRightWheel->steerAngle, 0.0f);
}

TEST_F(CarSteeringTest, LessLockAtSpeed) {
    CarController* car = Truck();
    Steps(25);
    car->externalInput = DriveInput{0, 0, 1, 0};
    Steps(1);
    const float inner = car->frontRightWheel->steerAngle;
    const float outer = car->frontLeftWheel->steerAngle;
    car->externalInput = DriveInput{1, 0, 0, 0};
    for (int i = 0; i < 1500 && car->speed < 40.0f; ++i)
        Steps(1);
    ASSERT_GE(car->speed, 40.0f);
    car->externalInput = DriveInput{1, 0, 1, 0};
    Steps(1);
    EXPECT_LT(car->frontRightWheel->steerAngle, inner);
    EXPECT_LT(car->frontLeftWheel->steerAngle, outer);
    EXPECT_GT(car->frontLeftWheel->steerAngle, 0.0f);
    EXPECT_GT(car->frontRightWheel->steerAngle, car->frontLeftWheel->steerAngle);
}

// ---- Full lock at low throttle: the circle the geometry gives, and no scrub.

struct CircleCase {
    const char* name;
    float lock;
    float steer;
};

void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.name;
}

class FullLockCircleTest : public CarSteeringTest,
                           public ::testing::WithParamInterface<CircleCase> {};

TEST_P(FullLockCircleTest, DrivesTheGeometrysCircleAndHoldsItsSpeedThere) {
    const CircleCase& c = GetParam();
    // A light throttle against a low top speed: straight on, the truck settles just under it.
    // Slow, so the tyres need little sideways force and slip (which widens the circle) stays
    // well inside the tolerance.
    constexpr DriveInput kLight{0.3f, 0, 0, 0};
    CarController* circling = Truck();
    CarController* straight = Truck({40, 0.75f, 0});
    for (CarController* car : {circling, straight}) {
        car->maxspeed = 6.0f;
        // The same lock at any speed, so the circle does not widen as the truck speeds up.
        car->steerAngle = car->highSpeedSteerAngle = c.lock;
    }
    Steps(25);
    circling->externalInput = DriveInput{kLight.throttle, 0, c.steer, 0};
    straight->externalInput = kLight;
    Steps(500);  // up to speed, and into the circle

    // One lap of the rear axle's middle: its extent across both axes gives the diameter.
    Vector3 lo = RearMiddle(circling), hi = lo;
    float turned = 0.0f;
    float speedSum = 0.0f;
    float lastYaw = circling->transform()->eulerAngles().y;
    int steps = 0;
    while (turned < 360.0f && steps++ < 2500) {
        Steps(1);
        const Vector3 p = RearMiddle(circling);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        speedSum += circling->speed;
        const float yaw = circling->transform()->eulerAngles().y;
        turned += std::fabs(Mathf::DeltaAngle(lastYaw, yaw));
        lastYaw = yaw;
    }
    ASSERT_GE(turned, 360.0f) << "no full lap in " << steps << " steps, at " << circling->speed
                              << " km/h";
    const float expected = (kFrontZ - kRearZ) / std::tan(c.lock * Mathf::Deg2Rad);
    EXPECT_NEAR(0.5f * (hi.x - lo.x), expected, 0.02f * expected);
    EXPECT_NEAR(0.5f * (hi.z - lo.z), expected, 0.02f * expected);
    // No tyre is dragged sideways: in the circle the truck holds the speed it has straight on.
    // (The lap's air drag and yaw damping cost a few tenths of a km/h against the limiter.)
    EXPECT_GT(straight->speed, circling->maxspeed - 3.0f);
    EXPECT_GT(speedSum / static_cast<float>(steps), straight->speed - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Locks, FullLockCircleTest,
                         ::testing::Values(CircleCase{"Right35", 35.0f, 1.0f},
                                           CircleCase{"Left35", 35.0f, -1.0f},
                                           CircleCase{"Right20", 20.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A curved course of waypoints, driven the way the headless autopilot drives.

/// Waypoints every 6 m: 24 m straight on, a left quarter circle of radius `r`, a right half
/// circle, a left quarter circle and 18 m straight on, starting at the origin facing +z.
std::vector<Vector3> SBendCourse(float r) {
    std::vector<Vector3> points;
    Vector3 at = Vector3::zero();
    float heading = 0.0f;  // radians, 0 along +z, positive to the right (+x)
    auto dir = [&](float h) { return Vector3(std::sin(h), 0, std::cos(h)); };
    auto straight = [&](float length) {
        for (float s = 6.0f; s <= length + 1e-3f; s += 6.0f)
            points.push_back(at + dir(heading) * s);
        at = at + dir(heading) * length;
    };
    auto arc = [&](float degrees) {  // positive: to the right
        const float side = degrees > 0.0f ? 1.0f : -1.0f;
        const Vector3 centre = at + dir(heading + side * Mathf::PI * 0.5f) * r;
        const float total = std::fabs(degrees) * Mathf::Deg2Rad;
        const float step = 6.0f / r;
        for (float a = step; a <= total + 1e-3f; a += step)
            points.push_back(centre - dir(heading + side * (a + Mathf::PI * 0.5f)) * r);
        heading += side * total;
        at = centre - dir(heading + side * Mathf::PI * 0.5f) * r;
    };
    straight(24.0f);
    arc(-90.0f);
    arc(180.0f);
    arc(-90.0f);
    straight(18.0f);
    return points;
}

/// Distance in the ground plane from `p` to the course (from the start through the points).
float OffCourse(const std::vector<Vector3>& course, Vector3 p) {
    p.y = 0.0f;
    float best = 1e9f;
    Vector3 a = Vector3::zero();
    for (const Vector3& b : course) {
        const Vector3 ab = b - a;
        const float u = Mathf::Clamp01(Vector3::Dot(p - a, ab) / ab.sqrMagnitude());
        best = std::min(best, Vector3::Distance(a + ab * u, p));
        a = b;
    }
    return best;
}

struct CourseCase {
    const char* name;
    float kmh;
    float radius;
    bool tandem;
};

void PrintTo(const CourseCase& c, std::ostream* os) {
    *os << c.name;
}

class WaypointCourseTest : public CarSteeringTest,
                           public ::testing::WithParamInterface<CourseCase> {};

TEST_P(WaypointCourseTest, TruckFollowsTheCourseWithoutSpinningOrRolling) {
    const CourseCase& c = GetParam();
    CarController* car = Truck();
    car->engineTorque = Upgrade(5).engineTorque;
    if (c.tandem)
        AddRearAxle(car, -3.4f);
    const std::vector<Vector3> course = SBendCourse(c.radius);
    Steps(25);

    // Aim at the next waypoint, steering by its bearing; throttle and brake toward the speed.
    std::size_t next = 0;
    int steps = 0;
    float worstSlip = 0.0f, worstOff = 0.0f, lowest = 1e9f, highest = 0.0f, leastUp = 1.0f;
    // Twice the time the course takes at the speed.
    float length = 0.0f;
    for (std::size_t i = 1; i < course.size(); ++i)
        length += Vector3::Distance(course[i - 1], course[i]);
    const int limit = static_cast<int>(2.0f * length / (c.kmh / 3.6f) / 0.02f);
    while (next < course.size() && steps < limit) {
        Transform* t = car->transform();
        Vector3 local = t->InverseTransformPoint(course[next]);
        local.y = 0.0f;
        if (local.magnitude() < 4.0f) {
            ++next;
            continue;
        }
        const float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        DriveInput in;
        in.steer = Mathf::Clamp(bearing / 30.0f, -1.0f, 1.0f);
        if (car->speed < c.kmh)
            in.throttle = Mathf::Clamp((c.kmh - car->speed) / 4.0f, 0.3f, 1.0f);
        else if (car->speed > c.kmh + 2.0f)
            in.brake = Mathf::Clamp((car->speed - c.kmh) / 5.0f, 0.2f, 1.0f);
        car->externalInput = in;
        Steps(1);
        ++steps;
        worstSlip = std::max(worstSlip, SideSlipDegrees(car));
        worstOff = std::max(worstOff, OffCourse(course, t->position()));
        leastUp = std::min(leastUp, t->up().y);
        if (next > 4) {  // up to speed on the straight
            lowest = std::min(lowest, car->speed);
            highest = std::max(highest, car->speed);
        }
    }
    ASSERT_EQ(next, course.size())
        << "at waypoint " << next << " of " << course.size() << " after " << steps << " steps";
    EXPECT_LT(worstOff, 1.5f);
    EXPECT_LT(worstSlip, 8.0f) << "the rear slid sideways";
    EXPECT_GT(leastUp, 0.97f) << "leaned over";
    EXPECT_GT(lowest, c.kmh - 5.0f);
    EXPECT_LT(highest, c.kmh + 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WaypointCourseTest,
                         ::testing::Values(CourseCase{"Tight10", 10.0f, 12.0f, false},
                                           CourseCase{"Tight20", 20.0f, 12.0f, false},
                                           CourseCase{"Wide30", 30.0f, 20.0f, false},
                                           CourseCase{"TandemTight20", 20.0f, 12.0f, true},
                                           CourseCase{"TandemWide30", 30.0f, 20.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
