// The tracked machines of the missions (excavator, rock breaker, bulldozer) turn from rest: on
// the spot under steer alone, about the inner track under throttle and full steer, on flat
// ground and on a gentle slope, also when a station has just frozen the machine and handed the
// controls back; let go, they stand where they are. Their feel as a table (steer × pedal ×
// ground): a tight pivot with throttle and full steer, a gentle curve at half steer, held on a
// 15° slope without pedal; let go of the pedal at speed while steering, they roll out gently.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "game/levels/BodyFreeze.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/rock_work.h"
#include "scenes_fixture.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::testing {
namespace {

enum class Rig { Excavator, RockBreaker, Bulldozer };
enum class Start { SteerOnly, ThrottleAndSteer, AfterStation };

std::string RigName(Rig rig) {
    switch (rig) {
        case Rig::Excavator:
            return "Excavator";
        case Rig::RockBreaker:
            return "RockBreaker";
        case Rig::Bulldozer:
            return "Bulldozer";
    }
    return "";
}

class TrackedTurnsTest : public ScenesFixture, public ::testing::WithParamInterface<Rig> {
protected:
    /// Ground rising by `degrees` toward +z, its top face through the origin.
    void Ground(float degrees) {
        GameObject* g = Create("Ground");
        const Quaternion q = Quaternion::AngleAxis(-degrees, Vector3::right());
        g->transform()->SetPositionAndRotation(q * Vector3(0, -0.5f, 0), q);
        g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    }

    /// The rig as its missions build it, standing at the origin facing up the slope.
    TrackedController* Build(Rig rig) {
        world.BeginBuild();
        TrackedController* tracks = nullptr;
        scenes::ExcavatorSpec spec;
        if (rig == Rig::Excavator) {
            tracks = scenes::BuildExcavatorRig(world, spec).tracks;
        } else if (rig == Rig::RockBreaker) {
            scenes::MissionScene m = scenes::BuildMission(world, scenes::MissionSpec{});
            scenes::RockBreaker b = scenes::BuildRockBreaker(world, m, spec, false);
            b.root->SetActive(true);
            tracks = b.rig.tracks;
        } else {
            tracks = scenes::BuildBulldozerRig(world, "Bulldozer", {0, 0, 0}, 0.0f).controller;
        }
        tracks->externalInput = DriveInput{};
        world.EndBuild();
        return tracks;
    }

    /// What a hand-over station does: it freezes the machine as it drives in (the throttle
    /// still down), releases it and hides it while the arm is worked, then shows it again where
    /// it stood.
    void StationRound(TrackedController* tracks) {
        GameObject* machine = tracks->gameObject();
        tracks->externalInput = DriveInput{1, 0, 0, 0};
        FreezeBody(machine, *tracks);
        StepSeconds(1.0f);
        tracks->externalInput = DriveInput{};
        ReleaseBody(machine, *tracks);
        machine->SetActive(false);
        StepSeconds(0.5f);
        const Transform* t = machine->transform();
        machine->transform()->SetPositionAndRotation(t->position(), t->rotation());
        machine->SetActive(true);
        StepSeconds(0.5f);
    }

