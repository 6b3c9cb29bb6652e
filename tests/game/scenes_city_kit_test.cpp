// The city kit: where the road is, the block loops' lanes and turns, and a truck over a bridge
// on real physics; the market square and the harbour build cleanly.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "scenes/builders/city.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

namespace city = scenes::city;

class CityKitTest : public ScenesFixture {};

TEST_F(CityKitTest, OnRoadIsTheAsphaltBetweenTheBlocks) {
    const city::Layout l;  // 5 × 5 blocks of 60 m, 14 m roads: road 1 at x = 74
    struct Case {
        Vector3 p;
        bool road;
    };
    const Case cases[] = {
        {{74, 0, 30}, true},          // on road 1, between blocks
        {{74 + 6.9f, 0, 30}, true},   // at its east kerb
        {{74 + 7.1f, 0, 30}, false},  // on the pavement beyond it
        {{74, 0, 74}, true},          // a junction
        {{81.5f, 0, 81.5f}, true},    // a rounded-off corner of block (1, 1)
        {{84, 0, 84}, false},         // inside that corner's kerb
        {{110, 0, 110}, false},       // in the middle of a block
        {{-7.5f, 0, 30}, false},      // outside the outer road
        {{30, 0, 370 + 6.5f}, true},  // the outer north road
    };
    for (const Case& c : cases)
        EXPECT_EQ(city::OnRoad(l, c.p), c.road) << c.p.x << ", " << c.p.z;
}

TEST_F(CityKitTest, ABlockLoopKeepsToItsLaneAndTurnsRightRoundTheBlock) {
    const city::Layout l;
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const std::vector<Vector3> points = city::BlockLoopPoints(l, 1, 2, side);
        ASSERT_GT(points.size(), 20u);
        float area = 0.0f;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Vector3 a = points[k], b = points[(k + 1) % points.size()];
            EXPECT_TRUE(city::OnRoad(l, a, 2.0f)) << "point " << k;
            EXPECT_LE(Vector3::Distance(a, b), 13.0f) << "point " << k;
            area += a.x * b.z - b.x * a.z;
        }
        // Clockwise seen from above (x east, z north): the block on the right.
        EXPECT_LT(area, 0.0f);
    }
    // The loops of two neighbours use the two lanes of the road between them, 7 m apart.
    const auto west = city::BlockLoopPoints(l, 0, 2, 2);  // starts on its east side
    const auto east = city::BlockLoopPoints(l, 1, 2, 0);  // starts on its west side
    EXPECT_NEAR(east.front().x - west.front().x, 2.0f * l.laneOffset, 1e-3f);
}

TEST_F(CityKitTest, ATruckDrivesOverABridge) {
    scenes::terrain::SolidBox(world, "Ground", {0, -0.5f, 60}, {60, 1, 200},
                              {0.3f, 0.4f, 0.3f, 1.0f});
    city::BuildBridge(world, "Overpass", {0, 0, 20}, {0, 0, 100}, 9.0f, 4.0f, 16.0f);
    scenes::TruckRig rig = scenes::BuildTruckRig(world, 0, "Truck", {0, 0, 0}, 0.0f);
    Step(30);
    float top = 0.0f;
    const Vector3 target{0, 0, 130};
    for (int k = 0; k < 40 && rig.truck->transform()->position().z < 125.0f; ++k) {
        DriveTo(rig.car, target, 4.0f, 25.0f, 1.0f);
        top = std::max(top, rig.truck->transform()->position().y);
    }
    EXPECT_GT(rig.truck->transform()->position().z, 120.0f) << "over and down the far ramp";
    EXPECT_GT(top, 4.0f) << "on the deck";
    EXPECT_LT(rig.truck->transform()->position().y, 1.5f);
    EXPECT_GT(rig.truck->transform()->up().y, 0.9f);
}

TEST_F(CityKitTest, TheSquareAndTheHarbourBuildCleanly) {
    const city::Layout l;
    Debug::ClearCaptured();
    GameObject* square = city::BuildMarketSquare(world, l, 2, 2);
    GameObject* harbour = city::BuildHarbour(world, 380.0f, 0.0f, 300.0f);
    EXPECT_NE(square, nullptr);
    EXPECT_NE(harbour, nullptr);
    EXPECT_NE(Obj("FountainBasin2_2"), nullptr);
    EXPECT_NE(Obj("GantryBoom"), nullptr);
    EXPECT_LT(Obj("HarbourWater")->transform()->position().y, 0.0f);
    for (const auto& line : Debug::Captured())
        EXPECT_EQ(line.text.find("[city]"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace kestrel::testing
