// Rigid bodies: falling and resting, constraints, kinematic switching, teleports, forces,
// compound colliders, sleeping and waking.

#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

using PhysicsBodies = PhysicsFixture;

// A step is 0.02 s. The drop of 2.5 takes about 0.7 s, or 36 steps, so the 100 steps leave ample
// time to settle. A unit box at rest has its centre at 0.5.
TEST_F(PhysicsBodies, BoxFallsAndRestsOnTheGround) {
    Ground();
    Rigidbody* box = Box("Box", {0.0f, 3.0f, 0.0f});
    Steps(1);
    EXPECT_LT(box->transform()->position().y, 3.0f) << "the pose is written back each step";
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->velocity().magnitude(), 0.0f, 0.05f);
}

// The held box is 1 high, so its top face is at 3.5 and the box on it rests at 4.0. Once released,
// the two stack up from the ground at 0.5 and 1.5.
TEST_F(PhysicsBodies, FreezeAllHoldsStillBlocksOthersAndReleasesAtOnce) {
    Ground();
    Rigidbody* held = Box("Held", {0.0f, 3.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    // The speed is given before the freeze, so the zero velocity checked below shows that freezing
    // discards motion the body already had.
    held->SetVelocity({1.0f, 2.0f, 0.0f});
    held->constraints = RigidbodyConstraints::FreezeAll;
    Rigidbody* top = Box("Top", {0.0f, 6.0f, 0.0f});
    Steps(200);  // long enough for both to fall asleep
    EXPECT_EQ(held->transform()->position(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(held->velocity(), Vector3::zero());
    EXPECT_NEAR(top->transform()->position().y, 4.0f, 0.03f) << "the frozen body still blocks";

    // No WakeUp call follows, so the change of constraints alone has to rouse a sleeping body by
    // the next step.
    held->constraints = RigidbodyConstraints::None;
    Steps(1);
    EXPECT_LT(held->transform()->position().y, 3.0f) << "released, it falls at the next step";
    Steps(150);
    EXPECT_NEAR(held->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(top->transform()->position().y, 1.5f, 0.05f) << "and the box on it follows";
}

// One row of the constraint test: what is frozen, the motion given, and which movements should
// still show. Gravity stays on, so a row expects movement in y unless y is frozen, even when its
// velocity has no y part.
struct AxisCase {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 velocity;
    Vector3 angularVelocity;
    bool expectMoveX, expectMoveY, expectTurn;
};

class PhysicsConstraintAxes : public PhysicsFixture,
                              public ::testing::WithParamInterface<AxisCase> {};

TEST_P(PhysicsConstraintAxes, FrozenAxesStay) {
    const AxisCase& c = GetParam();
    Rigidbody* rb = Box("Box", {0.0f, 10.0f, 0.0f});
    rb->constraints = c.constraints;
    Steps(1);
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.angularVelocity);
    Steps(10);
    const Vector3 p = rb->transform()->position();
    // Ten steps are 0.2 s, so a free axis at speed 1 moves about 0.2, and a spin of 1 rad/s turns
    // about 0.2 rad. Both are far above the thresholds, which only absorb rounding. Movement in z
    // is not checked.
    EXPECT_EQ(std::fabs(p.x) > 1e-4f, c.expectMoveX) << p.x;
    EXPECT_EQ(std::fabs(p.y - 10.0f) > 1e-4f, c.expectMoveY) << p.y;
    EXPECT_EQ(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()) > 0.01f,
              c.expectTurn);
}

// The position rows give no spin, so they expect no turn although rotation is free. The Rotation
// row spins about all three axes to show that each is held while x and y still move. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Axes, PhysicsConstraintAxes,
    ::testing::Values(
        AxisCase{"None", RigidbodyConstraints::None, {1, 0, 0}, {0, 1, 0}, true, true, true},
        AxisCase{"PositionY",
                 RigidbodyConstraints::FreezePositionY,
                 {1, 0, 0},
                 {0, 0, 0},
                 true,
                 false,
                 false},
        AxisCase{"PositionX",
                 RigidbodyConstraints::FreezePositionX,
                 {1, 0, 0},
                 {0, 0, 0},
                 false,
                 true,
                 false},
        AxisCase{"Rotation",
                 RigidbodyConstraints::FreezeRotation,
                 {1, 0, 0},
                 {3, 1, 2},
                 true,
                 true,
                 false},
        AxisCase{
            "All", RigidbodyConstraints::FreezeAll, {1, 2, 3}, {3, 1, 2}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches a falling body to kinematic, back to dynamic and to kinematic again. Each switch must
// take hold by the next step, with no leftover speed while the body is held.
TEST_F(PhysicsBodies, KinematicToggledTwiceStopsFallsAndStopsAgain) {
    Ground();
    Rigidbody* rb = Box("Box", {0.0f, 20.0f, 0.0f});
    Steps(20);
    rb->SetKinematic(true);
    Steps(1);
    const float heldAt = rb->transform()->position().y;
    Steps(30);
    EXPECT_EQ(rb->transform()->position().y, heldAt);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_TRUE(rb->isKinematic());

    rb->SetKinematic(false);
    // From rest, 0.2 s of falling covers about 0.2, well past the margin of 0.05.
    Steps(10);
    const float fallingAt = rb->transform()->position().y;
    EXPECT_LT(fallingAt, heldAt - 0.05f) << "dynamic again, it falls from rest";

    rb->SetKinematic(true);
    Steps(20);
    // By now the body falls at about 2 per second, or 0.04 a step, so the tight tolerance fails if
    // even one more step of falling slips in after the switch.
    EXPECT_NEAR(rb->transform()->position().y, fallingAt, 1e-4f);
    // On the ground the box would stand at 0.5, so this shows that the switch stopped it and not
    // the ground.
    EXPECT_GT(rb->transform()->position().y, 1.0f);
}

TEST_F(PhysicsBodies, KinematicBodyBlocksAndPushesWithoutBeingPushed) {
    Ground();
    Rigidbody* wall = Box("Wall", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
    wall->SetKinematic(true);
    Rigidbody* box = Box("Box", {3.0f, 0.5f, 0.0f});
    box->SetVelocity({-6.0f, 0.0f, 0.0f});
    Steps(40);
    // The wall's face is at 0.5 and the box reaches 0.5 from its centre, so they touch with the
    // box at 1.0. The remaining 0.1 allows for some overlap on impact.
    EXPECT_GT(box->transform()->position().x, 0.9f) << "the kinematic wall stops the box";
    EXPECT_EQ(wall->transform()->position(), Vector3(0.0f, 1.0f, 0.0f));

    // Moving the wall with MovePosition pushes the box along.
    for (int i = 1; i <= 50; ++i) {
        // Each step moves the target by 0.04, a speed of 2, and ends at x = 2. The box then has to
        // be near 3.0, with the same allowance of 0.1 as before.
        wall->MovePosition({0.04f * static_cast<float>(i), 1.0f, 0.0f});
        Steps(1);
    }
    EXPECT_NEAR(wall->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_GT(box->transform()->position().x, 2.9f);
}

// The pose is set through the transform, not through the body, so the body must take it over
// without treating the jump as motion.
TEST_F(PhysicsBodies, SettingThePoseTeleportsAndKeepsVelocity) {
    Rigidbody* rb = Box("Box", {0.0f, 0.0f, 0.0f});
    rb->useGravity = false;
    Steps(1);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    Steps(5);
    rb->transform()->SetPositionAndRotation({10.0f, 5.0f, 0.0f}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rb->position(), Vector3(10.0f, 5.0f, 0.0f)) << "seen at once, before a step";
    Steps(1);
    // One step at speed 1 adds 0.02 to the new x of 10. The quarter turn does not redirect the
    // movement, because velocity is kept in world axes.
    EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(rb->transform()->rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(PhysicsBodies, TeleportWakesASleepingBody) {
    Ground();
    Rigidbody* rb = Box("Box", {0.0f, 0.5f, 0.0f});
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    rb->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    Steps(10);
    // Ten steps of falling cover about 0.2, so an awake body is near 4.8, while one still asleep
    // would hang at 5.0.
    EXPECT_LT(rb->transform()->position().y, 4.9f);
}

TEST_F(PhysicsBodies, RemovingTheGroundUnderASleepingBodyLetsItFall) {
    GameObject* ground = Ground();
    Rigidbody* rb = Box("Box", {0.0f, 0.5f, 0.0f});
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    // Nothing touches the box itself here; losing its support has to be enough to wake it.
    ground->SetActive(false);
    Steps(10);
    // The bound is close. If each step raises the speed before moving the body, ten steps drop it
    // 9.81 × 0.0004 × 55, about 0.216, to 0.284. Nine steps would only reach about 0.323, so the
    // body must start falling at once.
    EXPECT_LT(rb->transform()->position().y, 0.3f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, 2 kg body, input 10
};

class PhysicsForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, OneStepOfInputGivesTheExpectedSpeed) {
    Rigidbody* rb = Box("Box", Vector3::zero(), Vector3::one(), 2.0f);
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    Steps(1);
    rb->AddForce({10.0f, 0.0f, 0.0f}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The lever (0.5, 0, 0) crossed with the impulse (0, 0, 1) gives (0, -0.5, 0), a turn about y
// alone. The speed along z is the same as for a push through the centre. Only the size of the spin
// is checked, not its direction.
TEST_F(PhysicsBodies, ForceAtAPointOffTheCentreTurnsTheBody) {
    Rigidbody* rb = Box("Box", Vector3::zero());
    rb->useGravity = false;
    Steps(1);
    rb->AddForceAtPosition({0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 0.1f);
}

TEST_F(PhysicsBodies, DragSlowsTheBody) {
    Rigidbody* rb = Box("Box", Vector3::zero());
    rb->useGravity = false;
    rb->drag = 1.0f;
    Steps(1);
    rb->SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(50);  // one second: v *= 1 / (1 + 0.02)^50
    // The expected speed is about 3.715. Multiplying by 1 - 0.02 each step would give about 3.642
    // and fail the 0.05 tolerance, so the test pins down the form of the damping.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(PhysicsBodies, CollidersOnChildrenFormOneBodyWithTheirCentreOfMass) {
    Ground();
    GameObject* root = Create("Dumbbell");
    root->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    for (float x : {-2.0f, 2.0f}) {
        GameObject* end = Create("End", root);
        end->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        end->AddComponent<BoxCollider>();
    }
    // A heavier end: a bigger box on the right.
    root->transform()->GetChild(1)->gameObject()->GetComponent<BoxCollider>()->size = {2, 1, 1};
    // The body is added above colliders that already exist, so it has to gather them from its
    // children. The resize comes first, so the mass is spread over the final shapes.
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    Steps(1);
    // Volumes 1 and 2 at x = -2 and +2 (the right box reaches from 1 to 3, centre 2).
    EXPECT_NEAR(rb->centerOfMass().x, (1.0f * -2.0f + 2.0f * 2.0f) / 3.0f, 1e-4f);
    Steps(150);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f) << "both ends rest on the ground";
    EXPECT_LT(Quaternion::Angle(root->transform()->rotation(), Quaternion::identity()), 1.0f);

    // A centre set by hand replaces the one worked out from the colliders, and the step that
    // follows must not recompute it. It is local to the body, hence 1 below the root in the world.
    rb->SetCenterOfMass({0.0f, -1.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(rb->centerOfMass(), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_NEAR(rb->worldCenterOfMass().y, root->transform()->position().y - 1.0f, 1e-3f);
}

// Follows one collider from a body to standing alone and back. The owner has to be worked out
// again whenever the parent changes, not just when the collider is created.
TEST_F(PhysicsBodies, ReparentedColliderChangesBody) {
    Ground();
    GameObject* crate = Create("Crate");
    crate->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    crate->AddComponent<BoxCollider>();
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    GameObject* lid = Create("Lid", crate);
    lid->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    lid->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), rb);

    // Taken off: a static collider where it was; the crate falls without it.
    lid->transform()->SetParent(nullptr);
    Steps(100);
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The lid starts at 5 + 1 = 6 and falls with the crate for one step only. Unparenting keeps
    // its world position, so it stays just below 6 while the crate drops away.
    EXPECT_NEAR(lid->transform()->position().y, 5.96f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);

    // Put back on: it rides with the crate again.
    lid->transform()->SetParent(crate->transform());
    // The local offset is set again because the lid was left hanging near 6 while the crate lay on
    // the ground.
    lid->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    crate->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(lid->transform()->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsBodies, ACopiedBodyIsABodyOfItsOwn) {
    Ground();
    Rigidbody* original = Box("Box", {0.0f, 2.0f, 0.0f});
    GameObject* copy =
        world.Instantiate(*original->gameObject(), {5.0f, 4.0f, 0.0f}, Quaternion::identity());
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    Steps(150);
    EXPECT_NEAR(original->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.03f);
    // Two boxes make two bodies; the ground, which has no rigid body, is not counted.
    EXPECT_EQ(physics->stats().bodies, 2);
}

// The list is ordered by when the objects were created, not by when their bodies were added, so
// switching an object off and on cannot change the order. Activation shows in the list at once,
// while the destroyed object is checked after a step.
TEST_F(PhysicsBodies, TheBodyListFollowsTheObjectsCreationOrderAndRegistration) {
    GameObject* first = Create("First");
    GameObject* second = Create("Second");
    // The second object gets its body first: the list still puts the first object's first.
    auto* b = second->AddComponent<Rigidbody>();
    auto* a = first->AddComponent<Rigidbody>();
    EXPECT_EQ(physics->bodies(), (std::vector<Rigidbody*>{a, b}));

    first->SetActive(false);
    EXPECT_EQ(physics->bodies(), (std::vector<Rigidbody*>{b}));
    first->SetActive(true);
    EXPECT_EQ(physics->bodies(), (std::vector<Rigidbody*>{a, b})) << "back in its place";

    Destroy(b->gameObject());
    Steps(1);
    EXPECT_EQ(physics->bodies(), (std::vector<Rigidbody*>{a}));
}

TEST_F(PhysicsBodies, RestingBodiesSleepAndWakeUpWhenAsked) {
    Ground();
    Rigidbody* rb = Box("Box", {0.0f, 0.5f, 0.0f});
    Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->AddForce({0.0f, 400.0f, 0.0f}, ForceMode::Impulse);
    Steps(5);
    EXPECT_GT(rb->transform()->position().y, 1.0f);
}

// A body that settles in place sleeps once it keeps to one pose, however its speed jitters;
// one that gets somewhere or keeps turning stays awake. The kicks stand for contact jitter:
// each one resets the sleep thresholds' timer, and none comes while the body sleeps.
struct SettleCase {
    const char* name;
    bool settles;
    Vector3 kick;         // velocity given every 10 steps while awake
    Vector3 spin;         // angular velocity given at the start, gravity off
    bool expectedAsleep;  // after 5 s
};

class PhysicsSettling : public PhysicsFixture, public ::testing::WithParamInterface<SettleCase> {};

// Runs 250 steps, or 5 s, and then looks at whether the body sleeps. Kicks come at most every
// tenth step and are withheld during sleep, since a new velocity would disturb the very state
// being tested.
TEST_P(PhysicsSettling, OnlyAStillBodySettles) {
    const SettleCase& c = GetParam();
    Ground();
    Rigidbody* rb = Box("Stone", {0.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.5f});
    rb->settlesInPlace = c.settles;
    // For the spinning case the stone is lifted clear of the ground, with gravity and angular drag
    // off, so that nothing slows the spin.
    if (c.spin.sqrMagnitude() > 0.0f) {
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        rb->transform()->SetPosition({0.0f, 5.0f, 0.0f});
        Steps(1);
        rb->SetAngularVelocity(c.spin);
    }
    for (int i = 0; i < 250; ++i) {
        if (i % 10 == 0 && !rb->IsSleeping() && c.kick.sqrMagnitude() > 0.0f)
            rb->SetVelocity(c.kick);
        Steps(1);
    }
    EXPECT_EQ(rb->IsSleeping(), c.expectedAsleep);
    if (c.expectedAsleep) {
        // Sleeping must clear both speeds exactly, whatever was left of the last kick.
        EXPECT_EQ(rb->velocity(), Vector3::zero());
        EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    }
}

// The first two rows differ only in the flag, so the flag alone decides. A kick of 0.3 upwards
// lifts the stone by about 0.005 for some 0.06 s, so it lands well before the next one. The last
// row never leaves its position but turns about 2.5 rad, so rotation has to count as movement too.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PhysicsSettling,
    ::testing::Values(SettleCase{"JitteringInPlace", true, {0.0f, 0.3f, 0.0f}, {}, true},
                      SettleCase{"JitteringWithoutTheFlag", false, {0.0f, 0.3f, 0.0f}, {}, false},
                      SettleCase{"NudgedAlong", true, {0.4f, 0.0f, 0.0f}, {}, false},
                      SettleCase{"TurningInTheAir", true, {}, {0.0f, 0.5f, 0.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, GravityCanBeChangedAndSwitchedOffPerBody) {
    Rigidbody* normal = Box("Normal", {0.0f, 10.0f, 0.0f});
    Rigidbody* floating = Box("Floating", {5.0f, 10.0f, 0.0f});
    floating->useGravity = false;
    // Changed after the bodies exist but before the first step. The y of the normal box must
    // therefore stay at 10, which shows that the old gravity is replaced and not added to.
    Physics::SetGravity({0.0f, 0.0f, -9.81f});
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, 0.0f, -9.81f));
    Steps(20);
    EXPECT_LT(normal->transform()->position().z, -0.5f);
    EXPECT_NEAR(normal->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_EQ(floating->transform()->position(), Vector3(5.0f, 10.0f, 0.0f));
}

TEST_F(PhysicsBodies, DeactivatedBodyStopsAndComesBackWhereItWas) {
    Rigidbody* rb = Box("Box", {0.0f, 10.0f, 0.0f});
    Steps(10);
    rb->gameObject()->SetActive(false);
    // Taken after the switch-off, as the pose that must stay exactly the same while the object is
    // inactive and from which the fall goes on.
    const Vector3 at = rb->transform()->position();
    Steps(10);
    EXPECT_EQ(rb->transform()->position(), at);
    EXPECT_FALSE(rb->registered());
    rb->gameObject()->SetActive(true);
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, at.y);
}

}  // namespace
}  // namespace kestrel::testing
