// Transforms: world pose from the parent chain, reparenting, rotations, conversions and the
// hierarchy.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using TransformTest = EngineFixture;

// An absolute tolerance, suited to the small coordinates used here; floats near 10 are spaced
// about 1e-6 apart, which leaves room for rounding over several operations.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the dot is the cosine of half the angle between them, so the limit lets
// through a difference of about half a degree.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_GT(std::fabs(Quaternion::Dot(a, b)), 1.0f - 1e-5f)
        << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y
        << "," << b.z << "," << b.w << ")";
}

TEST_F(TransformTest, WorldPoseComesFromTheParentChain) {
    GameObject* p = Create("P");
    p->transform()->SetPosition(Vector3(10, 0, 0));
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale(Vector3(2, 2, 2));
    GameObject* c = Create("C", p);
    // The parent's scale applies first, then its rotation, then its position: (0,0,1) becomes
    // (0,0,2), then (2,0,0), then (12,0,0).
    c->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // +90 about up takes forward to right; scaled by 2.
    ExpectNear(c->transform()->position(), Vector3(12, 0, 0));
    ExpectSameRotation(c->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    ExpectNear(c->transform()->lossyScale(), Vector3(2, 2, 2));
    ExpectNear(c->transform()->forward(), Vector3(1, 0, 0));
    ExpectNear(c->transform()->right(), Vector3(0, 0, -1));
    ExpectNear(c->transform()->up(), Vector3(0, 1, 0));
}

// Gives the child a world pose while it is a root, then moves it under a turned, scaled grandchild
// chain and out again. The local values must be recomputed both times so that the world pose stays
// put.
TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnderRotatedAndScaledParents) {
    struct Case {
        const char* name;
        Vector3 parentScale;
    };
    const Case cases[] = {{"uniform", Vector3(2, 2, 2)}, {"non-uniform", Vector3(2, 0.5f, 3)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* gp = Create("GP");
        gp->transform()->SetPositionAndRotation(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30));
        GameObject* p = Create("P", gp);
        p->transform()->SetLocalPosition(Vector3(-4, 5, 6));
        p->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
        p->transform()->SetLocalScale(k.parentScale);
        GameObject* c = Create("C");
        const Vector3 pos(7, -8, 9);
        const Quaternion rot = Quaternion::Euler(30, 60, 90);
        c->transform()->SetPositionAndRotation(pos, rot);

        c->transform()->SetParent(p->transform());
        ExpectNear(c->transform()->position(), pos);
        ExpectSameRotation(c->transform()->rotation(), rot);
        // Only the uniform case can promise the world scale. Under an uneven scale a child turned
        // against its parent is skewed, and no local scale per axis can undo that. Comparing x
        // with y is enough to tell these two rows apart.
        if (k.parentScale.x == k.parentScale.y)
            ExpectNear(c->transform()->lossyScale(), Vector3::one());

        c->transform()->SetParent(nullptr);
        ExpectNear(c->transform()->position(), pos);
        ExpectSameRotation(c->transform()->rotation(), rot);
        // The next case builds its own hierarchy under the same names, so it starts from an empty
        // world.
        world.Clear();
    }
}

TEST_F(TransformTest, SetParentWithoutWorldPositionStaysKeepsTheLocalValues) {
    GameObject* p = Create("P");
    p->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* c = Create("C");
    c->transform()->SetPosition(Vector3(1, 0, 0));
    // With false the local position is taken over as it is, so the object jumps in the world from
    // x = 1 to 10 + 1 = 11.
    c->transform()->SetParent(p->transform(), false);
    ExpectNear(c->transform()->localPosition(), Vector3(1, 0, 0));
    ExpectNear(c->transform()->position(), Vector3(11, 0, 0));
}

// World rotation has to be the product of the rotations alone. Read back from the combined matrix,
// it would be bent by the parent's stretch of 4 along y.
TEST_F(TransformTest, ParentRotationDoesNotSkewTheChildRotation) {
    GameObject* p = Create("P");
    p->transform()->SetLocalScale(Vector3(1, 4, 1));
    p->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
    GameObject* c = Create("C", p);
    c->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(c->transform()->rotation(),
                       Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 45, 0));
}

