// The chase camera in a scene: obstacles between the vehicle and the camera pull it in, the
// vehicle's own rig never does, and the camera stays above the ground under it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vehicle/chase_camera.h"
#include "vehicle_fixture.h"

namespace kestrel::testing {
namespace {

// The truck stands at the origin facing +z; the camera rests 8 m behind and 3 m up, at
// (0, 3, -8), looking at (0, 1, 0).
class ChaseCameraSceneTest : public VehicleFixture {
protected:
    ChaseCameraSceneTest() {
        rig = Create("Rig");
        truck = Create("Body", rig);
        auto* rb = truck->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        truck->AddComponent<BoxCollider>()->size = {2.4f, 1.0f, 3.0f};
        // The tipper behind the cab stands across the line of sight.
        GameObject* tipper = Create("Tipper", truck);
        tipper->transform()->SetLocalPosition({0, 1.5f, -2.5f});
        tipper->AddComponent<BoxCollider>()->size = {2.4f, 3.0f, 2.0f};
        GameObject* drop = Create("DropCollider", truck);
        drop->transform()->SetLocalPosition({0, 1.0f, -5.0f});
        auto* dropBox = drop->AddComponent<BoxCollider>();
        dropBox->isTrigger = true;
        dropBox->size = {3, 3, 3};

        GameObject* cam = Create("MainCamera");
        chase = cam->AddComponent<ChaseCamera>();
        chase->target = truck->transform();
        chase->distance = 8.0f;
        chase->height = 3.0f;
        chase->lookAtHeight = 1.0f;
    }

    Vector3 LookAt() const { return {0, 1, 0}; }
    Vector3 Rest() const { return {0, 3, -8}; }
    Vector3 CameraAt() const { return chase->transform()->position(); }
    float Reach() const { return Vector3::Distance(CameraAt(), LookAt()); }

    /// A static wall across the line of sight, its front face (toward the truck) at z = -4.
    GameObject* Wall() {
        GameObject* w = Create("Wall");
        w->transform()->SetPosition({0, 3, -4.25f});
        w->AddComponent<BoxCollider>()->size = {10, 6, 0.5f};
        return w;
    }

    GameObject* rig = nullptr;
    GameObject* truck = nullptr;
    ChaseCamera* chase = nullptr;
};

// The wall's front face is at z = -4; the camera stops about obstructionMargin in front of it.
void ExpectJustInFrontOfTheWall(Vector3 cam, float margin) {
    EXPECT_GT(cam.z, -4.0f + 0.5f * margin) << "camera not in front of the wall";
    EXPECT_LT(cam.z, -4.0f + 2.0f * margin + 0.4f) << "camera pulled in further than needed";
}

TEST_F(ChaseCameraSceneTest, AWallInTheWayPullsTheCameraInFrontOfItAtOnce) {
    struct Case {
        const char* name;
        bool snap;
    };
    for (const Case& c : {Case{"snap", true}, Case{"following", false}}) {
        SCOPED_TRACE(c.name);
        chase->Snap();
        ASSERT_LT(Vector3::Distance(CameraAt(), Rest()), 1e-3f);
        GameObject* wall = Wall();
        if (c.snap)
            chase->Snap();
        else
            Step();  // a single frame: pulling in is not smoothed
        ExpectJustInFrontOfTheWall(CameraAt(), chase->obstructionMargin);
        // Still behind the truck, looking at it.
        EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);
        EXPECT_GT(CameraAt().y, LookAt().y);
        const Vector3 toLook = (LookAt() - CameraAt()).normalized();
        EXPECT_GT(Vector3::Dot(chase->transform()->forward(), toLook), 0.9999f);
        wall->SetActive(false);
        chase->Snap();
    }
}

TEST_F(ChaseCameraSceneTest, APostBesideTheLineOfSightWithinTheViewsCornersPullsTheCameraIn) {
    // Clear of the line from the look-at point to the camera, but where the side of the view
    // passes (0.4 m beside the camera, 0.375 m at z = -7.5).
    GameObject* post = Create("Post");
    post->transform()->SetPosition({0.375f, 3, -7.5f});
    post->AddComponent<BoxCollider>()->size = {0.15f, 6, 0.2f};
    QueryFilter pastTheRig;
    pastTheRig.ignoreObject = rig;
    RaycastHit hit;
    ASSERT_FALSE(Physics::Raycast(LookAt(), Rest() - LookAt(), hit,
                                  Vector3::Distance(LookAt(), Rest()), pastTheRig));
    chase->Snap();
    EXPECT_GT(CameraAt().z, -7.4f);
}

TEST_F(ChaseCameraSceneTest, AWallNearerThanTheMinimumDistanceLeavesTheCameraAtTheMinimum) {
    GameObject* w = Create("Wall");
    w->transform()->SetPosition({0, 3, -1.0f});
    w->AddComponent<BoxCollider>()->size = {10, 6, 0.2f};
    chase->minDistance = 2.0f;
    chase->Snap();
    EXPECT_NEAR(Reach(), 2.0f, 1e-3f);
}

TEST_F(ChaseCameraSceneTest, TheVehiclesOwnRigAndTriggersNeverPullTheCameraIn) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        {"the truck's own colliders only", [] {}},
        {"a trailer body under the rig root",
         [this] {
             GameObject* trailer = Create("Trailer", rig);
             trailer->transform()->SetPosition({0, 0, -5});
             trailer->AddComponent<Rigidbody>()->SetKinematic(true);
             GameObject* load = Create("Load", trailer);
             load->transform()->SetLocalPosition({0, 1.5f, 0});
             load->AddComponent<BoxCollider>()->size = {2.4f, 3.0f, 4.0f};
         }},
        {"a trigger volume in the way",
         [this] {
             GameObject* zone = Create("Zone");
             zone->transform()->SetPosition({0, 3, -4.25f});
             auto* box = zone->AddComponent<BoxCollider>();
             box->isTrigger = true;
             box->size = {10, 6, 0.5f};
         }},
    };
    ASSERT_TRUE(Physics::queriesHitTriggers());  // triggers are skipped by the camera itself
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        chase->Snap();
        EXPECT_LT(Vector3::Distance(CameraAt(), Rest()), 1e-3f);
        Step(10);
        EXPECT_LT(Vector3::Distance(CameraAt(), Rest()), 1e-3f);
    }
}

