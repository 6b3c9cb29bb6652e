// The player's truck rigs on real physics: they stand, drive and turn with the trailer
// following on its hitch, hold still when parked on a slope, and carry the tags the goals and
// fall zones look for.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes_fixture.h"
#include "vehicle/anti_roll_bar.h"

namespace kestrel::testing {
namespace {

using scenes::BuildTruckRig;
using scenes::TruckRig;

class TruckRigTest : public ScenesFixture {
protected:
    GameObject* Ground(Vector3 size = {600, 1, 600}, float degrees = 0.0f) {
        GameObject* g = Create("Ground");
        const Quaternion q = Quaternion::AngleAxis(-degrees, Vector3::right());
        g->transform()->SetPositionAndRotation(q * Vector3(0, -size.y * 0.5f, 0), q);
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    static float Upright(const Rigidbody* body) {
        return Vector3::Dot(body->transform()->up(), Vector3::up());
    }
};

TEST_F(TruckRigTest, EveryModelStandsOnAllTenWheelsWithItsTrailerOnTheHitch) {
    for (int t = 0; t < scenes::kTruckCount; ++t) {
        SCOPED_TRACE("truck " + std::to_string(t));
        world.Clear();
        Ground();
        TruckRig rig = BuildTruckRig(world, t, "Rig", {0, 0, 0}, 0.0f);
        rig.car->externalInput = kParked;
        StepSeconds(3.0f);
        int grounded = 0;
        for (WheelCollider* w : rig.car->Wheels())
            grounded += w->isGrounded() ? 1 : 0;
        for (WheelCollider* w : rig.trailer->GetComponentsInChildren<WheelCollider>())
            grounded += w->isGrounded() ? 1 : 0;
        EXPECT_EQ(grounded, 10);
        auto* hitch = rig.root->GetComponent<scenes::TrailerHitch>();
        ASSERT_NE(hitch, nullptr);
        EXPECT_LT(hitch->Gap(), 0.05f);
        EXPECT_GT(Upright(rig.truckBody), 0.99f);
        EXPECT_GT(Upright(rig.trailerBody), 0.99f);
        EXPECT_LT(rig.truckBody->velocity().magnitude(), 0.05f);
    }
}

TEST_F(TruckRigTest, TheTrailerFollowsThroughATurnAndStaysCoupled) {
    Ground();
    TruckRig rig = BuildTruckRig(world, 0, "Rig", {0, 0, 0}, 0.0f);
    auto* hitch = rig.root->GetComponent<scenes::TrailerHitch>();
    float worstGap = 0.0f;
    // Straight on, then a right-hand half circle of about 20 m radius.
    const Vector3 points[] = {{0, 0, 40}, {15, 0, 60}, {35, 0, 60}, {45, 0, 40}, {45, 0, 20}};
    for (Vector3 p : points) {
        ASSERT_TRUE(DriveTo(rig.car, p, 5.0f, 28.0f, 40.0f))
            << "did not reach " << p.x << "," << p.z;
        worstGap = std::max(worstGap, hitch->Gap());
    }
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_GT(Upright(rig.truckBody), 0.95f);
    EXPECT_GT(Upright(rig.trailerBody), 0.95f);
    // The trailer is behind the truck, along the truck's own heading.
    const Vector3 behind =
        rig.truck->transform()->InverseTransformPoint(rig.trailer->transform()->position());
    EXPECT_LT(behind.z, -6.0f);
    EXPECT_LT(std::fabs(behind.x), 2.5f);
}

// The rear tandem scrubs round a tight turn: at full lock every model keeps most of the speed
// it reaches going straight with the same light throttle (the trailer in tow).
TEST_F(TruckRigTest, EveryModelTurnsAtFullLockWithoutBeingHeldBack) {
    auto speedAfter = [&](int truck, float steer) {
        world.Clear();
        Ground();
        TruckRig rig = BuildTruckRig(world, truck, "Rig", {0, 0, 0}, 0.0f);
        rig.car->externalInput = kParked;
        StepSeconds(1.0f);
        rig.car->externalInput = DriveInput{0.3f, 0.0f, steer, 0.0f};
        StepSeconds(6.0f);
        return rig.truckBody->velocity().magnitude();
    };
    for (int t = 0; t < scenes::kTruckCount; ++t) {
        SCOPED_TRACE("truck " + std::to_string(t));
        const float straight = speedAfter(t, 0.0f);
        ASSERT_GT(straight, 1.0f);
        for (const float steer : {1.0f, -1.0f}) {
            EXPECT_GT(speedAfter(t, steer), 0.5f * straight) << "steer " << steer;
        }
    }
}

// Scenery is solid: a truck driven straight at a tree or a rock stops against it.
TEST_F(TruckRigTest, TreesAndRocksStopATruckDrivenIntoThem) {
    struct Case {
        const char* what;
        std::function<void(World&)> place;
    };
    const Case cases[] = {
        {"tree",
         [](World& w) {
             scenes::terrain::Tree(w, "Tree", {0, 0, 20}, 1.4f);
         }},
        {"rock",
         [](World& w) {
             scenes::terrain::Rock(w, "Rock", {0, 0, 20}, {3.2f, 2.0f, 2.6f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Clear();
        Ground();
        c.place(world);
        TruckRig rig = BuildTruckRig(world, 0, "Rig", {0, 0, 0}, 0.0f);
        rig.car->externalInput = DriveInput{0.6f, 0.0f, 0.0f, 0.0f};
        StepSeconds(10.0f);
        EXPECT_LT(rig.truck->transform()->position().z, 19.0f) << "drove through it";
    }
}

// A parked rig stays where it was left: on the flat with no input at all (no pedal, no
// handbrake) and on the handbrake facing up or down a 15-degree slope, for a minute each.
TEST_F(TruckRigTest, AParkedRigDoesNotCreep) {
    struct Case {
        const char* name;
        float slope;  // degrees, uphill ahead of the truck; negative faces downhill
        DriveInput input;
    };
    const Case cases[] = {
        {"flat, no input", 0.0f, DriveInput{}},
        {"15 degrees uphill, handbrake", 15.0f, kParked},
        {"15 degrees downhill, handbrake", -15.0f, kParked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Clear();
        Ground({600, 1, 600}, c.slope);
        TruckRig rig = BuildTruckRig(world, 0, "Rig", {0, 0, 0}, 0.0f);
        rig.root->transform()->SetRotation(Quaternion::AngleAxis(-c.slope, Vector3::right()));
        rig.car->externalInput = c.input;
        StepSeconds(2.0f);
        const Vector3 truckBefore = rig.truck->transform()->position();
        const Vector3 trailerBefore = rig.trailer->transform()->position();
        StepSeconds(60.0f);
        EXPECT_LT(Vector3::Distance(truckBefore, rig.truck->transform()->position()), 0.3f);
        EXPECT_LT(Vector3::Distance(trailerBefore, rig.trailer->transform()->position()), 0.3f);
    }
}

// The trailer follows a slalom at 25 km/h without swinging out far, and trails straight again
// once the road is straight.
TEST_F(TruckRigTest, TheTrailerFollowsASlalomAndStraightensAfter) {
    Ground();
    TruckRig rig = BuildTruckRig(world, 0, "Rig", {0, 0, -250}, 0.0f);
    rig.car->externalInput = kParked;
    StepSeconds(1.0f);
    auto trailerAngle = [&] {
        Vector3 a = rig.truck->transform()->forward();
        Vector3 b = rig.trailer->transform()->forward();
        a.y = b.y = 0.0f;
        return Vector3::Angle(a, b);
    };
    // Gates 25 m apart, 4 m either side of the line, then 80 m straight on.
    float worst = 0.0f;
    const float cruise = 25.0f;
    for (int gate = 0; gate < 8; ++gate) {
        const float x = gate % 2 == 0 ? 4.0f : -4.0f;
        const Vector3 target{x, 0, -220.0f + 25.0f * static_cast<float>(gate)};
        const int frames = 20 * 60;
        bool reached = false;
        for (int i = 0; i < frames && !reached; ++i) {
            Vector3 local = rig.truck->transform()->InverseTransformPoint(target);
            local.y = 0.0f;
            reached = local.z < 1.0f;
            const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            DriveInput in;
            in.steer = Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f);
            if (rig.car->speed < cruise)
                in.throttle = 1.0f;
            else if (rig.car->speed > cruise + 2.0f)
                in.brake = 0.5f;
            rig.car->externalInput = in;
            Step(1, 1.0f / 60.0f);
            if (rig.truck->transform()->position().z > -215.0f)
                worst = std::max(worst, trailerAngle());
        }
        ASSERT_TRUE(reached) << "gate " << gate;
    }
    EXPECT_LT(worst, 60.0f);
    EXPECT_GT(worst, 5.0f) << "the slalom did not turn";
    ASSERT_TRUE(DriveTo(rig.car, rig.truck->transform()->TransformPoint({0, 0, 80}), 4.0f, cruise));
    EXPECT_LT(trailerAngle(), 10.0f);
}

// Every model pulls away from a standstill up level 1's steepest stretch of track (the ridge,
// about 5 degrees) and up a 15-degree side slope of the valley, its trailer in tow.
TEST_F(TruckRigTest, EveryModelClimbsFromAStandstill) {
    for (const float slope : {5.0f, 15.0f}) {
        for (int t = 0; t < scenes::kTruckCount; ++t) {
            SCOPED_TRACE(std::to_string(slope) + " degrees, truck " + std::to_string(t));
            world.Clear();
            const Quaternion q = Quaternion::AngleAxis(-slope, Vector3::right());
            Ground({600, 1, 600}, slope);
            TruckRig rig = BuildTruckRig(world, t, "Rig", {0, 0, 0}, 0.0f);
            rig.root->transform()->SetRotation(q);
            rig.car->externalInput = kParked;
            StepSeconds(2.0f);
            const Vector3 start = rig.truck->transform()->position();
            rig.car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
            StepSeconds(10.0f);
            const float climbed =
                Vector3::Dot(rig.truck->transform()->position() - start, q * Vector3::forward());
            EXPECT_GT(climbed, 10.0f);
        }
    }
}

// Driven into a tree or a rock at 30 km/h, head on or off-centre, a truck backs away at once.
TEST_F(TruckRigTest, ATruckThatHitATreeOrARockBacksOut) {
    struct Case {
        const char* what;
        float offset;  // of the obstacle from the truck's line, metres
    };
    const Case cases[] = {{"tree", 0.0f}, {"tree", 1.0f}, {"rock", 0.0f}, {"rock", -0.8f}};
    for (const Case& c : cases) {
        for (const int t : {0, scenes::kTruckCount - 1}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.offset) + ", truck " +
                         std::to_string(t));
            world.Clear();
            Ground();
            if (std::string(c.what) == "tree")
                scenes::terrain::Tree(world, "Tree", {c.offset, 0, 40}, 1.4f);
            else
                scenes::terrain::Rock(world, "Rock", {c.offset, 0, 40}, {3.2f, 2.0f, 2.6f});
            TruckRig rig = BuildTruckRig(world, t, "Rig", {0, 0, 0}, 0.0f);
            rig.car->externalInput = kParked;
            StepSeconds(1.0f);
            float top = 0.0f;
            bool stopped = false;
            for (int i = 0; i < 20 * 60 && !stopped; ++i) {
                rig.car->externalInput = DriveInput{rig.car->speed < 30.0f ? 1.0f : 0.0f, 0, 0, 0};
                Step(1, 1.0f / 60.0f);
                top = std::max(top, rig.car->speed);
                stopped = rig.truck->transform()->position().z > 25.0f && rig.car->speed < 2.0f;
            }
            ASSERT_TRUE(stopped) << "did not hit it";
            EXPECT_GT(top, 28.0f);
            StepSeconds(0.5f);
            const Vector3 hit = rig.truck->transform()->position();
            rig.car->externalInput = DriveInput{0.0f, 1.0f, 0.0f, 0.0f};
            StepSeconds(5.0f);
            EXPECT_GT(hit.z - rig.truck->transform()->position().z, 5.0f) << "stuck";
            EXPECT_GT(Upright(rig.truckBody), 0.95f);
        }
    }
}

TEST_F(TruckRigTest, AParkedRigHoldsStillOnASlope) {
    Ground({600, 1, 600}, 6.0f);
    TruckRig rig = BuildTruckRig(world, 0, "Rig", {0, 0, 0}, 0.0f);
    // Turned with the slope about the ground point, facing uphill.
    rig.root->transform()->SetRotation(Quaternion::AngleAxis(-6.0f, Vector3::right()));
    rig.car->externalInput = kParked;
    StepSeconds(2.0f);
    const Vector3 before = rig.truck->transform()->position();
    StepSeconds(5.0f);
    EXPECT_LT(Vector3::Distance(before, rig.truck->transform()->position()), 0.1f);
}

// Driving where a player drives must not roll the truck or its trailer over: across a side slope at
// walking pace with the steering swept from lock to lock (turning uphill and downhill), and a
// full-lock turn at speed on the flat. Measured against the ground under it, the truck's body stays
// within a few degrees of the ground's normal; its uphill wheels lifting would show long before a
// tip.
TEST_F(TruckRigTest, NoModelRollsOverOnASideSlopeOrInAFullLockTurn) {
    struct Case {
        const char* name;
        float sideSlope;  // degrees, the ground falling away to the truck's right
        float cruiseKmh;
        bool sweep;  // steering swept lock to lock every 5 s, else full right lock
        float seconds;
    };
    const Case cases[] = {
        {"15 degree side slope at 10 km/h, steering swept", 15.0f, 10.0f, true, 8.0f},
        {"25 degree side slope at 10 km/h, steering swept", 25.0f, 10.0f, true, 8.0f},
        {"flat, full lock at 35 km/h", 0.0f, 35.0f, false, 5.0f},
        // Near the truck's own limit (about 44 degrees): the trailer must not go first.
        {"40 degree side slope at 10 km/h, steering swept", 40.0f, 10.0f, true, 8.0f},
    };
    for (const Case& c : cases) {
        for (int t = 0; t < scenes::kTruckCount; ++t) {
            SCOPED_TRACE(std::string(c.name) + ", truck " + std::to_string(t));
            world.Clear();
            const Quaternion tilt = Quaternion::AngleAxis(c.sideSlope, Vector3::forward());
            GameObject* g = Create("Ground");
            g->transform()->SetPositionAndRotation(tilt * Vector3(0, -0.5f, 0), tilt);
            g->AddComponent<BoxCollider>()->size = {600, 1, 600};
            TruckRig rig = BuildTruckRig(world, t, "Rig", {0, 0, -250}, 0.0f);
            // Turned with the slope about the ground point under the root.
            rig.root->transform()->SetRotation(tilt);
            rig.car->externalInput = kParked;
            StepSeconds(1.0f);
            const Vector3 normal = tilt * Vector3::up();
            auto drive = [&](float steer) {
                DriveInput in;
                in.steer = steer;
                if (rig.car->speed < c.cruiseKmh)
                    in.throttle = 1.0f;
                else if (rig.car->speed > c.cruiseKmh + 3.0f)
                    in.brake = 0.5f;
                rig.car->externalInput = in;
                Step(1, 1.0f / 60.0f);
            };
            // Up to speed, straight on (on the flat; on the slopes the sweep starts at once).
            for (int i = 0; !c.sweep && i < 30 * 60 && rig.car->speed < c.cruiseKmh; ++i)
                drive(0.0f);
            float worstTilt = 0.0f;
            float worstUp = 1.0f;
            float worstTrailerUp = 1.0f;
            const int frames = static_cast<int>(c.seconds * 60.0f);
            for (int i = 0; i < frames; ++i) {
                const float time = static_cast<float>(i) / 60.0f;
                drive(c.sweep ? std::sin(2.0f * Mathf::PI * time / 5.0f) : 1.0f);
                const Vector3 up = rig.truck->transform()->up();
                worstTilt = std::max(
                    worstTilt,
                    std::acos(std::clamp(Vector3::Dot(up, normal), -1.0f, 1.0f)) * Mathf::Rad2Deg);
                worstUp = std::min(worstUp, Vector3::Dot(up, Vector3::up()));
                worstTrailerUp = std::min(
                    worstTrailerUp, Vector3::Dot(rig.trailer->transform()->up(), Vector3::up()));
            }
            EXPECT_GT(worstUp, 0.5f) << "rolled over";
            EXPECT_GT(worstTrailerUp, 0.5f) << "the trailer rolled over";
            EXPECT_LT(worstTilt, 6.0f) << "leaned off the ground";
            // It did drive: the case is not passed by a truck standing still.
            EXPECT_GT(std::fabs(rig.car->speed), 0.5f * c.cruiseKmh);
        }
    }
}

// The anti-roll bars hold the body level: in a full-lock turn at 35 km/h the truck leans at most
// two thirds as far as it does with its bars taken off.
TEST_F(TruckRigTest, AntiRollBarsKeepTheBodyLevelInATurn) {
    auto worstRoll = [&](int truck, bool bars) {
        world.Clear();
        Ground();
        TruckRig rig = BuildTruckRig(world, truck, "Rig", {0, 0, -250}, 0.0f);
        const auto found = rig.root->GetComponentsInChildren<AntiRollBar>();
        EXPECT_EQ(found.size(), 5u) << "one bar per axle";
        for (AntiRollBar* b : found)
            b->SetEnabled(bars);
        rig.car->externalInput = kParked;
        StepSeconds(1.0f);
        for (int i = 0; i < 30 * 60 && rig.car->speed < 35.0f; ++i) {
            rig.car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
            Step(1, 1.0f / 60.0f);
        }
        float worst = 0.0f;
        for (int i = 0; i < 5 * 60; ++i) {
            rig.car->externalInput = DriveInput{rig.car->speed < 35.0f ? 1.0f : 0.0f, 0, 1, 0};
            Step(1, 1.0f / 60.0f);
            const float lean = std::fabs(rig.truck->transform()->right().y);
            worst = std::max(worst, std::asin(lean) * Mathf::Rad2Deg);
        }
        return worst;
    };
    for (const int t : {0, scenes::kTruckCount - 1}) {
        SCOPED_TRACE("truck " + std::to_string(t));
        const float without = worstRoll(t, false);
        const float with = worstRoll(t, true);
        EXPECT_GT(without, 1.0f) << "the turn does not lean the truck";
        EXPECT_LT(with, without * 0.67f);
    }
}

TEST_F(TruckRigTest, TheFiveModelsCarryTheTagsAndLookDifferent) {
    std::set<std::string> paints;
    std::set<std::string> cabs;
    for (int t = 0; t < scenes::kTruckCount; ++t) {
        TruckRig rig = BuildTruckRig(world, t, "Rig" + std::to_string(t), {t * 20.0f, 0, 0}, 0.0f);
        Step();
        EXPECT_EQ(rig.truck->tag, "PlayerTruck");
        EXPECT_NE(rig.truck->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(rig.trailer->tag, "PlayerTruckTrailer");
        EXPECT_NE(rig.trailer->GetComponent<BoxCollider>(), nullptr);
        GameObject* drop = rig.truck->transform()->Find("DropCollider")->gameObject();
        EXPECT_EQ(drop->tag, "DropCollider");
        ASSERT_NE(drop->GetComponent<BoxCollider>(), nullptr);
        EXPECT_TRUE(drop->GetComponent<BoxCollider>()->isTrigger);
        EXPECT_EQ(drop->GetComponent<BoxCollider>()->attachedRigidbody(), rig.truckBody);
        const scenes::TruckLook& look = scenes::TruckLookOf(t);
        paints.insert(std::to_string(look.paint.r) + "," + std::to_string(look.paint.g) + "," +
                      std::to_string(look.paint.b));
        cabs.insert(std::string(look.bonnet ? "bonnet" : "cab-over") + "@" +
                    std::to_string(look.scale));
    }
    EXPECT_EQ(paints.size(), 5u);
    EXPECT_EQ(cabs.size(), 5u);
}

}  // namespace
}  // namespace kestrel::testing