TEST_F(TransformTest, RotateAboutLocalXFromIdentityGivesSinOfHalfTheAngle) {
    for (float deg : {30.0f, 90.0f, -45.0f, 170.0f}) {
        GameObject* go = Create("J");
        go->transform()->Rotate(Vector3(deg, 0, 0));
        // A turn by an angle about x is the quaternion (sin(half), 0, 0, cos(half)); 30 degrees
        // gives x = sin(15°) = 0.2588. The angles stay below 180 in size, so w is positive and the
        // components can be compared without the sign question.
        const float half = deg * 0.5f * 3.14159265f / 180.0f;
        EXPECT_NEAR(go->transform()->localRotation().x, std::sin(half), 1e-5f) << deg;
        EXPECT_NEAR(go->transform()->localRotation().w, std::cos(half), 1e-5f) << deg;
        // The axis and angle overload must give the same result as the Euler one.
        GameObject* axis = Create("K");
        axis->transform()->Rotate(Vector3::right(), deg);
        EXPECT_NEAR(axis->transform()->localRotation().x, std::sin(half), 1e-5f) << deg;
    }
}

// The side of the multiplication is what differs: a turn in self space goes on the right of the
// present rotation, one in world space on the left.
TEST_F(TransformTest, RotateInSelfSpaceAndInWorldSpaceDiffer) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    GameObject* self = Create("Self");
    self->transform()->SetRotation(yaw);
    self->transform()->Rotate(Vector3(90, 0, 0), Space::Self);
    ExpectSameRotation(self->transform()->rotation(),
                       yaw * Quaternion::AngleAxis(90, Vector3::right()));

    // The underscore keeps this name from hiding the fixture's world.
    GameObject* world_ = Create("World");
    world_->transform()->SetRotation(yaw);
    world_->transform()->Rotate(Vector3(90, 0, 0), Space::World);
    ExpectSameRotation(world_->transform()->rotation(),
                       Quaternion::AngleAxis(90, Vector3::right()) * yaw);

    // Self-space rotation of a child is relative to its own axes, whatever the parent.
    GameObject* p = Create("P");
    p->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    GameObject* c = Create("C", p);
    c->transform()->Rotate(Vector3::right(), 20, Space::Self);
    ExpectSameRotation(c->transform()->localRotation(),
                       Quaternion::AngleAxis(20, Vector3::right()));
    // The parent is rolled by 45 degrees, so a world turn has to be carried into the parent's
    // space before it is stored locally. Read the expected product from the right: the child's own
    // 20 degrees, the parent's roll, then the world turn.
    c->transform()->Rotate(Vector3::up(), 90, Space::World);
    ExpectSameRotation(c->transform()->rotation(), Quaternion::AngleAxis(90, Vector3::up()) *
                                                       Quaternion::Euler(0, 0, 45) *
                                                       Quaternion::AngleAxis(20, Vector3::right()));
}

TEST_F(TransformTest, EulerGettersAreWrappedInto0To360) {
    GameObject* go = Create("E");
    // Each angle comes back as 360 minus its size, and 370 below as 10. The pitch stays well away
    // from 90 degrees, where several Euler triples describe one rotation and a comparison by
    // component would fail. The looser tolerance allows for the trip through a quaternion, in
    // degrees.
    go->transform()->SetEulerAngles(Vector3(-10, -20, -30));
    ExpectNear(go->transform()->eulerAngles(), Vector3(350, 340, 330), 1e-3f);
    go->transform()->SetLocalEulerAngles(Vector3(0, 370, 0));
    ExpectNear(go->transform()->localEulerAngles(), Vector3(0, 10, 0), 1e-3f);
}

TEST_F(TransformTest, PointsDirectionsAndVectorsRoundTrip) {
    GameObject* p = Create("P");
    p->transform()->SetPositionAndRotation(Vector3(3, -1, 2), Quaternion::Euler(15, 70, -20));
    p->transform()->SetLocalScale(Vector3(2, 3, 0.5f));
    GameObject* c = Create("C", p);
    c->transform()->SetLocalPosition(Vector3(1, 1, 1));
    c->transform()->SetLocalRotation(Quaternion::Euler(40, 0, 10));
    // Uneven scales at both levels with a rotation between them make the order of operations
    // matter: an inverse has to undo the steps of the whole chain in reverse, not just swap signs.
    c->transform()->SetLocalScale(Vector3(1.5f, 1, 2));
    Transform* t = c->transform();
    const Vector3 v(0.3f, -2, 5);

    ExpectNear(t->InverseTransformPoint(t->TransformPoint(v)), v);
    ExpectNear(t->TransformPoint(t->InverseTransformPoint(v)), v);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection(v)), v);
    ExpectNear(t->InverseTransformVector(t->TransformVector(v)), v);
    ExpectNear(t->TransformPoint(Vector3::zero()), t->position());
    EXPECT_NEAR(t->TransformDirection(v).magnitude(), v.magnitude(), kEps);  // no scale
    ExpectNear(t->TransformPoint(v), t->localToWorldMatrix().MultiplyPoint3x4(v), 1e-3f);
    ExpectNear(t->worldToLocalMatrix().MultiplyPoint3x4(t->TransformPoint(v)), v, 1e-3f);
    // Subtracting the image of the origin removes the translation, which leaves the rotation and
    // scale that a vector takes.
    ExpectNear(t->TransformVector(v), t->TransformPoint(v) - t->TransformPoint(Vector3::zero()));
}

