// The time-rewind facility: recording, playing back, freezing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/support/engine_fixture.h"
#include "services/rewind/time_rewind.h"

namespace kestrel::testing {
namespace {

// Runs a world with physics and rewind installed. Time is counted in steps of 0.02 s, so 50 steps
// are one second, and the numbers in the tests below rest on that.
class RewindTest : public EngineFixture {
protected:
    RewindTest() {
        physics = PhysicsWorld::Install(world);
        rewind = TimeRewind::Install(world);
    }
    ~RewindTest() override {
        // The world belongs to the base class and would outlive both members, so it is cleared
        // first, while physics and rewind still exist. The two then go in the reverse order of
        // their installation.
        world.Clear();
        rewind.reset();
        physics.reset();
    }

    /// A box thrown upwards and spinning, far from anything.
    Rigidbody* Thrown(const char* name, Vector3 at, Vector3 velocity, Vector3 spin) {
        GameObject* o = Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 10.0f;
        rb->angularDrag = 0.0f;
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(spin);
        return rb;
    }

    // The velocity is recorded but not compared by ExpectNear, because bodies are kinematic during
    // playback; tests check it after the release.
    struct Pose {
        Vector3 p;
        Quaternion q;
        Vector3 v;
    };
    static Pose PoseOf(const Rigidbody* rb) {
        return {rb->transform()->position(), rb->transform()->rotation(), rb->velocity()};
    }
    static void ExpectNear(const Pose& a, const Rigidbody* rb, float tol = 1e-3f) {
        EXPECT_LT(Vector3::Distance(a.p, rb->transform()->position()), tol) << rb->name();
        // A quaternion and its negative describe the same rotation, hence the absolute value. The
        // limit allows a difference of about half a degree.
        EXPECT_GT(std::fabs(Quaternion::Dot(a.q, rb->transform()->rotation())), 1.0f - 1e-5f)
            << rb->name();
    }

