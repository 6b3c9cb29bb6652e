// The tracked machines of the missions (excavator, rock breaker, bulldozer) turn from rest: on
// the spot under steer alone, about the inner track under throttle and full steer, on flat
// ground and on a gentle slope, also when a station has just frozen the machine and handed the
// controls back; let go, they stand where they are.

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

INSTANTIATE_TEST_SUITE_P(Rigs, TrackedTurnsTest,
                         ::testing::Values(Rig::Excavator, Rig::RockBreaker, Rig::Bulldozer),
                         [](const ::testing::TestParamInfo<Rig>& info) {
                             return RigName(info.param);
                         });

}  // namespace
}  // namespace kestrel::testing
