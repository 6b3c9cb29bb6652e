// The vehicle camera: chase follow and the view cycle of the camera manager.

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/support/engine_fixture.h"
#include "vehicle/camera_manager.h"

namespace kestrel::testing {
namespace {

// Checks a chase camera and a camera manager that share one camera object, so both act on the same
// transform. The constructor builds a car facing +x with two view markers parented to it, but
// hands none of them to the camera components. A test assigns the targets and markers it needs,
// and Step() then lets the components act on them before the camera is examined.
class CameraTest : public EngineFixture {
protected:
    CameraTest() {
        car = Create("Car")->transform();
        car->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 90, 0));  // facing +x
        cockpit = Create("Cockpit", car->gameObject())->transform();
        cockpit->SetLocalPosition({0, 1.5f, 0.5f});
        wheel = Create("WheelView", car->gameObject())->transform();
        wheel->SetLocalPosition({1.5f, 0.4f, 1.0f});
        GameObject* cam = Create("MainCamera");
        chase = cam->AddComponent<ChaseCamera>();
        manager = cam->AddComponent<CameraManager>();
    }

    Transform* car = nullptr;
    Transform* cockpit = nullptr;
    Transform* wheel = nullptr;
    ChaseCamera* chase = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraTest, ChaseCameraSettlesBehindAndAboveTheTargetLookingAtIt) {
    chase->target = car;
    chase->distance = 6.0f;
    chase->height = 2.0f;
    Step(300);  // 6 s of smoothing from the origin
    const Transform* cam = chase->transform();
    // With the car at (10, 0, 20) facing +x, this gives (10 - 6, 0 + 2, 20) = (4, 2, 20).
    const Vector3 expected = car->position() - car->forward() * 6.0f + Vector3(0, 2, 0);
    EXPECT_LT(Vector3::Distance(cam->position(), expected), 0.05f);
    const Vector3 toLook = (car->position() + Vector3(0, chase->lookAtHeight, 0)) - cam->position();
    EXPECT_GT(Vector3::Dot(cam->forward(), toLook.normalized()), 0.9999f);
}

TEST_F(CameraTest, ChaseCameraSmoothsATurnOfTheTarget) {
    chase->target = car;
    chase->Snap();
    car->SetRotation(Quaternion::Euler(0, 180, 0));
    Step(1);
    // Snap() left the camera at the car's old yaw of 90 degrees. One step must start the turn
    // toward 180 but cover less than 10 of those 90 degrees.
    const float yaw = chase->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 90.5f);
    EXPECT_LT(yaw, 100.0f);
}

TEST_F(CameraTest, ChangeCameraCyclesTheViewsAndSkipsMissingMarkers) {
    manager->SetTarget(car);
    // The fixture's wheel marker exists but is not assigned, so the cycle must pass from Cockpit
    // straight to Chase. The fourth change shows that it wraps round.
    manager->cockpitView = cockpit;
    // No wheel view in this scene.
    const CameraView expected[] = {CameraView::Top, CameraView::Cockpit, CameraView::Chase,
                                   CameraView::Top};
    for (CameraView v : expected) {
        manager->ChangeCamera();
        EXPECT_EQ(manager->currentView(), v);
    }
}

TEST_F(CameraTest, EachViewPlacesTheCamera) {
    manager->SetTarget(car);
    manager->cockpitView = cockpit;
    manager->wheelView = wheel;
    Transform* cam = chase->transform();

    // Writing the counter directly selects a view without ChangeCamera(); the next step moves the
    // camera.
    manager->cameraCounter = 2;  // cockpit
    Step();
    EXPECT_FALSE(chase->enabled());
    EXPECT_LT(Vector3::Distance(cam->position(), cockpit->position()), 1e-4f);
    EXPECT_EQ(cam->rotation(), cockpit->rotation());

    manager->ChangeCamera();  // wheel
    Step();
    EXPECT_LT(Vector3::Distance(cam->position(), wheel->position()), 1e-4f);

    manager->cameraCounter = 1;  // top
    Step();
    EXPECT_NEAR(cam->position().y, car->position().y + manager->topHeight, 1e-3f);
    // Below -0.9 the view direction is within about 26 degrees of straight down.
    EXPECT_LT(cam->forward().y, -0.9f);

    manager->cameraCounter = 0;  // game code selecting the first view
    Step();
    EXPECT_TRUE(chase->enabled());
}

TEST_F(CameraTest, ANewManagerTargetReachesTheChaseCameraOnce) {
    Transform* other = Create("Other")->transform();
    manager->target = car;
    Step();
    EXPECT_EQ(chase->target.get(), car);
    // Game code moves the chase camera to another vehicle: the manager leaves it there.
    chase->target = other;
    Step();
    EXPECT_EQ(chase->target.get(), other);
    // The manager's own target has been car all along, so assigning car again would be no change.
    // Going through other, with a step for the manager to notice it, makes the return to car a new
    // target.
    manager->target = other;
    Step();
    manager->target = car;
    Step();
    EXPECT_EQ(chase->target.get(), car);
}

TEST_F(CameraTest, AChaseCameraDisabledByGameCodeIsLeftDisabledUntilTheViewChanges) {
    chase->SetEnabled(false);
    manager->SetTarget(car);
    Step(3);
    EXPECT_FALSE(chase->enabled());
    // The step on the top view lets the manager see a real change before the counter returns to 0.
    manager->ChangeCamera();
    Step();
    manager->cameraCounter = 0;
    Step();
    EXPECT_TRUE(chase->enabled());
}

TEST_F(CameraTest, ACounterOutOfRangeFallsBackToTheFirstView) {
    manager->SetTarget(car);
    // currentView() already reports the fallback before any step, while the stored counter is
    // corrected during the step.
    manager->cameraCounter = 17;
    EXPECT_EQ(manager->currentView(), CameraView::Chase);
    Step();
    EXPECT_EQ(manager->cameraCounter, 0);
    // With an empty mode list there is nothing to cycle through, and the view must still read as
    // Chase.
    manager->cameraMode.clear();
    manager->ChangeCamera();
    EXPECT_EQ(manager->currentView(), CameraView::Chase);
}

}  // namespace
}  // namespace kestrel::testing