TEST_F(ChaseCameraSceneTest, ACameraOnAnotherLayerMaskIgnoresWallsOffIt) {
    GameObject* wall = Wall();
    wall->layer = 8;
    chase->obstructionLayers = Physics::DefaultRaycastLayers & ~(1 << 8);
    chase->Snap();
    EXPECT_LT(Vector3::Distance(CameraAt(), Rest()), 1e-3f);
}

TEST_F(ChaseCameraSceneTest, OnceTheWallIsGoneTheCameraEasesBackToItsRestingDistance) {
    GameObject* wall = Wall();
    chase->Snap();
    const float pulledIn = Reach();
    const float resting = Vector3::Distance(Rest(), LookAt());
    ASSERT_LT(pulledIn, resting - 3.0f);

    wall->SetActive(false);
    Step();
    const float afterOneFrame = Reach();
    EXPECT_GT(afterOneFrame, pulledIn);
    EXPECT_LT(afterOneFrame, pulledIn + 0.25f * (resting - pulledIn)) << "popped back out";
    float last = afterOneFrame;
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_GE(Reach(), last - 1e-4f) << "frame " << i;
        last = Reach();
    }
    EXPECT_LT(Vector3::Distance(CameraAt(), Rest()), 0.01f);
}

TEST_F(ChaseCameraSceneTest, TheCameraStaysAboveTheGroundUnderIt) {
    // A plateau behind the truck, its top at y = 3.5 (above the resting height), from z = -7
    // back to z = -20; the view from a camera raised onto it passes over its edge.
    constexpr float kTop = 3.5f;
    struct Case {
        const char* name;
        std::function<GameObject*()> build;
    };
    const std::vector<Case> cases = {
        {"box",
         [this] {
             GameObject* g = Create("Plateau");
             g->transform()->SetPosition({0, kTop * 0.5f, -13.5f});
             g->AddComponent<BoxCollider>()->size = {40, kTop, 13};
             return g;
         }},
        {"height field",
         [this] {
             GameObject* g = Create("Terrain");
             g->transform()->SetPosition({-20, 0, -20});
             g->AddComponent<TerrainCollider>()->SetHeights(2, {1, 1, 1, 1}, {40, kTop, 13});
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ground = c.build();
        const float lowest = kTop + chase->groundClearance - 1e-3f;

        chase->Snap();
        EXPECT_GE(CameraAt().y, lowest);
        EXPECT_NEAR(CameraAt().z, -8.0f, 1e-3f) << "raised, not pulled in";

        // Following from a place under the plateau: raised at once, every frame.
        chase->transform()->SetPosition({0, 0, -8});
        for (int i = 0; i < 100; ++i) {
            Step();
            ASSERT_GE(CameraAt().y, lowest) << "frame " << i;
        }
        // The truck drives off the plateau's edge side: the camera sinks back smoothly.
        ground->SetActive(false);
        Step();
        EXPECT_GT(CameraAt().y, Rest().y + 0.5f * (lowest - Rest().y)) << "dropped at once";
        Step(300);
        EXPECT_LT(Vector3::Distance(CameraAt(), Rest()), 0.01f);
    }
}

TEST_F(ChaseCameraSceneTest, APulledInCameraKeepsClearOfTheGroundUnderIt) {
    // A wall in the way and a low rise of ground at its foot, under the pulled-in place and
    // less than groundClearance below the line of sight there.
    Wall();
    GameObject* rise = Create("Rise");
    rise->transform()->SetPosition({0, 0.6f, -3.475f});
    rise->AddComponent<BoxCollider>()->size = {10, 1.2f, 0.95f};
    chase->Snap();
    EXPECT_GE(CameraAt().y, 1.2f + chase->groundClearance - 1e-3f);
    EXPECT_GT(CameraAt().z, -4.0f);
}

}  // namespace
}  // namespace kestrel::testing
