// The traffic of the city missions off the city grid (build indices 18, 20, 22, 24–29, 31):
// each mission's rings carry their cars, painted and on their loops, the player's vehicles
// marked for the cars' sensors, and for a minute of game time every car keeps to its ring's
// lane, out of the work area, and drives on. Every city mission's loops (the grid's of build
// index 19 too) keep clear of its work areas and stations; the cars queue behind a player's
// machine standing in their lane (or at a crossing's signal) and drive on once it has gone.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/physics/rigidbody.h"
#include "game/levels/PathO.h"
#include "scenes/builders/traffic.h"

#include "engine/core/world.h"
#include "game/levels/AICarScript.h"
#include "game/mechanics/ColorChanger.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

namespace city = scenes::city;

struct Case {
    int buildIndex;
    /// Player vehicles that must carry a sensor marker (path to the marker, its tag).
    std::vector<std::pair<std::string, std::string>> marks;
};

class MissionTrafficTest : public ScenesFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MissionTrafficTest, CarsKeepToTheirRingsOutOfTheWorkForAMinute) {
    const Case& c = GetParam();
    PlayerPrefs::SetInt("Truck", 0);
    PlayerPrefs::SetInt("cc", 1);
    Load(c.buildIndex);
    const city::TrafficPlan plan = city::MissionTrafficPlan(c.buildIndex);
    ASSERT_FALSE(plan.rings.empty());
    int expected = 0;
    for (const city::TrafficRing& ring : plan.rings)
        expected += ring.cars;
    const auto cars = FindObjectsOfType<AICarScript>(true);
    ASSERT_EQ(static_cast<int>(cars.size()), expected);
    for (const auto& [path, tag] : c.marks) {
        GameObject* mark = Obj(path);
        ASSERT_NE(mark, nullptr) << path;
        EXPECT_EQ(mark->tag, tag) << path;
    }

    // Which ring each car drives: "TrafficCar<ring>_<k>".
    std::map<AICarScript*, const city::TrafficRing*> ringOf;
    std::map<AICarScript*, Vector3> last;
    std::map<AICarScript*, float> travelled;
    for (AICarScript* car : cars) {
        const std::string& name = car->gameObject()->name;
        ASSERT_EQ(name.rfind("TrafficCar", 0), 0u) << name;
        const int ring = std::stoi(name.substr(10)) - 1;
        ASSERT_GE(ring, 0);
        ASSERT_LT(ring, static_cast<int>(plan.rings.size()));
        ringOf[car] = &plan.rings[static_cast<std::size_t>(ring)];
        last[car] = car->transform()->position();
        EXPECT_NE(car->GetComponent<ColorChanger>(), nullptr) << name;
    }
    for (int tick = 0; tick < 120; ++tick) {
        StepSeconds(0.5f);
        for (AICarScript* car : cars) {
            const Vector3 p = car->transform()->position();
            const std::string& name = car->gameObject()->name;
            ASSERT_TRUE(city::OnRing(*ringOf[car], p, -0.5f))
                << name << " off its lane at " << p.x << ", " << p.z << " (t " << tick * 0.5f
                << " s)";
            for (const city::WorkArea& area : plan.workAreas)
                ASSERT_FALSE(city::InWorkArea(area, p)) << name << " in the work area";
            ASSERT_GT(p.y, -1.0f) << name << " fell through the road";
            travelled[car] += Vector3::Distance(p, last[car]);
            last[car] = p;
        }
    }
    // About 7 m/s on the straights: every car has driven well round its ring.
    for (AICarScript* car : cars)
        EXPECT_GT(travelled[car], 150.0f) << car->gameObject()->name;
}

