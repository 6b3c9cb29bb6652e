// Traffic cars on real physics: the traffic rig of the city scenes on a flat ground box, with
// its loop, obstacles and zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/levels/AICarScript.h"
#include "game/levels/PathO.h"
#include "levels_fixture.h"
#include "scenes/builders/traffic.h"

using kestrel::Vector3;
namespace traffic = kestrel::scenes::traffic;

namespace {

// Returns a copy of the script's field of that name, so a test has to ask again after a step. T
// must be the field's exact type, since std::get does not convert.
template <class T>
T FieldOf(AICarScript& car, std::string_view name) {
    auto field = kestrel::FindField(car, name);
    EXPECT_TRUE(field.has_value()) << name;
    return *std::get<T*>(*field);
}

// The loop is a member so that a test can still move its reset point after the car is built. Tests
// that need a new car for each case call Reset first, which also empties the sound log.
class TrafficFixture : public LevelsFixture {
protected:
    TrafficFixture() { Reset(); }

    /// An empty world with the ground, and no sounds played.
    void Reset() {
        world.Clear();
        kestrel::AudioLog::Clear();
        kestrel::GameObject* ground = Create("Ground");
        // The box is 1 m high and centred at y = -0.5, so its top is the road at y = 0. Along z it
        // reaches from -100 to 300, past the last waypoint at 200.
        ground->transform()->SetPosition({0, -0.5f, 100});
        ground->AddComponent<kestrel::BoxCollider>()->size = {200, 1, 400};
    }

    /// A straight loop north along x = 0 from z = 0 to z = 200, and a car at its start.
    traffic::TrafficCar StraightCar(std::vector<Vector3> points = {{0, 0, 20}, {0, 0, 200}},
                                    int start = 0) {
        loop = traffic::BuildTrafficLoop(world, "Loop", points);
        // The car starts at the reset point: put that at the origin facing north.
        loop.resetPoint->SetPositionAndRotation({0, 0.47f, 0}, kestrel::Quaternion::identity());
        return traffic::BuildTrafficCar(world, "Car", traffic::BodyStyle::Saloon, 0, loop, start);
    }

    kestrel::GameObject* Obstacle(const std::string& tag, float z) {
        kestrel::GameObject* box = Create("Obstacle" + tag);
        box->tag = tag;
        box->transform()->SetPosition({0, 1, z});
        box->AddComponent<kestrel::BoxCollider>()->size = {3, 2, 0.5f};
        return box;
    }

    float Brake(const AICarScript& ai) const { return ai.wheelFL->brakeTorque; }

    traffic::TrafficLoop loop;
};

TEST_F(TrafficFixture, BrakesForTaggedObstaclesAndHootsOnlyAtThePlayer) {
    struct Case {
        const char* tag;
        bool brakes;
        bool hoots;
    };
    // "PlayerTruck" begins like "Player" but is expected to do nothing, so tags have to be matched
    // whole and not by their beginning.
    const Case cases[] = {{"Player", true, true},     {"Trailer", true, true},
                          {"Traffic", true, false},   {"StopTraffic", true, false},
                          {"Untagged", false, false}, {"PlayerTruck", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Reset();
        traffic::TrafficCar car = StraightCar();
        Obstacle(c.tag, 25.0f);
        Step(300);  // 6 s: the car reaches the obstacle (or passes where it stood)
        const float z = car.root->transform()->position().z;
        if (c.brakes) {
            // The two bounds work out to 13.31 < z < 19.16. The upper one catches braking too
            // late, the lower one a car that stopped too early or never got going.
            EXPECT_LT(z, 25.0f - 2.15f - 4.19f + 0.5f) << "stops with the obstacle in reach";
            EXPECT_GT(z, 25.0f - 9.19f - 2.5f) << "and not far before it";
            EXPECT_FLOAT_EQ(Brake(*car.ai), 10000000.0f);
            EXPECT_LT(car.body->velocity().magnitude(), 0.3f);
        } else {
            EXPECT_EQ(Brake(*car.ai), 0.0f);
        }
        EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), c.hoots ? 1 : 0);
    }
}