    static float Yaw(const Transform* t) {
        const Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    static Vector2 Ground2(const Transform* t) {
        const Vector3 p = t->position();
        return {p.x, p.z};
    }

    /// The rig standing on ground of `slope` degrees, facing up it, settled.
    TrackedController* Standing(float slope) {
        world.Clear();
        Ground(slope);
        TrackedController* tracks = Build(GetParam());
        StepSeconds(3.0f);
        return tracks;
    }
};

TEST_P(TrackedTurnsTest, TurnsFromRestBothWaysAndStandsWhenLetGo) {
    for (const float slope : {0.0f, 8.0f}) {
        for (const Start start : {Start::SteerOnly, Start::ThrottleAndSteer, Start::AfterStation}) {
            for (const float steer : {1.0f, -1.0f}) {
                SCOPED_TRACE("slope " + std::to_string(slope) + ", start " +
                             std::to_string(static_cast<int>(start)) + ", steer " +
                             std::to_string(steer));
                world.Clear();
                Ground(slope);
                TrackedController* tracks = Build(GetParam());
                const Transform* t = tracks->transform();
                StepSeconds(1.0f);
                if (start == Start::AfterStation)
                    StationRound(tracks);
                const float yaw0 = Yaw(t);
                const Vector2 at0 = Ground2(t);
                const float throttle = start == Start::SteerOnly ? 0.0f : 1.0f;
                tracks->externalInput = DriveInput{throttle, 0, steer, 0};
                StepSeconds(3.0f);
                const float turned = Mathf::DeltaAngle(yaw0, Yaw(t)) * steer;
                EXPECT_GT(turned, 30.0f) << "turned toward the steer";
                if (start == Start::SteerOnly) {
                    // On the slope the skidding tracks slip a little down it as they come
                    // across; before, the machine rolled away down the slope.
                    EXPECT_LT(Vector2::Distance(at0, Ground2(t)), slope > 0.0f ? 2.0f : 0.6f)
                        << "pivots on the spot";
                }

                tracks->externalInput = DriveInput{};
                StepSeconds(1.5f);
                const float yaw1 = Yaw(t);
                const Vector3 at1 = t->position();
                StepSeconds(2.0f);
                EXPECT_NEAR(Mathf::DeltaAngle(yaw1, Yaw(t)), 0.0f, 0.5f) << "creeps round";
                EXPECT_LT(Vector3::Distance(at1, t->position()), 0.05f) << "creeps away";
            }
        }
    }
}

/// One row of the feel table: the input held from rest and what the machine does with it over
/// the two seconds after a two-second start. Turn rates are shares of the rig's maxTurnRate,
/// speeds shares of its top speed; a negative bound is not checked.
struct Feel {
    const char* name;
    float steer;
    float throttle;
    float slope;
    float minRate, maxRate;
    float minSpeed, maxSpeed;
    /// At most this far from where it stood after the four seconds (m).
    float maxMoved;
    /// At least this far up the slope after the four seconds (m).
    float minClimb;
};

constexpr float kNone = -1.0f;

// clang-format off
constexpr Feel kFeel[] = {
    // name                   steer throttle slope  rate         speed          moved  climb
    {"pivot with throttle",    1.0f, 1.0f,  0.0f,  0.75f, 1.1f,  kNone, 0.35f,  kNone, kNone},
    {"curve at half steer",    0.5f, 1.0f,  0.0f,  0.3f,  0.7f,  0.6f,  1.05f,  kNone, kNone},
    {"straight",               0.0f, 1.0f,  0.0f,  kNone, 0.02f, 0.9f,  1.05f,  kNone, kNone},
    {"spin on the spot",       1.0f, 0.0f,  0.0f,  0.75f, 1.1f,  kNone, kNone,  1.0f,  kNone},
    {"half spin on the spot",  0.5f, 0.0f,  0.0f,  0.3f,  0.7f,  kNone, kNone,  1.0f,  kNone},
    {"let go",                 0.0f, 0.0f,  0.0f,  kNone, 0.02f, kNone, kNone,  0.05f, kNone},
    {"turn on the slope",      1.0f, 1.0f, 15.0f,  0.5f,  1.2f,  kNone, kNone,  kNone, kNone},
    {"curve up the slope",     0.5f, 1.0f, 15.0f,  0.1f,  0.7f,  kNone, kNone,  kNone, 2.0f},
    {"climb the slope",        0.0f, 1.0f, 15.0f,  kNone, 0.02f, kNone, kNone,  kNone, 3.0f},
    {"steer held on slope",    1.0f, 0.0f, 15.0f,  kNone, kNone, kNone, kNone,  0.3f,  kNone},
    {"half steer on slope",    0.5f, 0.0f, 15.0f,  kNone, kNone, kNone, kNone,  0.3f,  kNone},
    {"let go on the slope",    0.0f, 0.0f, 15.0f,  kNone, 0.02f, kNone, kNone,  0.3f,  kNone},
};
// clang-format on

TEST_P(TrackedTurnsTest, FeelOverSteerPedalAndGround) {
    for (const Feel& c : kFeel) {
        SCOPED_TRACE(c.name);
        TrackedController* tracks = Standing(c.slope);
        const Transform* t = tracks->transform();
        const Vector2 at0 = Ground2(t);
        tracks->externalInput = DriveInput{c.throttle, 0, c.steer, 0};
        StepSeconds(2.0f);
        const float yaw1 = Yaw(t);
        const Vector2 at1 = Ground2(t);
        StepSeconds(2.0f);
        const float rate = Mathf::DeltaAngle(yaw1, Yaw(t)) / 2.0f / tracks->maxTurnRate;
        const float speed = Vector2::Distance(at1, Ground2(t)) / 2.0f * 3.6f / tracks->maxspeed;
        if (c.minRate != kNone) {
            EXPECT_GE(rate, c.minRate) << "turn rate (share of maxTurnRate)";
        }
        if (c.maxRate != kNone) {
            EXPECT_LE(rate, c.maxRate) << "turn rate (share of maxTurnRate)";
        }
        if (c.minSpeed != kNone) {
            EXPECT_GE(speed, c.minSpeed) << "speed (share of the top speed)";
        }
        if (c.maxSpeed != kNone) {
            EXPECT_LE(speed, c.maxSpeed) << "speed (share of the top speed)";
        }
        if (c.maxMoved != kNone) {
            EXPECT_LT(Vector2::Distance(at0, Ground2(t)), c.maxMoved) << "moved from its place";
        }
        if (c.minClimb != kNone) {
            EXPECT_GT(Ground2(t).y - at0.y, c.minClimb) << "climbed";
        }
    }
}

// Half steer with the throttle down pulls away as briskly as straight ahead: only the turn
// shares the inner row, the pedal keeps its share.
TEST_P(TrackedTurnsTest, HalfSteerKeepsThePedal) {
    float moved[2] = {};
    for (int i = 0; i < 2; ++i) {
        TrackedController* tracks = Standing(0.0f);
        const Vector2 at0 = Ground2(tracks->transform());
        tracks->externalInput = DriveInput{1, 0, i == 0 ? 0.0f : 0.5f, 0};
        StepSeconds(2.0f);
        moved[i] = Vector2::Distance(at0, Ground2(tracks->transform()));
    }
    EXPECT_GT(moved[1], 0.8f * moved[0])
        << "half steer " << moved[1] << " m, straight " << moved[0] << " m in 2 s";
}

// Let go of the pedal at the top speed and steer: the machine rolls out of the turn (no harder
// than 1.8 m/s² on average over the first second, where the tracks' hold without steer stops it
// in about a second), comes to rest and is held there.
TEST_P(TrackedTurnsTest, LetGoOfThePedalAtSpeedWhileSteeringRollsOutGently) {
    for (const float steer : {1.0f, 0.5f, -1.0f}) {
        SCOPED_TRACE("steer " + std::to_string(steer));
        TrackedController* tracks = Standing(0.0f);
        tracks->externalInput = DriveInput{1, 0, 0, 0};
        StepSeconds(5.0f);
        const float top = tracks->speed;
        ASSERT_GT(top, 0.9f * tracks->maxspeed);
        tracks->externalInput = DriveInput{0, 0, steer, 0};
        StepSeconds(1.0f);
        EXPECT_LT((top - tracks->speed) / 3.6f, 1.8f) << "slowed (m/s in the first second)";
        EXPECT_GT(tracks->speed, 0.0f) << "still rolling after a second";
        StepSeconds(4.0f);
        EXPECT_LT(std::fabs(tracks->speed), 0.5f) << "at rest";
        const Vector2 at = Ground2(tracks->transform());
        StepSeconds(1.0f);
        EXPECT_LT(Vector2::Distance(at, Ground2(tracks->transform())), 0.6f) << "held";
    }
}

INSTANTIATE_TEST_SUITE_P(Rigs, TrackedTurnsTest,
                         ::testing::Values(Rig::Excavator, Rig::RockBreaker, Rig::Bulldozer),
                         [](const ::testing::TestParamInfo<Rig>& info) {
                             return RigName(info.param);
                         });

}  // namespace
}  // namespace kestrel::testing