TEST_F(TransformTest, TranslateRotateAroundAndLookAt) {
    GameObject* go = Create("M");
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->transform()->Translate(Vector3(0, 0, 2));  // along its own forward (world +x)
    ExpectNear(go->transform()->position(), Vector3(2, 0, 0));
    go->transform()->Translate(Vector3(0, 0, 2), Space::World);
    ExpectNear(go->transform()->position(), Vector3(2, 0, 2));

    // A quarter turn about up takes +z to +x and +x to -z, so (2,0,2) goes to (2,0,-2). The object
    // turns along with it, from 90 to 180 degrees.
    go->transform()->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(go->transform()->position(), Vector3(2, 0, -2));
    ExpectSameRotation(go->transform()->rotation(), Quaternion::Euler(0, 180, 0));

    go->transform()->LookAt(Vector3(2, 0, 5));
    ExpectNear(go->transform()->forward(), Vector3(0, 0, 1));
    GameObject* target = Create("T");
    target->transform()->SetPosition(Vector3(2, 10, -2));
    // The target is straight overhead, so the viewing direction is parallel to world up and the
    // cross product of the two is zero. Only forward is checked, because the roll is not
    // determined here.
    go->transform()->LookAt(*target->transform());
    ExpectNear(go->transform()->forward(), Vector3(0, 1, 0));
}

TEST_F(TransformTest, CyclesAreRefused) {
    GameObject* a = Create("A");
    GameObject* b = Create("B", a);
    GameObject* c = Create("C", b);
    // Refused because C already hangs below A through B; the next line tries the shortest cycle, A
    // under itself. Neither may change a parent.
    a->transform()->SetParent(c->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(c->transform()->parent(), b->transform());
    EXPECT_EQ(Debug::CountContaining("[transform] cannot parent A under A/B/C"), 1u);
    // The comma ends the path, so this text cannot also match the message about A/B/C.
    EXPECT_EQ(Debug::CountContaining("[transform] cannot parent A under A,"), 1u);
    EXPECT_TRUE(c->transform()->IsChildOf(a->transform()));
    EXPECT_FALSE(a->transform()->IsChildOf(c->transform()));
}

TEST_F(TransformTest, SiblingsPathAndRoot) {
    GameObject* p = Create("P");
    GameObject* a = Create("A", p);
    GameObject* b = Create("B", p);
    GameObject* c = Create("C", p);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    // The order goes from A,B,C to C,A,B here, then to C,B,A when A is put last. Index 99 is past
    // the end and clamps to the last place, which gives C,A,B.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    b->transform()->SetSiblingIndex(99);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
    GameObject* d = Create("D", b);
    EXPECT_EQ(d->transform()->path(), "P/B/D");
    EXPECT_EQ(d->transform()->root(), p->transform());
    EXPECT_EQ(p->transform()->childCount(), 3);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{p}));
}

TEST_F(TransformTest, SettingAPoseNotifiesTheObjectAndItsChildren) {
    GameObject* p = Create("P");
    GameObject* c = Create("C", p);
    auto* hp = p->AddComponent<EngineHookRecorder>();
    auto* hc = c->AddComponent<EngineHookRecorder>();
    // Taken after the objects and components are set up, so only the pose changes below can raise
    // it.
    const std::uint64_t version = Transform::globalVersion();
    p->transform()->SetPosition(Vector3(1, 0, 0));
    // A change travels down but not up: the child has now heard of its parent's move and its own
    // turn, the parent only of its own move.
    c->transform()->SetLocalRotation(Quaternion::Euler(0, 10, 0));
    EXPECT_EQ(hp->transformChanges, 1);
    EXPECT_EQ(hc->transformChanges, 2);
    p->transform()->SetPoseWithoutNotify(Vector3(2, 0, 0), Quaternion::identity());
    EXPECT_EQ(hp->transformChanges, 1);
    ExpectNear(p->transform()->position(), Vector3(2, 0, 0));
    EXPECT_GT(Transform::globalVersion(), version);
}

}  // namespace
}  // namespace kestrel::testing
