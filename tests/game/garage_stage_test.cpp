// The garage stage: the camera rig turned by the two camera buttons, the orbit under a drag
// with its height kept in range, the plate view, and the wheel models that follow their
// physics wheels.

#include <cmath>

#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/garage/CameraRotScript.h"
#include "game/garage/CarChange.h"
#include "game/garage/NumberPlateCus.h"
#include "game/garage/TruckSelWheelCollider.h"
#include "game/support/game_fixture.h"
#include "scenes/builders/truck.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"

namespace kestrel::testing {
namespace {

// The input state is one shared object, so it is reset before and after each test; otherwise a
// pointer position left by one test would feed the next.
class StageTest : public GameWorldFixture {
protected:
    StageTest() { InputState::Get().Reset(); }
    ~StageTest() override { InputState::Get().Reset(); }
    // Input advances before the world, so scripts see a pending Drag in the same frame. At the
    // default 0.02 s, Frames(600) covers 12 seconds.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            InputState::Get().NextFrame(dt);
            world.Frame(dt);
        }
    }
    /// Moves the pointer by `by` before the next frame.
    static void Drag(Vector2 by) {
        const Vector3 at = InputState::Get().mousePosition();
        InputState::Get().MouseMove(Vector2(at.x, at.y) + by);
    }
    static float Yaw(Transform* t) {
        // Angles above 180 fold to negative ones, so a left turn reported as 320 reads as -40.
        const float y = t->localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(StageTest, TheTrucksStandWithoutControlAndTheButtonsTurnTheRig) {
    scenes::TruckRig a = scenes::BuildTruckRig(world, 0, "A", {0, 0, 0}, 0.0f);
    scenes::TruckRig b = scenes::BuildTruckRig(world, 1, "B", {10, 0, 0}, 0.0f);
    GameObject* rig = Make(world, "CameraRig");
    auto* change = rig->AddComponent<CarChange>();
    Frames(1);
    EXPECT_FALSE(a.car->canControl);
    EXPECT_FALSE(b.car->canControl);
    EXPECT_TRUE(a.car->engineRunning);  // the first one's engine is started
    EXPECT_FALSE(b.car->engineRunning);
    change->CamRightDown();
    change->CamLeftDown();
    Frames(600);
    EXPECT_NEAR(Yaw(rig->transform()), 90.0f, 1.0f);  // right wins
    // Left is still held, so the rig swings to -40 instead of going back to 0.
    change->CamRightUp();
    Frames(600);
    EXPECT_NEAR(Yaw(rig->transform()), -40.0f, 1.0f);
    change->CamLeftUp();
    Frames(600);
    EXPECT_NEAR(Yaw(rig->transform()), 0.0f, 1.0f);
}

TEST_F(StageTest, DraggingOrbitsWithinTheHeightRangeAndThePlateViewHoldsThePose) {
    GameObject* target = Make(world, "Truck");
    GameObject* pivot = Make(world, "CarCamObj", target);
    GameObject* cam = Make(world, "GarageCamera");
    auto* chase = cam->AddComponent<ChaseCamera>();
    chase->target = pivot->transform();
    // With the chase camera disabled, its own update does not compete for the camera pose; its
    // height field still carries the result checked below.
    chase->SetEnabled(false);
    auto* plate = Make(world, "PlateShop")->AddComponent<NumberPlateCus>();
    GameObject* pose = Make(world, "PlatePose");
    pose->transform()->SetLocalPosition({1, 2, 3});
    auto* orbit = cam->AddComponent<CameraRotScript>();
    orbit->CarCamObj = pivot;
    orbit->SmoothFollowCamera = chase;
    orbit->NumberPlateCusScript = plate;
    orbit->NumberPlateViewCamPos = pose;
    orbit->GarageClick();
    Frames(1);
    orbit->Click1();
    // Each pass moves the pointer before its frame. Downward drags raise the height until it stops
    // at exactly 2; the upward ones further down bring it to 0.
    for (int i = 0; i < 200; ++i) {
        Drag(Vector2(30, -40));
        Frames(1);
    }
    EXPECT_GT(std::fabs(Yaw(pivot->transform())), 5.0f);
    EXPECT_FLOAT_EQ(chase->height, 2.0f);
    for (int i = 0; i < 200; ++i) {
        Drag(Vector2(0, 60));
        Frames(1);
    }
    EXPECT_FLOAT_EQ(chase->height, 0.0f);
    orbit->click2();
    const float yawBefore = Yaw(pivot->transform());
    plate->NumberP_View();
    // The press is renewed after click2, so an unchanged yaw must come from the plate view and not
    // from the release.
    orbit->Click1();
    Drag(Vector2(80, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(Yaw(pivot->transform()), yawBefore);  // frozen in plate view
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(StageTest, AWheelModelSitsOnTheGroundOrHangsAtFullTravel) {
    GameObject* car = Make(world, "Car");
    car->transform()->SetPosition({0, 1.0f, 0});
    // A kinematic body stays where the test puts it instead of falling, which keeps the expected
    // heights exact.
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* w = Make(world, "Wheel", car);
    auto* wheel = w->AddComponent<WheelCollider>();
    wheel->radius = 0.4f;
    wheel->suspensionDistance = 0.3f;
    GameObject* model = Make(world, "WheelModel");
    model->AddComponent<TruckSelWheelCollider>()->mywheelCollider = wheel;
    Frames(2);
    // The wheel object sits at the car's origin, so 1.0 minus the travel of 0.3 gives 0.7.
    EXPECT_NEAR(model->transform()->position().y, 0.7f, 1e-3f);  // nothing below: hanging
    GameObject* ground = Make(world, "Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    // The ground's top face is at y = 0. From 0.6 full travel would reach 0.3, less than the 0.4
    // radius, so the ground holds the wheel centre at 0.4.
    car->transform()->SetPosition({0, 0.6f, 0});
    Frames(2);
    EXPECT_NEAR(model->transform()->position().y, 0.4f, 1e-2f);  // on the ground
}

}  // namespace
}  // namespace kestrel::testing
