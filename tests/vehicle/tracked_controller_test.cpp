// Tracked machines: skid steering on the spot and climbing.

#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/vehicle_fixture.h"

namespace kestrel::testing {
namespace {

// Drives a tracked machine through simulated physics and checks its heading, position and speed
// against tolerances. Each test builds its ground, spawns the machine, lets it settle for 25
// steps, then sets externalInput, which stays in force over the following steps until it is
// replaced. Yaw reduces the forward vector to a compass-like angle, 0 toward +z and positive
// toward +x, so DeltaAngle between two samples gives a signed turn.
class TrackedTest : public VehicleFixture {
protected:
    static float Yaw(const Transform* t) {
        const Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
};

TEST_F(TrackedTest, TurnsOnTheSpotSlowly) {
    Ground();
    TrackedController* dozer = Tracked();
    dozer->maxTurnRate = 20.0f;
    // Half a second for the suspension to take the weight before the reference pose is sampled.
    Steps(25);
    const Vector3 start = dozer->transform()->position();
    const float yaw0 = Yaw(dozer->transform());
    dozer->externalInput = DriveInput{0, 0, 1, 0};
    Steps(200);  // 4 s
    const float turned = Mathf::DeltaAngle(yaw0, Yaw(dozer->transform()));
    EXPECT_GT(turned, 40.0f) << "turns right";
    // 20 deg/s over 4 s is 80 degrees, and the 15% margin allows 92, still below the 180 where
    // DeltaAngle would flip sign.
    EXPECT_LT(turned, 20.0f * 4.0f * 1.15f) << "no faster than maxTurnRate";
    const Vector3 end = dozer->transform()->position();
    // Height is zeroed so that suspension movement doesn't count as drift.
    EXPECT_LT(Vector3::Distance(Vector3(start.x, 0, start.z), Vector3(end.x, 0, end.z)), 0.5f);

    dozer->externalInput = DriveInput{0, 0, -1, 0};
    const float yaw1 = Yaw(dozer->transform());
    Steps(100);
    EXPECT_LT(Mathf::DeltaAngle(yaw1, Yaw(dozer->transform())), -10.0f) << "turns left";

    // Released: the tracks hold it.
    dozer->externalInput = DriveInput{};
    // The remaining spin gets one second to die out before yaw2 is taken.
    Steps(50);
    const float yaw2 = Yaw(dozer->transform());
    Steps(50);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw2, Yaw(dozer->transform())), 0.0f, 0.5f);
}

TEST_F(TrackedTest, ClimbsAFifteenDegreeRamp) {
    Ground();
    Ramp(15.0f, {0, 0, 8}, 40.0f);
    TrackedController* dozer = Tracked();
    Steps(25);
    dozer->externalInput = DriveInput{1, 0, 0, 0};
    float top = 0.0f;
    // Gives up after 12 s; the 40 m slab rises about 10.4 m, so 4 m is reached well before its
    // upper end.
    for (int i = 0; i < 600 && top < 4.0f; ++i) {
        Steps(1);
        top = std::max(top, dozer->transform()->position().y);
    }
    EXPECT_GE(top, 4.0f) << "stalled at z = " << dozer->transform()->position().z;
    // Stopped on the ramp it stays there.
    dozer->externalInput = DriveInput{};
    Steps(50);
    const Vector3 held = dozer->transform()->position();
    Steps(100);
    EXPECT_LT(Vector3::Distance(held, dozer->transform()->position()), 0.05f);
}

TEST_F(TrackedTest, DrivesStraightAtItsTopSpeed) {
    Ground();
    TrackedController* dozer = Tracked();
    dozer->maxspeed = 12.0f;
    Steps(25);
    const float yaw0 = Yaw(dozer->transform());
    dozer->externalInput = DriveInput{1, 0, 0, 0};
    Steps(400);
    EXPECT_NEAR(dozer->speed, 12.0f, 1.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw0, Yaw(dozer->transform())), 0.0f, 1.0f);
}

}  // namespace
}  // namespace kestrel::testing
