// Rotations and matrices: Euler conventions, joint q.x, look and from-to rotations, blends,
// and agreement between matrix and quaternion transforms.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace kestrel {
namespace {

// Checks quaternions and 4x4 matrices against one set of conventions: left-handed axes, angles in
// degrees, Euler order z, x, y, and column-major matrices applied to column vectors. The early
// tests tie AngleAxis and Euler to plain sines and to where the axes go, and later tests use those
// two to build their expected values. The matrix tests then compare with quaternion rotation over
// a shared list of poses. Quaternion equality ignores the overall sign and a tiny turn, so a test
// that needs a tighter or looser bound compares components, angles or matrix elements with its own
// tolerance.
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

/// Angles equal modulo 360 (359.9999 matches 0).
::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float tol) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > tol) {
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    // The tolerance is absolute and applies to each element. Only a larger difference fails, so a
    // tolerance of 0 asks for exact equality.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tol) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(QuaternionTest, TurnAboutLocalXHasXEqualToSinHalfAngle) {
    for (float theta : {-60.0f, -10.0f, 10.0f, 45.0f, 90.0f, 120.0f}) {
        const Quaternion q =
            Quaternion::identity() * Quaternion::AngleAxis(theta, Vector3::right());
        // A turn by theta stores sin and cos of half the angle: -60 gives x = -0.5 and w = 0.866.
        // The factor kDeg turns degrees into the radians std::sin expects.
        EXPECT_NEAR(q.x, std::sin(theta * kDeg / 2), 1e-6f) << theta;
        EXPECT_NEAR(q.w, std::cos(theta * kDeg / 2), 1e-6f) << theta;
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_NEAR(Quaternion::Euler(theta, 0, 0).x, q.x, 1e-6f) << theta;
    }
    // Two turns in self space add up: 10 then 20 about local x is 30.
    Quaternion joint = Quaternion::identity();
    // Multiplying on the right applies the new turn in the joint's own frame. Both turns share an
    // axis, so the angles add up to 30 and x is the sine of 15.
    joint = joint * Quaternion::AngleAxis(10, Vector3::right());
    joint = joint * Quaternion::AngleAxis(20, Vector3::right());
    EXPECT_NEAR(joint.x, std::sin(15 * kDeg), 1e-6f);
    // Unit length keeps q.x meaningful after many small steps.
    Quaternion stepped;
    for (int i = 0; i < 900; ++i) {
        stepped = (stepped * Quaternion::AngleAxis(0.1f, Vector3::right())).normalized();
    }
    // 900 steps of 0.1 make 90 degrees, so the half angle is 45. The tolerance is wider than above
    // because rounding adds up over the steps.
    EXPECT_NEAR(stepped.x, std::sin(45 * kDeg), 1e-4f);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const std::vector<Vector3> cases = {{30, 45, 60}, {-10, 370, 0}, {90, 0, 0}, {10, 200, 300}};
    for (const Vector3& e : cases) {
        // The rightmost factor acts on a vector first, so this product turns about z, then x, then
        // y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_EQ(Quaternion::Euler(e), composed) << e.x << ", " << e.y << ", " << e.z;
    }
    // Sense of positive turns in the left-handed frame.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3::back());
    // z first: roll 90 then yaw 90 takes right to up (the yaw leaves up alone).
    EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());
}

struct EulerCase {
    Vector3 in;
    Vector3 expected;
};

