// Scalar and vector helpers: rounding, clamping, angle wrapping, approach functions, equality.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace kestrel {
namespace {

// Checks the Mathf scalar helpers and the vector types against values worked out by hand. Most
// scalar tests loop over a table and stream the inputs into the failure message, so a failing row
// can be told apart. The SmoothDamp tests differ: they pass a velocity that the call updates, and
// keep it from one step to the next. Vector results compared with EXPECT_EQ go through the types'
// own approximate equality, which has its own test here, while scalars use exact, float-rounding
// or stated tolerances.
struct RoundCase {
    float in;
    int expected;
};

// A half goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The rows at
// 0.49 and 0.51 sit just either side of a tie and must go to the nearest integer as usual.
TEST(MathfTest, RoundHalvesToEven) {
    const std::vector<RoundCase> cases = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2}, {-0.5f, 0},
                                          {-1.5f, -2}, {-2.5f, -2},  {3.5f, 4}, {0.49f, 0},
                                          {0.51f, 1},  {-0.51f, -1}, {7.0f, 7}, {-7.0f, -7}};
    for (const RoundCase& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << "RoundToInt(" << c.in << ")";
        // For -0.5 a result of negative zero passes too, because -0.0f == 0.0f.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << "Round(" << c.in << ")";
    }
}

TEST(MathfTest, FloorCeilAndSign) {
    // Floor goes towards negative infinity. A plain cast to int would truncate -0.5 to 0 and fail
    // here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
    // Zero counts as positive, and so does negative zero, so Sign must not simply copy the sign
    // bit.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

// Reused by several tables, where t changes meaning: the blend factor for Lerp, the largest step
// for MoveTowards, and an ignored 0 for DeltaAngle.
struct LerpCase {
    float a, b, t, expected;
};

TEST(MathfTest, LerpClampsTAndUnclampedDoesNot) {
    const std::vector<LerpCase> clamped = {
        {0, 10, -1, 0}, {0, 10, 0.25f, 2.5f}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {-4, 4, 1, 4}};
    for (const LerpCase& c : clamped) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.expected)
            << c.a << ".." << c.b << " @" << c.t;
    }
    // Without the clamp, t = 2 runs past the end to 0 + 10 * 2 = 20, and t = -0.5 runs before the
    // start to -5.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    // Equal ends would mean 0 / 0. The result must be 0, not NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
}

TEST(MathfTest, AnglesWrapAndTakeTheShorterArc) {
    // The difference is brought into the half turn on either side of zero: 350 - 10 = 340 becomes
    // -20. An exact half turn is reported as +180, also when it arrives as 540.
    const std::vector<LerpCase> deltas = {{10, 350, 0, -20}, {350, 10, 0, 20},
                                          {0, 180, 0, 180},  {0, 540, 0, 180},
                                          {1080, 90, 0, 90}, {-170, 170, 0, -20}};
    for (const LerpCase& c : deltas) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    // 350 -> 10 halfway lands on 0 (= 360), not on 180.
    const float mid = Mathf::LerpAngle(350, 10, 0.5f);
    // Adding 1 before the wrap and taking it off afterwards moves the value away from the seam. A
    // mid of 359.9999 then comes out near 0 instead of near 360.
    EXPECT_NEAR(Mathf::Repeat(mid + 1.0f, 360.0f) - 1.0f, 0.0f, 1e-4f) << mid;
    EXPECT_NEAR(Mathf::Repeat(Mathf::LerpAngle(10, 350, 0.5f) + 1.0f, 360.0f) - 1.0f, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 0.5f), 45);
    // The result is not wrapped: the shorter arc is +20, so the end is 350 + 20 = 370, not 10.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t clamped to 1
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // Only 20 degrees remain, less than the step of 30, so the target comes back exactly as it was
    // passed in: 10, not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    // Repeat stays in the range from 0 up to the length for negative input too, where
    // std::fmod(-1, 3) would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
    // With length 2 a full there-and-back cycle is 4. The value 3 is on the way back, 4 - 3 = 1,
    // and 5 is 1 into the next cycle.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    // The last number but one in each row is the largest step. From 9 towards 10 by 3 must stop at
    // 10, not reach 12, and the sign of the step follows the target.
    const std::vector<LerpCase> cases = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {9, 10, 3, 10}, {-1, -5, 10, -5}};
    for (const LerpCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b;
    }
}

TEST(MathfTest, ClampSmoothStepApproximately) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is 3t² - 2t³. At 0.25 that is 0.1875 - 0.03125 = 0.15625, and times 10 it is
    // 1.5625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
    // 1.0f + 1e-7f rounds to the next float above 1, so this is the smallest difference there can
    // be at that size.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Near zero the tolerance must be below 1e-6, so a small non-zero value is not taken for zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 0.02f;
    for (int i = 0; i < 200; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 20.0f, dt);
        ASSERT_GE(value, before) << "step " << i;
        ASSERT_LE(value, 10.0f) << "step " << i;
        // The speed limit allows 20 * 0.02 = 0.4 per step. The extra 1e-4 covers rounding.
        ASSERT_LE(value - before, 20.0f * dt + 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    float angleVelocity = 0.0f;
    const float angle =
        Mathf::SmoothDampAngle(350.0f, 10.0f, angleVelocity, 0.3f, Mathf::Infinity, dt);
    EXPECT_GT(angle, 350.0f);  // heads up through 360, not down through 180
    EXPECT_GT(angleVelocity, 0.0f);
}