TEST_F(TrafficFixture, EveryBodyStyleRidesOnItsWheelsNotItsAxles) {
    // Standing, then braked hard from its cruising speed: the suspension carries the body's
    // weight (the axle boxes, 0.15 m below the car's origin, stay clear of the road).
    for (int style = 0; style < traffic::kBodyStyleCount; ++style) {
        Reset();
        loop = traffic::BuildTrafficLoop(world, "Loop", {{0, 0, 20}, {0, 0, 200}});
        loop.resetPoint->SetPositionAndRotation({0, 0.47f, 0}, kestrel::Quaternion::identity());
        traffic::TrafficCar car = traffic::BuildTrafficCar(
            world, "Car", static_cast<traffic::BodyStyle>(style), style, loop, 0);
        float lowest = 1.0f;
        for (int f = 0; f < 400; ++f) {
            Step(1);
            // The first 51 frames, about 1 s, are left out so that settling on the suspension does
            // not count as the lowest point.
            if (f > 50)
                lowest = std::min(lowest, car.root->transform()->position().y);
        }
        // With the axle boxes 0.15 m below the origin, an origin at 0.3 still leaves them 0.15 m
        // above the road.
        EXPECT_GT(lowest, 0.3f) << "style " << style;
        EXPECT_GT(car.root->transform()->position().z, 20.0f) << "style " << style;
    }
}

TEST_F(TrafficFixture, DrivesOnOnceTheObstacleIsGone) {
    traffic::TrafficCar car = StraightCar();
    kestrel::GameObject* block = Obstacle("StopTraffic", 25.0f);
    Step(300);
    const float stoppedAt = car.root->transform()->position().z;
    block->SetActive(false);
    Step(1);
    EXPECT_EQ(Brake(*car.ai), 0.0f) << "the next frame's drive step releases the brakes";
    Step(100);
    EXPECT_GT(car.root->transform()->position().z, stoppedAt + 5.0f);
}

TEST_F(TrafficFixture, AnUntaggedObjectHidesThePlayerBehindIt) {
    traffic::TrafficCar car = StraightCar();
    // The near faces are at z = 23.75 and 25.25. Both boxes have the same width and height, so
    // from the road the untagged one covers the player completely and the nearest thing in front
    // has no tag that counts.
    Obstacle("Untagged", 24.0f);
    Obstacle("Player", 25.5f);
    car.root->transform()->SetPosition({0, 0.47f, 13.0f});
    Step(1);
    EXPECT_EQ(Brake(*car.ai), 0.0f);
    EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), 0);
}

TEST_F(TrafficFixture, TheHornSoundsAtMostOncePerTenSeconds) {
    StraightCar();
    Obstacle("Player", 25.0f);
    Step(450);  // 9 s with the player in front from about 2 s on
    EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), 1);
    // A first hoot at about 2 s allows the next at about 12 s. The run ends after 700 frames, or
    // 14 s, well before a third could come at about 22 s.
    Step(250);  // past 10 s after the first
    EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), 2);
}

TEST_F(TrafficFixture, SpeedZonesToggleTheTorque) {
    traffic::TrafficCar car = StraightCar();
    // The zone stands 50 m off the road, so the car does not drive into it and the direct calls
    // below are the only entries.
    kestrel::GameObject* zone = traffic::Zone(world, "Zone", "Increase", {50, 0, 50}, {4, 4, 4});
    Step(1);
    EXPECT_FLOAT_EQ(FieldOf<float>(*car.ai, "requiredmaxtorque"), 1500.0f);
    // The first entry replaces the starting 1500 with 2000, and from then on each entry flips
    // between 500 and 2000. The 1500 does not come back, and no exit is needed between entries.
    const float expected[] = {2000.0f, 500.0f, 2000.0f, 500.0f};
    for (float torque : expected) {
        car.ai->OnTriggerEnter(zone->GetComponent<kestrel::Collider>());
        EXPECT_FLOAT_EQ(FieldOf<float>(*car.ai, "requiredmaxtorque"), torque);
    }
    Step(1);
    EXPECT_FLOAT_EQ(car.ai->maxTorque, 500.0f) << "the torque limit hands it on below top speed";
}