TEST(QuaternionTest, EulerAnglesOfCompoundRotations) {
    // Several triples can describe one rotation, so the table fixes which one is returned. At
    // pitch 90 only yaw minus roll matters, so 30 and 20 become 10. At pitch -90 it is their sum,
    // 50.
    const std::vector<EulerCase> cases = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 200, 300}, {10, 200, 300}},
        {{45, 0, 0}, {45, 0, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past 90 comes back as x in -90..90
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        // At a pitch of ±90 yaw and roll turn about one axis: z is 0, y takes the turn.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const EulerCase& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        // Close to a pitch of 90 a tiny rounding error in the quaternion becomes a much larger
        // change in the angles, hence the fairly wide 0.02.
        EXPECT_TRUE(SameAngles(e, c.expected, 0.02f))
            << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
        // Even where the returned angles differ from the input, they must rebuild the same
        // rotation.
        EXPECT_EQ(Quaternion::Euler(e), q) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is excluded. Adding 360 to a tiny negative angle rounds to exactly 360
            // in float, and that must not be returned.
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripOverAGrid) {
    // Pitch stays within 89 degrees of level, where the triple is unique up to full turns, so the
    // angles themselves can be compared. The step 22.25 is exact in float, so the loop does reach
    // 89.
    for (float x = -89.0f; x <= 89.0f; x += 22.25f) {
        for (float y = -180.0f; y < 180.0f; y += 50.0f) {
            for (float z = -180.0f; z < 180.0f; z += 70.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                ASSERT_EQ(Quaternion::Euler(e), q) << x << ", " << y << ", " << z;
                ASSERT_TRUE(SameAngles(e, Vector3(x, y, z), 0.01f));
            }
        }
    }
}

TEST(QuaternionTest, EulerAnglesReproduceRotationsNearGimbalLock) {
    // This close to vertical, yaw and roll can hardly be told apart, so only the rebuilt rotation
    // is compared and not the angles. The values 90.001 and 269.99 start outside the -90..90 pitch
    // range.
    for (float x : {89.99f, 89.9999f, 90.001f, -89.9999f, 269.99f}) {
        for (float y = -180.0f; y < 180.0f; y += 45.0f) {
            for (float z = -180.0f; z < 180.0f; z += 60.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                ASSERT_EQ(Quaternion::Euler(q.eulerAngles()), q) << x << ", " << y << ", " << z;
            }
        }
    }
}

TEST(QuaternionTest, AngleAxisRoundTripAndInverse) {
    float angle = 0.0f;
    Vector3 axis;
    // The axis given has length 2.83, so it must be normalised before use. It comes back with unit
    // length.
    Quaternion::AngleAxis(60, Vector3(0, 2, 2)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60, 1e-4f);
    EXPECT_EQ(axis, Vector3(0, 1, 1).normalized());
    // The identity has no axis of its own. The caller still gets a unit vector, right, together
    // with the angle 0.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    // No direction can be taken from a zero axis, so the result is no turn at all.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    const Quaternion q = Quaternion::Euler(20, -75, 130);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    const Vector3 v(1, -2, 3);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_FLOAT_EQ((q * v).magnitude(), v.magnitude());
}

TEST(QuaternionTest, EqualityIsBySameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components gives the same rotation, so the two must compare equal.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // Turns of 0.01 and 1 degree bracket the tolerance of quaternion equality, on which the other
    // EXPECT_EQ checks on rotations rest.
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.01f, Vector3::up()));
    EXPECT_FALSE(q == q * Quaternion::AngleAxis(1.0f, Vector3::up()));
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90);
    // The angle must ignore the sign as well, or q and its negative would seem to be a full turn
    // apart.
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0);
}

TEST(QuaternionTest, LookRotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // The forward vector need not have unit length, and up only settles the roll: facing forward
    // with up set to right is a roll of -90. A zero forward gives the identity.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::up(), Quaternion::identity()},
        {Vector3::right(), Vector3::up(), Quaternion::Euler(0, 90, 0)},
        {Vector3::back(), Vector3::up(), Quaternion::Euler(0, 180, 0)},
        {Vector3(1, 0, 1), Vector3::up(), Quaternion::Euler(0, 45, 0)},
        {Vector3(0, -1, 1), Vector3::up(), Quaternion::Euler(45, 0, 0)},
        {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
        {Vector3::zero(), Vector3::up(), Quaternion::identity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quaternion::LookRotation(c.forward, c.up), c.expected)
            << c.forward.x << ", " << c.forward.y << ", " << c.forward.z;
    }
    // Up parallel to forward still gives a rotation that looks the right way.
    const Quaternion up = Quaternion::LookRotation(Vector3::up());
    EXPECT_EQ(up * Vector3::forward(), Vector3::up());
    EXPECT_FLOAT_EQ(Quaternion::Dot(up, up), 1.0f);
    const Vector3 dir = Vector3(3, -4, 12).normalized();
    const Quaternion look = Quaternion::LookRotation(dir, Vector3(0.2f, 1, 0));
    EXPECT_EQ(look * Vector3::forward(), dir);
    // The given up is not perpendicular to dir, so it cannot be matched exactly. What must hold is
    // that the right axis stays at right angles to it.
    EXPECT_NEAR(Vector3::Dot(look * Vector3::right(), Vector3(0.2f, 1, 0)), 0.0f, 1e-5f);
}

TEST(QuaternionTest, FromToRotation) {
    // Opposite vectors are the hard rows: their cross product is zero and any perpendicular axis
    // gives a valid half turn. For that reason the loop checks only where the vector lands, not
    // the quaternion.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left()},    {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3::up(), Vector3::up()},
    };
    for (const auto& [from, to] : cases) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_EQ(q * from.normalized(), to.normalized())
            << from.x << "," << from.y << "," << from.z << " -> " << to.x << "," << to.y << ","
            << to.z;
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
              Quaternion::Euler(0, 90, 0));
}

