// The chase camera following a driven vehicle: in a long turn it stays close behind the
// heading, it follows the same path at any frame rate, and it pulls back at speed.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/support/engine_fixture.h"
#include "vehicle/chase_camera.h"

namespace kestrel::testing {
namespace {

class ChaseFollowTest : public EngineFixture {
protected:
    ChaseFollowTest() {
        car = Create("Car")->transform();
        chase = Create("MainCamera")->AddComponent<ChaseCamera>();
        chase->target = car;
        chase->distance = 10.0f;
        chase->height = 4.0f;
        chase->rotationDamping = 2.5f;
        chase->Snap();
    }
    /// Drives the car on a circle at `speed` m/s turning `rate` degrees per second for
    /// `seconds`, in frames of `dt`.
    void Drive(float speed, float rate, float seconds, float dt) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            yaw += rate * dt;
            const Quaternion q = Quaternion::Euler(0, yaw, 0);
            car->SetPositionAndRotation(car->position() + q * Vector3::forward() * (speed * dt), q);
            Step(1, dt);
        }
    }
    /// How far the camera's view turns away from the car's heading (degrees).
    float Lag() const {
        Vector3 behind = car->position() - chase->transform()->position();
        behind.y = 0.0f;
        Vector3 ahead = car->forward();
        ahead.y = 0.0f;
        return std::fabs(Vector3::SignedAngle(ahead, behind, Vector3::up()));
    }

    Transform* car = nullptr;
    ChaseCamera* chase = nullptr;
    float yaw = 0.0f;
};

TEST_F(ChaseFollowTest, InALongTurnTheCameraStaysCloseBehindTheHeading) {
    Drive(8.0f, 30.0f, 6.0f, 1.0f / 60.0f);
    EXPECT_LT(Lag(), 6.0f) << "the truck is seen from its side";
    EXPECT_GT(Lag(), 0.5f) << "the turn is not eased at all";
}

TEST_F(ChaseFollowTest, TheCameraFollowsTheSamePathAtAnyFrameRate) {
    Drive(8.0f, 25.0f, 4.0f, 1.0f / 30.0f);
    const Vector3 slow = chase->transform()->position();
    world.Clear();
    car = Create("Car")->transform();
    chase = Create("MainCamera")->AddComponent<ChaseCamera>();
    chase->target = car;
    chase->distance = 10.0f;
    chase->height = 4.0f;
    chase->rotationDamping = 2.5f;
    chase->Snap();
    yaw = 0.0f;
    Drive(8.0f, 25.0f, 4.0f, 1.0f / 120.0f);
    EXPECT_LT(Vector3::Distance(slow, chase->transform()->position()), 0.3f);
}

TEST_F(ChaseFollowTest, AtSpeedTheCameraDropsFurtherBack) {
    Drive(15.0f, 0.0f, 5.0f, 1.0f / 60.0f);
    Vector3 back = car->position() - chase->transform()->position();
    back.y = 0.0f;
    EXPECT_NEAR(back.magnitude(), chase->distance + 15.0f * chase->distancePerSpeed, 0.2f);
}

}  // namespace
}  // namespace kestrel::testing