TEST_F(TrafficFixture, IndicatorZonesSetTheStatusAndTheLightsBlink) {
    traffic::TrafficCar car = StraightCar();
    struct Case {
        const char* tag;
        int status;
    };
    const Case cases[] = {
        {"Traffic_LeftIndicator", 1}, {"Traffic_RightIndicator", 2}, {"Traffic_OFFIndicator", 0}};
    Step(1);
    EXPECT_FALSE(car.ai->LftIndicator->activeSelf());
    EXPECT_FALSE(car.ai->RhtIndicator->activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        kestrel::GameObject* zone = traffic::Zone(world, c.tag, c.tag, {50, 0, 50}, {4, 4, 4});
        car.ai->OnTriggerEnter(zone->GetComponent<kestrel::Collider>());
        EXPECT_EQ(car.ai->IndicatorStatus, c.status);
        // Calls left from the zone before have come due after 0.3 s; then over a second the
        // lamp of that side is lit and the other side stays dark.
        Step(15);
        // Counting lit frames over 50 steps, or 1 s, makes the result independent of the blink's
        // phase: a blinking lamp must be lit in some frame, a dark one in none.
        int leftOn = 0, rightOn = 0;
        for (int f = 0; f < 50; ++f) {
            Step(1);
            leftOn += car.ai->LftIndicator->activeSelf() ? 1 : 0;
            rightOn += car.ai->RhtIndicator->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(leftOn > 0, c.status == 1);
        EXPECT_EQ(rightOn > 0, c.status == 2);
    }
}

TEST_F(TrafficFixture, ZonesOnTheRoadAreEnteredAsTheCarDrivesThrough) {
    traffic::TrafficCar car = StraightCar();
    traffic::Zone(world, "Left", "Traffic_LeftIndicator", {0, 1, 30}, {4, 3, 2});
    traffic::Zone(world, "Faster", "Increase", {0, 1, 45}, {4, 3, 2});
    traffic::Zone(world, "Off", "Traffic_OFFIndicator", {0, 1, 60}, {4, 3, 2});
    Obstacle("Player", 90.0f);  // behind the zones: they do not hide it from the sensors
    // One frame budget serves both loops. A car that gets stuck ends them after 1000 frames, or 20
    // s, and fails the checks instead of hanging the run.
    int frames = 0;
    while (car.root->transform()->position().z < 40.0f && ++frames < 1000)
        Step(1);
    EXPECT_EQ(car.ai->IndicatorStatus, 1);
    while (car.root->transform()->position().z < 65.0f && ++frames < 1000)
        Step(1);
    EXPECT_EQ(car.ai->IndicatorStatus, 0);
    // One entry takes 1500 to 2000. If a single pass were counted twice, the second entry would
    // have flipped the value to 500.
    EXPECT_FLOAT_EQ(FieldOf<float>(*car.ai, "requiredmaxtorque"), 2000.0f);
    Step(200);
    EXPECT_LT(car.root->transform()->position().z, 90.0f - 0.25f - 2.15f - 1.0f)
        << "stopped short of the player";
    EXPECT_LT(car.body->velocity().magnitude(), 0.3f);
    EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), 1);
}