TEST(QuaternionTest, BlendsTakeTheShorterPathAndClamp) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up()));
    // Slerp turns at an even rate, so a quarter of the way is exactly 22.5 degrees. Lerp is
    // compared only at the middle and the end, where a normalised blend agrees with Slerp.
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up()));
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);
    // Without the clamp, t = 2 carries on to twice the angle, 180.
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up()));
    EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up()));
    EXPECT_EQ(Quaternion::Lerp(a, b, 3.0f), b);
    // 10 and 350 about up are 20 apart through 0.
    const Quaternion p = Quaternion::AngleAxis(10, Vector3::up());
    const Quaternion n = Quaternion::AngleAxis(350, Vector3::up());
    // The dot product of p and n is negative, about -0.98, so one of them has to be negated before
    // blending. A plain average would leave only a y component, which is a half turn about up
    // instead of no turn.
    EXPECT_EQ(Quaternion::Slerp(p, n, 0.5f), Quaternion::identity());
    EXPECT_EQ(Quaternion::Lerp(p, n, 0.5f), Quaternion::identity());
    // A quaternion's dot product with itself is its squared length, so this shows that Lerp
    // normalises its result.
    EXPECT_FLOAT_EQ(Quaternion::Dot(Quaternion::Lerp(p, n, 0.3f), Quaternion::Lerp(p, n, 0.3f)),
                    1.0f);
}

TEST(QuaternionTest, RotateTowardsStepsAndNeverOvershoots) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    // No angle is left to cover, so the step must not be divided by it.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
    Quaternion q = Quaternion::Euler(20, 0, 70);
    const Quaternion target = Quaternion::Euler(-40, 150, 10);
    float last = Quaternion::Angle(q, target);
    // Two rotations are at most 180 degrees apart, so steps of 7 arrive well within 100 rounds.
    // The loop ends early once the measured angle is 0.
    for (int i = 0; i < 100 && last > 0.0f; ++i) {
        q = Quaternion::RotateTowards(q, target, 7);
        const float now = Quaternion::Angle(q, target);
        ASSERT_LE(now, last + 1e-3f);
        // Each step must close the full 7 degrees, or whatever is left: with 3 to go, the last
        // step closes 3. This also catches a path that is not the shortest.
        ASSERT_NEAR(last - now, Mathf::Min(7.0f, last), 0.05f);
        last = now;
    }
    EXPECT_EQ(q, target);
}

TEST(MatrixTest, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // The call takes row, then column, and element (row, column) is stored at row + 4 * column.
    // Row 0 of column 3 is therefore m[12], and the translation fills m[12] to m[14].
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    Matrix4x4 s;
    s.SetColumn(2, Vector4(5, 6, 7, 8));
    // The row is written after the column, so it replaces the 6 at row 1, column 2 with 1. The 5
    // and the 8 of that column must survive.
    s.SetRow(1, Vector4(1, 1, 1, 1));
    EXPECT_EQ(s(0, 2), 5.0f);
    EXPECT_EQ(s(1, 2), 1.0f);
    EXPECT_EQ(s(3, 2), 8.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24);
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The list is a function-local static, built on first use, so the returned reference stays valid
// for the callers' loops. It includes an uneven scale and a pitch of exactly 90.
const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = {
        {Vector3::zero(), Quaternion::identity(), Vector3::one()},
        {Vector3(1, 2, 3), Quaternion::Euler(30, 45, 60), Vector3::one()},
        {Vector3(-5, 0.5f, 12), Quaternion::Euler(-80, 170, 5), Vector3(2, 0.5f, 3)},
        {Vector3(100, -40, 7), Quaternion::Euler(90, 30, 0), Vector3(0.1f, 0.1f, 0.1f)},
    };
    return poses;
}

TEST(MatrixTest, TrsTimesInverseIsIdentity) {
    for (const Pose& p : Poses()) {
        const Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity(), 1e-4f));
        // Read from the right: a point is scaled first, then rotated, then moved. Another order
        // would differ as soon as the scale is uneven.
        EXPECT_TRUE(NearMatrix(m,
                               Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) *
                                   Matrix4x4::Scale(p.scale),
                               1e-5f));
    }
    // A zero scale on y makes the determinant 0, so no inverse exists. The result must be exactly
    // the zero matrix, with no tolerance.
    EXPECT_TRUE(NearMatrix(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero(), 0));
}

