// Hitch joints: the two anchor points stay together, the turn stays inside the limits, and the
// joint lets go when either body leaves the world.

#include <cmath>

#include "engine/physics/hitch_joint.h"
#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

class PhysicsJoints : public PhysicsFixture {
protected:
    // A kinematic post and a 2 m bar hanging level from its front by a joint at its own front.
    void Build() {
        post = Box("Post", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
        post->SetKinematic(true);
        bar = Box("Bar", {0, 5, -1.25f}, {0.2f, 0.2f, 2.0f}, 10.0f);
        joint = bar->gameObject()->AddComponent<HitchJoint>();
        joint->connectedBody = post;
        joint->anchor = {0, 0, 1.0f};
        joint->connectedAnchor = {0, 0, -0.25f};
        joint->yawLimit = 40.0f;
        joint->pitchLimit = 20.0f;
        joint->rollLimit = 10.0f;
    }
    float Gap() const {
        return Vector3::Distance(bar->transform()->TransformPoint(joint->anchor),
                                 post->transform()->TransformPoint(joint->connectedAnchor));
    }
    Rigidbody* post = nullptr;
    Rigidbody* bar = nullptr;
    HitchJoint* joint = nullptr;
};

TEST_F(PhysicsJoints, TheBarHangsFromThePostDroppingNoFurtherThanThePitchLimit) {
    Build();
    Steps(150);
    EXPECT_TRUE(joint->active());
    EXPECT_LT(Gap(), 0.02f);
    // Gravity pulls the far end down until the pitch limit holds it.
    const Vector3 along = bar->transform()->forward();
    const float droop = std::asin(std::fabs(along.y)) * Mathf::Rad2Deg;
    EXPECT_NEAR(droop, 20.0f, 2.0f);
}

TEST_F(PhysicsJoints, ASidewaysPushTurnsTheBarNoFurtherThanTheYawLimit) {
    Build();
    joint->pitchLimit = 1.0f;
    Steps(20);
    for (int i = 0; i < 100; ++i) {
        bar->AddForceAtPosition({300, 0, 0}, bar->transform()->TransformPoint({0, 0, -1}));
        Steps(1);
    }
    EXPECT_LT(Gap(), 0.03f);
    EXPECT_NEAR(std::fabs(joint->YawAngle()), 40.0f, 3.0f);
}

TEST_F(PhysicsJoints, TheJointLetsGoWhenTheOtherBodyIsGoneAndHoldsAgainWhenItIsBack) {
    Build();
    Steps(50);
    post->gameObject()->SetActive(false);
    Steps(50);
    EXPECT_FALSE(joint->active());
    EXPECT_LT(bar->transform()->position().y, 3.0f) << "the bar fell";
    // Back, with the bar put under the post again.
    bar->transform()->SetPositionAndRotation({0, 5, -1.25f}, Quaternion::identity());
    bar->SetVelocity(Vector3::zero());
    post->gameObject()->SetActive(true);
    Steps(50);
    EXPECT_TRUE(joint->active());
    EXPECT_LT(Gap(), 0.02f);
    // Both bodies moved by code: the joint stands aside.
    bar->SetKinematic(true);
    Steps(1);
    EXPECT_FALSE(joint->active());
    // And the joint destroyed with its object leaves nothing behind.
    bar->SetKinematic(false);
    world.Destroy(bar->gameObject());
    Steps(5);
}

}  // namespace
}  // namespace kestrel::testing
