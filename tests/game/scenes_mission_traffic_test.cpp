// The traffic of the city missions off the city grid (build indices 20, 24, 25, 27, 28): each
// mission's rings carry their cars, painted and on their loops, the player's vehicles marked for
// the cars' sensors, and for a minute of game time every car keeps to its ring's lane, out of
// the work area, and drives on.

#include <map>
#include <string>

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
    ::testing::Values(Case{20, {{"BulldozerBody/PlayerSensor", "Player"}}},
                      Case{24,
                           {{"Excavator/PlayerSensor", "Player"},
                            {"ExcavatorWork/StopTrafficSensor", "StopTraffic"}}},
                      Case{25,
                           {{"Excavator/PlayerSensor", "Player"},
                            {"ExcavatorPickWork/StopTrafficSensor", "StopTraffic"},
                            {"ExcavatorDropWork/StopTrafficSensor", "StopTraffic"},
                            {"Truck0Body/PlayerSensor", "Player"},
                            {"Truck0Trailer/TrailerSensor", "Trailer"}}},
                      Case{27, {{"Excavator/PlayerSensor", "Player"}}},
                      Case{28,
                           {{"Truck0Body/PlayerSensor", "Player"},
                            {"Truck0Trailer/TrailerSensor", "Trailer"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return "BuildIndex" + std::to_string(info.param.buildIndex);
    });

}  // namespace
}  // namespace kestrel::testing