TEST(MatrixTest, MultiplyPointAgreesWithQuaternionRotation) {
    const std::vector<Vector3> points = {Vector3::forward(), Vector3(1, -2, 3),
                                         Vector3(-7, 0, 0.5f)};
    for (const Pose& pose : Poses()) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        for (const Vector3& p : points) {
            // The expected point is built without a matrix, so an error in TRS cannot cancel
            // itself out.
            const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
            // Distance is used instead of vector equality because rounding grows with the
            // coordinates, and one pose sits at x = 100, where the 1e-5 tolerance would be too
            // tight.
            EXPECT_TRUE(Vector3::Distance(m.MultiplyPoint(p), expected) < 1e-4f);
            EXPECT_TRUE(Vector3::Distance(m.MultiplyPoint3x4(p), expected) < 1e-4f);
            // MultiplyVector treats its input as a direction: scale and rotation apply, but the
            // translation does not.
            EXPECT_TRUE(Vector3::Distance(m.MultiplyVector(p),
                                          pose.rotation * Vector3::Scale(pose.scale, p)) < 1e-4f);
            EXPECT_EQ(Matrix4x4::Rotate(pose.rotation).MultiplyVector(p), pose.rotation * p);
            // With w = 1 the translation column counts in full, so the plain 4D product must give
            // the same point.
            const Vector4 h = m * Vector4(p, 1.0f);
            EXPECT_TRUE(Vector3::Distance(h.ToVector3(), expected) < 1e-4f);
        }
    }
}

TEST(MatrixTest, CameraLooksDownPlusZIntoOpenGlClipSpace) {
    // A camera at z = -10 looking at the origin sees it 10 ahead; right stays right.
    const Matrix4x4 view = Matrix4x4::WorldToCameraLookAt(Vector3(0, 0, -10), Vector3::zero());
    // View space has +z pointing ahead, so the depth is +10. The usual OpenGL view space would
    // have -10.
    EXPECT_EQ(view.MultiplyPoint(Vector3::zero()), Vector3(0, 0, 10));
    EXPECT_EQ(view.MultiplyPoint(Vector3(1, 2, 0)), Vector3(1, 2, 10));
    // Looking along -x from x = 10: world forward is the camera's right.
    const Matrix4x4 side = Matrix4x4::WorldToCameraLookAt(Vector3(10, 0, 0), Vector3::zero());
    EXPECT_EQ(side.MultiplyPoint(Vector3(0, 0, 1)), Vector3(1, 0, 10));
    // The view matrix undoes the camera's pose.
    const Quaternion rot = Quaternion::Euler(20, -35, 10);
    const Vector3 pos(3, 4, 5);
    const Matrix4x4 fromPose = Matrix4x4::WorldToCameraFromTRS(pos, rot);
    // A point 5 ahead of the posed camera must land at (0, 0, 5) in view space, whatever the
    // rotation.
    EXPECT_EQ(fromPose.MultiplyPoint(pos + rot * Vector3(0, 0, 5)), Vector3(0, 0, 5));
    EXPECT_TRUE(NearMatrix(fromPose, Matrix4x4::TRS(pos, rot, Vector3::one()).inverse(), 1e-5f));

    const float fov = 60.0f, aspect = 2.0f, zNear = 0.5f, zFar = 100.0f;
    const Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the height of the view at depth 1, tan(30°) = 0.577. At depth 7 it is about 4.04, so a
    // point at that height lies on the top edge and maps to y = 1. The side edge is aspect times
    // further out.
    const float halfHeight = std::tan(fov / 2 * kDeg);
    // The near plane maps to -1 and the far plane to 1, the OpenGL depth range.
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(0, 0, zNear)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(0, 0, zFar)).z, 1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(0, halfHeight * 7, 7)).y, 1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(aspect * halfHeight * 7, 0, 7)).x, 1.0f, 1e-5f);
    // The projection copies the view depth into w. Dividing by it afterwards is what makes distant
    // things smaller.
    EXPECT_FLOAT_EQ((proj * Vector4(0, 0, 7, 1)).w, 7.0f);

    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Opposite corners of the box map to opposite corners of the -1..1 cube. Depth is linear here,
    // so 6, halfway between 1 and 11, maps to 0.
    EXPECT_EQ(ortho.MultiplyPoint(Vector3(-4, -2, 1)), Vector3(-1, -1, -1));
    EXPECT_EQ(ortho.MultiplyPoint(Vector3(4, 2, 11)), Vector3(1, 1, 1));
    EXPECT_EQ(ortho.MultiplyPoint(Vector3(0, 0, 6)), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace kestrel