    void Steps(int n) { Step(n, 0.02f); }

    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TimeRewind> rewind;
};

TEST_F(RewindTest, RewindReturnsBodiesToTheirPoseOfFiveSecondsEarlier) {
    Rigidbody* a = Thrown("A", {0, 100, 0}, {3, 40, 0}, {0, 2, 1});
    Rigidbody* b = Thrown("B", {50, 200, 0}, {0, 0, -5}, {1, 0, 0});
    Steps(50);
    const Pose a5 = PoseOf(a), b5 = PoseOf(b);
    Steps(250);  // 5 s later
    ASSERT_GT(Vector3::Distance(a5.p, a->transform()->position()), 10.0f);

    rewind->StartRewind();
    EXPECT_TRUE(TimeRewind::IsRewinding());
    EXPECT_TRUE(a->isKinematic());
    Steps(250);
    ExpectNear(a5, a);
    ExpectNear(b5, b);

    rewind->StopRewind();
    EXPECT_FALSE(TimeRewind::IsRewinding());
    EXPECT_FALSE(a->isKinematic());
    // Released with the velocity it had at that moment: it flies on as it did then.
    EXPECT_LT(Vector3::Distance(a->velocity(), a5.v), 1e-3f);
    Steps(1);
    // Thrown up at 40 and slowed by gravity for only one second, the body was still climbing at
    // that moment, so one more step must take it higher.
    EXPECT_GT(a->transform()->position().y, a5.p.y);
}

// The seconds a body lies still after a fall are not history: a rewind started long after the
// landing plays the fall itself back at once.
TEST_F(RewindTest, TimeSpentAtRestIsNotRecorded) {
    GameObject* ground = Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    Rigidbody* a = Thrown("A", {0, 20, 0}, {0, 0, 0}, {});
    Steps(50);
    const Pose falling = PoseOf(a);
    ASSERT_GT(falling.p.y, 10.0f);
    Steps(450);  // landed after two seconds, then lying still for seven
    ASSERT_LT(a->transform()->position().y, 1.0f);
    // The run is 500 steps long, of which the fall takes about 100. The limit of 200 leaves room
    // for settling but fails if the seconds at rest are recorded.
    EXPECT_LT(rewind->historySteps(), 200u);

    rewind->StartRewind();
    Steps(60);
    EXPECT_GT(a->transform()->position().y, 5.0f) << "the rewind played back the rest";
    // Together with the 60 steps before, this asks for more than the history holds, so the body
    // ends at its oldest pose, above the one noted one second into the fall.
    Steps(200);
    EXPECT_GT(a->transform()->position().y, falling.p.y - 0.1f) << "back to the fall's start";
}

// A held history ends where it was held: however long the world runs on, the rewind plays back
// from that moment; the next rewind's start lets recording resume.
TEST_F(RewindTest, AHeldHistoryRewindsFromWhereItWasHeld) {
    Rigidbody* a = Thrown("A", {0, 100, 0}, {0, 0, 10}, {});
    Steps(100);
    const Pose held = PoseOf(a);
    rewind->HoldHistory();
    EXPECT_TRUE(rewind->historyHeld());
    Steps(300);
    rewind->StartRewind();
    EXPECT_FALSE(rewind->historyHeld());
    Steps(1);
    // The body moves 0.2 per step along z, so the tolerance forgives a step or two. Had the 300
    // steps after the hold been played back, it would still be about 60 away.
    EXPECT_LT(Vector3::Distance(a->transform()->position(), held.p), 0.5f);
    Steps(49);
    EXPECT_NEAR(a->transform()->position().z, held.p.z - 10.0f, 0.5f) << "one second before it";
    rewind->StopRewind();
    const std::size_t before = rewind->historySteps();
    Steps(10);
    // Ten steps add exactly ten entries, which shows that recording runs again after the hold and
    // the rewind.
    EXPECT_EQ(rewind->historySteps(), before + 10);
}

TEST_F(RewindTest, PlaybackIsOneRecordedStepPerPhysicsStep) {
    Rigidbody* a = Thrown("A", {0, 100, 0}, {0, 0, 10}, {});
    std::vector<Vector3> path;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        path.push_back(a->transform()->position());
    }
    rewind->StartRewind();
    for (int back = 1; back <= 10; ++back) {
        Steps(1);
        // The last recorded step is the present pose, so the first playback step already shows the
        // one before it: with 20 entries, back = 1 compares with path[18] and back = 10 with
        // path[9]. The tolerance is far below the movement of one step, so being off by one fails.
        EXPECT_LT(Vector3::Distance(path[path.size() - 1 - back], a->transform()->position()),
                  1e-4f)
            << back;
    }
}

TEST_F(RewindTest, OutOfHistoryTheBodiesHoldTheOldestPose) {
    // The old facility is released first, since a plain assignment would install the new one while
    // the old one still existed.
    rewind.reset();
    rewind = TimeRewind::Install(world, 1.0f);
    EXPECT_EQ(rewind->capacitySteps(), 50u);
    Rigidbody* a = Thrown("A", {0, 100, 0}, {0, 0, 10}, {});
    Steps(150);
    EXPECT_EQ(rewind->historySteps(), 50u);
    rewind->StartRewind();
    // The 50 kept steps are 101 to 150. From step 150, 49 steps back reach step 101, and the 30
    // after that find nothing older, so the pose must stay exactly equal.
    Steps(49);
    const Vector3 oldest = a->transform()->position();
    Steps(30);
    EXPECT_EQ(a->transform()->position(), oldest);
    EXPECT_TRUE(TimeRewind::IsRewinding());
    // Oldest kept step: 1 s before the end (step 101 of 150).
    EXPECT_NEAR(oldest.z, 10.0f * 101 * 0.02f, 0.05f);
}

TEST_F(RewindTest, BodiesDestroyedOrCreatedDuringTheRecordingAreHandled) {
    Rigidbody* gone = Thrown("Gone", {0, 100, 0}, {0, 0, 1}, {});
    Rigidbody* stays = Thrown("Stays", {10, 100, 0}, {0, 0, 1}, {});
    Steps(50);
    const Pose staysAt50 = PoseOf(stays);
    Steps(50);
    Destroy(gone->gameObject());
    Steps(50);
    Rigidbody* late = Thrown("Late", {20, 100, 0}, {0, 0, 4}, {});
    Steps(1);
    const Pose lateFirst = PoseOf(late);
    Steps(49);

    rewind->StartRewind();
    // Going 150 steps back from step 200 ends at step 50. On the way it passes step 151, where the
    // late body was first seen, and the steps in which the destroyed body still existed.
    Steps(150);
    ExpectNear(staysAt50, stays);
    // The late body went back to where it was first seen and stays there.
    ExpectNear(lateFirst, late);
    EXPECT_TRUE(late->isKinematic());
    rewind->StopRewind();
    EXPECT_FALSE(late->isKinematic());
    EXPECT_FALSE(stays->isKinematic());
}

TEST_F(RewindTest, FreezeHoldsEveryBodyAndUnfreezeReleasesThemWithTheirVelocities) {
    Rigidbody* a = Thrown("A", {0, 100, 0}, {0, 10, 0}, {0, 3, 0});
    Rigidbody* b = Thrown("B", {20, 100, 0}, {5, 0, 0}, {});
    // This body is kinematic before the freeze, so releasing everything must not make it dynamic.
    GameObject* k = Create("Lift");
    k->AddComponent<BoxCollider>();
    auto* kin = k->AddComponent<Rigidbody>();
    kin->SetKinematic(true);
    Steps(10);
    const Pose a0 = PoseOf(a), b0 = PoseOf(b);

    rewind->FreezeAll();
    EXPECT_TRUE(TimeRewind::IsFrozen());
    Steps(50);
    ExpectNear(a0, a, 1e-5f);
    ExpectNear(b0, b, 1e-5f);

    rewind->UnfreezeAll();
    EXPECT_FALSE(TimeRewind::IsFrozen());
    EXPECT_LT(Vector3::Distance(a->velocity(), a0.v), 1e-3f);
    EXPECT_LT(Vector3::Distance(b->velocity(), b0.v), 1e-3f);
    EXPECT_TRUE(kin->isKinematic()) << "a kinematic body keeps its own flag";
    Steps(10);
    EXPECT_GT(a->transform()->position().y, a0.p.y);
    // At a speed of 5, ten steps cover about 1.0, so 0.5 is passed only if the body really moves
    // on with its old velocity.
    EXPECT_GT(b->transform()->position().x, b0.p.x + 0.5f);
}

TEST_F(RewindTest, StopThenFreezeThenUnfreezeResumesFromTheRewoundMoment) {
    // The mission's flow: a rewind stops, the world holds still for a while, then goes on.
    Rigidbody* a = Thrown("A", {0, 100, 0}, {2, 30, 0}, {0, 1, 0});
    Steps(100);
    const Pose back = PoseOf(a);
    Steps(100);
    rewind->StartRewind();
    Steps(100);
    rewind->StopRewind();
    // No step runs between stopping and freezing, so the freeze takes hold of the bodies at the
    // rewound moment, with the velocities the rewind has just given back.
    rewind->FreezeAll();
    EXPECT_TRUE(a->isKinematic());
    Steps(50);
    ExpectNear(back, a);
    rewind->UnfreezeAll();
    EXPECT_FALSE(a->isKinematic());
    EXPECT_LT(Vector3::Distance(a->velocity(), back.v), 1e-3f);
}

TEST_F(RewindTest, ABodyKinematicBeforeTheRewindIsGivenBackKinematic) {
    Rigidbody* a = Thrown("A", {0, 100, 0}, {0, 0, 10}, {});
    Steps(50);
    a->SetKinematic(true);  // e.g. held by a station
    Steps(20);
    rewind->StartRewind();
    // Far enough back to reach the time when the body still moved freely. The flag given back is
    // the one it had when the rewind started, not the one of the replayed moment.
    Steps(40);
    rewind->StopRewind();
    EXPECT_TRUE(a->isKinematic());
}

TEST_F(RewindTest, SceneLoadDropsTheHistoryAndEndsRewindAndFreeze) {
    Thrown("A", {0, 100, 0}, {0, 0, 10}, {});
    Steps(30);
    rewind->FreezeAll();
    ASSERT_TRUE(TimeRewind::IsFrozen());
    // Called directly, without loading a scene, to test the facility's own cleanup.
    rewind->SceneUnloading();
    EXPECT_FALSE(TimeRewind::IsFrozen());
    EXPECT_EQ(rewind->historySteps(), 0u);
    rewind->StartRewind();  // nothing recorded: nothing moves, nothing breaks
    Steps(5);
    rewind->StopRewind();
}

// Uses no fixture, so no facility is installed: the static queries must answer without an
// instance.
TEST(RewindFlags, FalseWithoutAnInstalledFacility) {
    EXPECT_EQ(TimeRewind::Current(), nullptr);
    EXPECT_FALSE(TimeRewind::IsRewinding());
    EXPECT_FALSE(TimeRewind::IsFrozen());
}

}  // namespace
}  // namespace kestrel::testing