TEST(MathfTest, SmoothDampWithStoppedClockChangesNothing) {
    // A paused game calls with deltaTime 0; at rest on the target this must not produce NaN.
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 2.0f;
    // Away from the target with a velocity of 2, a zero time step must keep both value and
    // velocity, so the motion carries on unchanged after the pause.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);

    Vector3 v3velocity;
    const Vector3 p(1, 2, 3);
    EXPECT_EQ(Vector3::SmoothDamp(p, p, v3velocity, 0.3f, Mathf::Infinity, 0.0f), p);
    EXPECT_FALSE(std::isnan(v3velocity.x));
}

TEST(VectorTest, EqualityIsApproximateAtOneHundredThousandth) {
    const Vector3 a(1, 2, 3);
    // The accepted and refused offsets, 1e-6 and 1e-4, bracket the tolerance. The other vector
    // EXPECT_EQ checks can be no stricter than this.
    EXPECT_TRUE(a == a + Vector3(1e-6f, 0, 0));
    EXPECT_TRUE(a == a + Vector3(0, -1e-6f, 1e-6f));
    EXPECT_FALSE(a == a + Vector3(1e-4f, 0, 0));
    EXPECT_TRUE(a != a + Vector3(0, 0, 1e-4f));
    const Vector2 b(1, 2);
    EXPECT_TRUE(b == b + Vector2(1e-6f, 0));
    EXPECT_FALSE(b == b + Vector2(0, 1e-4f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + 1e-6f));
    EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + 1e-4f));
}

TEST(VectorTest, LeftHandedCrossAndSignedAngle) {
    // The three products follow the cycle right, up, forward. Swapping the operands of any one
    // would negate its result.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 1, 0), Vector3::right()), 45);
    // A zero vector has no direction, so the angle is defined as 0 rather than NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
}

TEST(VectorTest, LengthsAndNormalisation) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).sqrMagnitude(), 9);
    EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // A length of 1e-7 is treated as zero, so it is not scaled up to (1, 0).
    EXPECT_EQ(Vector2(1e-7f, 0).normalized(), Vector2::zero());
    Vector3 v(0, 0, -2);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 0, 0), Vector3(1, 3, 4)), 5);
    // The length 5 is cut to 2.5, which halves each component. The next vector has length 0.5 and
    // must pass through unchanged.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.3f, 0.4f, 0), 2.5f), Vector3(0.3f, 0.4f, 0));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(6, 8), 5), Vector2(3, 4));
}

TEST(VectorTest, LerpAndMoveTowards) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, -10, 20);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 10));
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), b * 2.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), 3.0f), Vector2(4, 8));
    EXPECT_EQ(Vector3::MoveTowards(a, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, Vector3(0, 3, 4), 20), Vector3(0, 3, 4));
    // The distance is zero here, so the direction must not be found by dividing by it.
    EXPECT_EQ(Vector3::MoveTowards(a, a, 1), a);
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(6, 8), 5), Vector2(3, 4));
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(6, 8), 50), Vector2(6, 8));
}

TEST(VectorTest, ProjectionReflectionAndComponentHelpers) {
    // The target need not be of unit length: dot 2 over squared length 4 is 0.5, and 0.5 * (2, 0,
    // 0) = (1, 0, 0).
    EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3(2, 0, 0)), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 1, 0), Vector3::up()), Vector3(1, 0, 0));
    // v - 2 * dot(v, n) * n with dot -1 gives (1, -1, 0) + (0, 2, 0) = (1, 1, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12);
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 5), Vector3(1, 2, 5));
    EXPECT_EQ(Vector3(1, 2, 3).ToVector2(), Vector2(1, 2));
    Vector3 v(1, 2, 3);
    // The index operator must return a reference, or the write would not reach z.
    v[2] = 7;
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v.z, 7);
    Vector2 w(4, 5);
    w[1] = 6;
    EXPECT_EQ(w, Vector2(4, 6));
    v += Vector3(1, 1, 1);
    v *= 2;
    EXPECT_EQ(v, Vector3(4, 6, 16));
    v /= 4;
    v -= Vector3(1, 1, 1);
    // Traced from (1, 2, 7): (2, 3, 8), (4, 6, 16), (1, 1.5, 4), (0, 0.5, 3), then negated.
    EXPECT_EQ(-v, Vector3(0, -0.5f, -3));
}

TEST(VectorTest, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 position;
    Vector3 velocity;
    const Vector3 target(3, 0, 4);
    for (int i = 0; i < 200; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, 10.0f, 0.02f);
        // The dot product with the target direction turns positive once the position lies beyond
        // the target, so a single check covers all three axes.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f) << "passed the target at " << i;
    }
    EXPECT_EQ(position, target);
}

}  // namespace
}  // namespace kestrel