TEST_F(TrafficFixture, TheLoopRestartsAtTheResetPointFrozenOnlyTheFirstTime) {
    traffic::TrafficCar car = StraightCar({{0, 0, 20}, {0, 0, 40}, {0, 0, 60}});
    loop.resetPoint->SetPositionAndRotation({0, 0.47f, 1}, kestrel::Quaternion::identity());
    std::vector<float> resets;
    for (int lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lap);
        // Drive to the last waypoint, then on until the jump back.
        int frames = 0;
        // The index is 0 both at the start and after the jump, so the last waypoint, index 2 of
        // three, must be seen first. Waiting for 0 alone would end at once on the first lap. Both
        // loops share the 1500 frames.
        while (car.ai->currentPathobj != 2 && ++frames < 1500)
            Step(1);
        while (car.ai->currentPathobj != 0 && ++frames < 1500)
            Step(1);
        ASSERT_LT(frames, 1500) << "the car never finished its lap";
        EXPECT_NEAR(car.root->transform()->position().z, 1.0f, 0.5f);
        EXPECT_EQ(car.ai->currentPathobj, 0);
        const bool frozen = car.body->constraints == kestrel::RigidbodyConstraints::FreezeAll;
        // The first jump freezes the body and schedules DelayUnfreezecall. The second must do
        // neither, so on that lap the checks after 0.3 s hold because nothing was frozen.
        EXPECT_EQ(frozen, lap == 0);
        EXPECT_EQ(car.ai->IsInvoking("DelayUnfreezecall"), lap == 0);
        Step(15);  // 0.3 s
        EXPECT_EQ(car.body->constraints, kestrel::RigidbodyConstraints::None);
        EXPECT_FALSE(FieldOf<bool>(*car.ai, "FreezeBool"));
        Step(20);
    }
}

// Two delayed calls are pending when the car goes inactive, and they must fare differently:
// DelayUnfreezecall is dropped while HornPlayAgain lives on. Scheduling both in the same way would
// break one half of this test.
TEST_F(TrafficFixture, DisablingCancelsTheUnfreezeButNotTheHornsReturn) {
    traffic::TrafficCar car = StraightCar({{0, 0, 20}, {0, 0, 40}});
    kestrel::GameObject* player = Obstacle("Player", 8.0f);  // in reach: the horn sounds at once
    Step(1);
    EXPECT_EQ(kestrel::AudioLog::Count("car_horn"), 1);
    player->SetActive(false);
    // The lap's end, as the steering sees it: the car on its last waypoint.
    car.ai->currentPathobj = 1;
    // One metre short of the last waypoint at z = 40 is near enough to count as arrived, so a
    // single step ends the lap.
    car.root->transform()->SetPosition({0, 0.47f, 39.0f});
    Step(1);
    ASSERT_EQ(car.body->constraints, kestrel::RigidbodyConstraints::FreezeAll);
    car.root->SetActive(false);
    Step(10);
    car.root->SetActive(true);
    Step(100);
    EXPECT_EQ(car.body->constraints, kestrel::RigidbodyConstraints::FreezeAll)
        << "the unfreeze was cancelled and is not made again";
    EXPECT_FALSE(car.ai->IsInvoking("DelayUnfreezecall"));
    EXPECT_TRUE(car.ai->IsInvoking("HornPlayAgain"));
    // By the end of this about 560 frames, or 11.2 s, have passed since the horn, so its
    // ten-second pause is over.
    Step(450);
    EXPECT_TRUE(FieldOf<bool>(*car.ai, "HornPlayBool"));
}

TEST_F(TrafficFixture, DisablingCancelsPendingIndicatorCalls) {
    traffic::TrafficCar car = StraightCar();
    car.ai->IndicatorStatus = 1;
    Step(3);
    // Which of the two calls is pending after three frames depends on where the blink stands, so
    // either will do.
    ASSERT_TRUE(car.ai->IsInvoking("All_LightsFALSEE") || car.ai->IsInvoking("Left_LightsFALSEE"));
    car.ai->SetEnabled(false);
    EXPECT_FALSE(car.ai->IsInvoking("All_LightsFALSEE"));
    EXPECT_FALSE(car.ai->IsInvoking("Left_LightsFALSEE"));
}