INSTANTIATE_TEST_SUITE_P(
    CityMissions, MissionTrafficTest,
    ::testing::Values(
        Case{18,
             {{"Excavator/PlayerSensor", "Player"},
              {"ExcavatorWork/StopTrafficSensor", "StopTraffic"}}},
        Case{20, {{"BulldozerBody/PlayerSensor", "Player"}}},
        Case{22,
             {{"Excavator/PlayerSensor", "Player"},
              {"ExcavatorWork/StopTrafficSensor", "StopTraffic"}}},
        Case{24,
             {{"Excavator/PlayerSensor", "Player"},
              {"ExcavatorWork/StopTrafficSensor", "StopTraffic"}}},
        Case{25,
             {{"Excavator/PlayerSensor", "Player"},
              {"ExcavatorPickWork/StopTrafficSensor", "StopTraffic"},
              {"ExcavatorDropWork/StopTrafficSensor", "StopTraffic"},
              {"Truck0Body/PlayerSensor", "Player"},
              {"Truck0Trailer/TrailerSensor", "Trailer"}}},
        Case{26, {{"Excavator/PlayerSensor", "Player"}, {"RockBreaker/PlayerSensor", "Player"}}},
        Case{27, {{"Excavator/PlayerSensor", "Player"}}},
        Case{28,
             {{"Truck0Body/PlayerSensor", "Player"}, {"Truck0Trailer/TrailerSensor", "Trailer"}}},
        Case{29, {{"Excavator/PlayerSensor", "Player"}, {"RockBreaker/PlayerSensor", "Player"}}},
        Case{31,
             {{"Excavator/PlayerSensor", "Player"},
              {"ExcavatorWork/StopTrafficSensor", "StopTraffic"},
              {"Crossing1StopLine1", "StopTraffic"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return "BuildIndex" + std::to_string(info.param.buildIndex);
    });

// ---- Every loop clear of the work and the stations ---------------------------------------------

/// Closest a loop may come to a station's (or goal's) centre: a machine working there reaches
/// about 3.5 m round it, a car 1 m either side of its lane, with a metre and a half to spare.
/// (The closest by design: the sinkhole mission's heap station on the square's south pavement,
/// 7.0 m, and the avenue's open lane beside the potholes of its closed one, 7.5 m.)
constexpr float kStationClearance = 6.0f;

class CityLoopsTest : public ScenesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CityLoopsTest, EveryLoopKeepsClearOfTheWorkAreasAndStations) {
    const int b = GetParam();
    PlayerPrefs::SetInt("Truck", 0);
    PlayerPrefs::SetInt("cc", 1);
    Load(b);
    const city::TrafficPlan plan = city::MissionTrafficPlan(b);
    const auto loops = FindObjectsOfType<PathO>(true);
    ASSERT_FALSE(loops.empty());
    // The stations and goals: whatever the guidance pointer may be sent to, shown or not yet.
    std::vector<GameObject*> stations;
    for (GameObject* o : world.AllObjects()) {
        if (o->tag == "ArrowTarget")
            stations.push_back(o);
    }
    ASSERT_FALSE(stations.empty());
    for (PathO* loop : loops) {
        std::vector<Vector3> points;
        for (GameObject* o : world.AllObjects()) {
            if (o->transform()->parent() == loop->transform())
                points.push_back(o->transform()->position());
        }
        ASSERT_GE(points.size(), 4u) << loop->gameObject()->name;
        // Along every leg, the last back to the first, a sample each half metre.
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Vector3 a = points[k], c = points[(k + 1) % points.size()];
            const int steps = std::max(1, static_cast<int>(Vector3::Distance(a, c) * 2.0f));
            for (int i = 0; i <= steps; ++i) {
                const Vector3 p =
                    Vector3::Lerp(a, c, static_cast<float>(i) / static_cast<float>(steps));
                for (const city::WorkArea& area : plan.workAreas)
                    ASSERT_FALSE(city::InWorkArea(area, p))
                        << loop->gameObject()->name << " crosses a work area at " << p.x << ", "
                        << p.z;
                for (GameObject* st : stations) {
                    Vector3 d = st->transform()->position() - p;
                    d.y = 0.0f;
                    ASSERT_GE(d.magnitude(), kStationClearance)
                        << loop->gameObject()->name << " passes " << st->name << " at " << p.x
                        << ", " << p.z;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CityMissions, CityLoopsTest,
                         ::testing::Values(18, 19, 20, 22, 24, 25, 26, 27, 28, 29, 31),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "BuildIndex" + std::to_string(info.param);
                         });

// ---- Cars stop for the player's machine --------------------------------------------------------

struct QueueCase {
    int buildIndex;
    /// The player's drive-mode machine at the load, stood across the first ring's longer side
    /// (north or west).
    std::string vehicle;
    /// Where along that side it stands (x or z); where no car is when not a number.
    float along = std::numeric_limits<float>::quiet_NaN();
};

class MissionTrafficQueueTest : public ScenesFixture,
                                public ::testing::WithParamInterface<QueueCase> {};

TEST_P(MissionTrafficQueueTest, CarsQueueBehindTheMachineAndDriveOnOnceItHasGone) {
    const QueueCase& c = GetParam();
    PlayerPrefs::SetInt("Truck", 0);
    PlayerPrefs::SetInt("cc", 1);
    Load(c.buildIndex);
    const city::TrafficPlan plan = city::MissionTrafficPlan(c.buildIndex);
    ASSERT_FALSE(plan.rings.empty());
    const city::TrafficRing& ring = plan.rings.front();
    GameObject* machine = Obj(c.vehicle);
    ASSERT_NE(machine, nullptr);
    auto* body = machine->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    const Vector3 home = machine->transform()->position();
    const Quaternion homeRotation = machine->transform()->rotation();
    std::vector<AICarScript*> ringCars;
    for (AICarScript* car : FindObjectsOfType<AICarScript>(true)) {
        if (car->gameObject()->name.rfind("TrafficCar1_", 0) == 0)
            ringCars.push_back(car);
    }
    ASSERT_GE(ringCars.size(), 3u);
    StepSeconds(3.0f);  // the manager's hand-back of the driving controls

    // The side: the north (along x) or the west (along z), whichever is longer.
    const bool north = ring.east - ring.west >= ring.north - ring.south;
    const float from = (north ? ring.west : ring.south) + ring.cornerRadius + 10.0f;
    const float to = (north ? ring.east : ring.north) - ring.cornerRadius - 10.0f;
    ASSERT_LT(from, to);
    auto onSide = [&](float along) {
        return north ? Vector3(along, home.y, ring.north) : Vector3(ring.west, home.y, along);
    };
    float along = c.along;
    if (std::isnan(along)) {
        float best = -1.0f;
        for (float a = from; a <= to; a += 1.0f) {
            float nearest = std::numeric_limits<float>::max();
            for (AICarScript* car : ringCars)
                nearest =
                    std::min(nearest, Vector3::Distance(car->transform()->position(), onSide(a)));
            if (nearest > best) {
                best = nearest;
                along = a;
            }
        }
    }
    // Across the lane: facing north on the north side, east on the west side.
    machine->transform()->SetPositionAndRotation(
        onSide(along), Quaternion::Euler(0.0f, north ? 0.0f : 90.0f, 0.0f));
    body->SetVelocity(Vector3::zero());

    for (int tick = 0; tick < 300; ++tick) {
        StepSeconds(0.1f);
        const Vector3 at = machine->transform()->position();
        for (AICarScript* car : ringCars) {
            const Vector3 p = car->transform()->position();
            // No car drives into the machine: along the lane its half width (1.6 m) and a car's
            // half length (2.2 m); across it its half length (3.3 m) and a car's half width.
            const float dAlong = north ? p.x - at.x : p.z - at.z;
            const float dAcross = north ? p.z - at.z : p.x - at.x;
            ASSERT_FALSE(std::fabs(dAlong) < 3.6f && std::fabs(dAcross) < 4.0f)
                << car->gameObject()->name << " ran into the machine at " << p.x << ", " << p.z
                << " (t " << tick * 0.1f << " s)";
        }
    }
    // After half a minute the loop's cars wait behind it (nothing else stops them).
    std::map<AICarScript*, Vector3> waitedAt;
    for (AICarScript* car : ringCars) {
        if (car->GetComponent<Rigidbody>()->velocity().magnitude() < 0.5f)
            waitedAt[car] = car->transform()->position();
    }
    EXPECT_GE(waitedAt.size(), 2u);
    // The machine drives off (put back where it started): the queue clears.
    machine->transform()->SetPositionAndRotation(home, homeRotation);
    body->SetVelocity(Vector3::zero());
    std::map<AICarScript*, float> travelled;
    for (int tick = 0; tick < 60; ++tick) {
        StepSeconds(0.5f);
        for (auto& [car, p] : waitedAt) {
            travelled[car] += Vector3::Distance(car->transform()->position(), p);
            p = car->transform()->position();
        }
    }
    for (const auto& [car, metres] : travelled)
        EXPECT_GT(metres, 40.0f) << car->gameObject()->name << " still waits";
}

INSTANTIATE_TEST_SUITE_P(
    CityMissions, MissionTrafficQueueTest,
    ::testing::Values(QueueCase{18, "Excavator"}, QueueCase{20, "BulldozerBody"},
                      QueueCase{22, "Excavator"}, QueueCase{24, "Excavator"},
                      QueueCase{26, "Excavator"}, QueueCase{27, "Excavator"},
                      QueueCase{29, "Excavator"},
                      // At the crossing: the signal holds the cars short of it.
                      QueueCase{31, "Excavator", 3.0f}),
    [](const ::testing::TestParamInfo<QueueCase>& info) {
        return "BuildIndex" + std::to_string(info.param.buildIndex);
    });

// The crossing's signal turns red while the excavator is near it and green once it has gone, and
// the cars it holds wait at the stop line, short of the crossing.
class CrossingSignalTest : public ScenesFixture {};

TEST_F(CrossingSignalTest, HoldsTheCarsWhileTheExcavatorIsNear) {
    PlayerPrefs::SetInt("cc", 1);
    Load(31);
    const city::Crossing crossing = city::MissionTrafficPlan(31).crossings.at(0);
    const city::WorkArea stop = crossing.stopLines.at(0);
    GameObject* root = Obj("Crossing1");
    ASSERT_NE(root, nullptr);
    auto* signal = root->GetComponent<scenes::traffic::CrossingSignal>();
    ASSERT_NE(signal, nullptr);
    GameObject* machine = Obj("Excavator");
    StepSeconds(3.0f);
    EXPECT_FALSE(signal->holding);
    EXPECT_FALSE(Active("Crossing1StopLine1"));
    EXPECT_TRUE(Active("Crossing1Green"));
    EXPECT_FALSE(Active("Crossing1Red"));
    // On the pavement south of the avenue, 10 m short of the lanes: red.
    machine->transform()->SetPositionAndRotation({4.0f, 0.5f, -17.0f}, Quaternion::identity());
    machine->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    StepSeconds(20.0f);
    EXPECT_TRUE(signal->holding);
    EXPECT_EQ(signal->holds, 1);
    EXPECT_TRUE(Active("Crossing1StopLine1"));
    EXPECT_TRUE(Active("Crossing1Red"));
    EXPECT_FALSE(Active("Crossing1Green"));
    // West-bound cars: none in the crossing, the first ones stopped just east of the stop line.
    const float west = crossing.watch.centre.x - crossing.watch.size.x * 0.5f;
    int waiting = 0;
    for (AICarScript* car : FindObjectsOfType<AICarScript>()) {
        const Vector3 p = car->transform()->position();
        if (std::fabs(p.z - stop.centre.z) > 2.0f)
            continue;
        EXPECT_FALSE(p.x > west && p.x < stop.centre.x) << car->gameObject()->name;
        if (p.x > stop.centre.x && p.x < stop.centre.x + 30.0f &&
            car->GetComponent<Rigidbody>()->velocity().magnitude() < 0.5f)
            ++waiting;
    }
    EXPECT_GE(waiting, 2);
    // Back in the works yard: still red for a few seconds (it might turn back), then green.
    machine->transform()->SetPositionAndRotation({20.0f, 0.5f, -50.0f}, Quaternion::identity());
    StepSeconds(signal->releaseDelay - 1.0f);
    EXPECT_TRUE(signal->holding);
    StepSeconds(1.5f);
    EXPECT_FALSE(signal->holding);
    EXPECT_EQ(signal->holds, 1);
    EXPECT_FALSE(Active("Crossing1StopLine1"));
    EXPECT_TRUE(Active("Crossing1Green"));
}

}  // namespace
}  // namespace kestrel::testing