TEST_F(TrafficFixture, ACarWithoutWaypointsNeitherSteersNorAdvances) {
    loop = traffic::BuildTrafficLoop(world, "Empty", {});
    traffic::TrafficCar car =
        traffic::BuildTrafficCar(world, "Car", traffic::BodyStyle::Van, 2, loop, 0);
    // With an empty path even index 0 is out of range, so the steering has to look at the size
    // before it reads a waypoint.
    car.ai->currentPathobj = 0;
    Step(50);
    EXPECT_TRUE(car.ai->path.empty());
    EXPECT_EQ(car.ai->currentPathobj, 0);
    EXPECT_EQ(car.ai->wheelFL->steerAngle, 0.0f);
    EXPECT_TRUE(std::isfinite(car.root->transform()->position().x));
}

TEST_F(TrafficFixture, SteeringIsZeroOnAWaypointUnderTheCar) {
    // Waypoint 0 lies under the reset point, so after the jump the look vector is zero.
    traffic::TrafficCar car = StraightCar({{0, 0, 0}, {0, 0, 30}});
    // Frozen, the car stays exactly above the waypoint. Only its 3 m of height separates the two,
    // so the direction to steer has no sideways or forward part.
    car.body->constraints = kestrel::RigidbodyConstraints::FreezeAll;
    car.root->transform()->SetPosition({0, 3.0f, 0});
    car.ai->distFrompath = 0.0f;  // the car does not count as arrived
    Step(1);
    const float steer = car.ai->wheelFL->steerAngle;
    EXPECT_TRUE(std::isfinite(steer));
    EXPECT_EQ(steer, 0.0f);
}

TEST_F(TrafficFixture, SteersTowardTheWaypointUpToFullLock) {
    struct Case {
        Vector3 waypoint;
        float steer;
    };
    // The steer angle is 20 times the sideways part of the unit vector to the waypoint, seen from
    // the car. For {30, 0, 30} that part is 30 / 42.43 = 0.707, which gives 14.14 degrees. A
    // waypoint straight to the side gives the full 20, negative on the left.
    const Case cases[] = {{{0, 0, 30}, 0.0f},
                          {{30, 0, 0}, 20.0f},
                          {{-30, 0, 0}, -20.0f},
                          {{30, 0, 30}, 20.0f * std::sqrt(0.5f)}};
    for (const Case& c : cases) {
        Reset();
        loop = traffic::BuildTrafficLoop(world, "Loop", {c.waypoint});
        traffic::TrafficCar car =
            traffic::BuildTrafficCar(world, "Car", traffic::BodyStyle::Taxi, 1, loop, 0);
        car.root->transform()->SetPositionAndRotation({0, 0.47f, 0},
                                                      kestrel::Quaternion::identity());
        car.body->constraints = kestrel::RigidbodyConstraints::FreezeAll;
        Step(1);
        EXPECT_NEAR(car.ai->wheelFL->steerAngle, c.steer, 0.05f);
        EXPECT_NEAR(car.ai->wheelFR->steerAngle, c.steer, 0.05f);
    }
}

TEST(PathO, WaypointsAreTheActiveDescendantsDepthFirst) {
    kestrel::World world;
    kestrel::GameObject* group = world.CreateGameObject("Group");
    kestrel::GameObject* a = world.CreateGameObject("A", group->transform());
    world.CreateGameObject("A1", a->transform());
    kestrel::GameObject* b = world.CreateGameObject("B", group->transform());
    world.CreateGameObject("B1", b->transform())->SetActive(false);
    world.CreateGameObject("C", group->transform());
    auto* path = group->AddComponent<PathO>();
    const PathO::Overlay overlay = path->OnDrawGizmos();
    std::vector<std::string> names;
    for (const auto& t : path->path)
        names.push_back(t->gameObject()->name);
    // The group itself is not listed, a child comes right after its parent and before the parent's
    // next sibling, and B1 is left out because it is inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B", "C"}));
    // Four waypoints are joined by three lines, so the drawing does not close the path from C back
    // to A.
    EXPECT_EQ(overlay.lines.size(), 3u);
    EXPECT_EQ(overlay.sphereCentres.size(), 3u) << "every waypoint but the first";
    EXPECT_EQ(overlay.color, kestrel::Color::white());
    world.Clear();
}

}  // namespace
