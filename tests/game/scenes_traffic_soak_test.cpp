// The traffic soak: 30 cars on five block loops of a city for ten minutes of game time, with
// the player's truck and trailer parked in one loop's lane for the first half and moved off
// the road for the second. Checked every 0.2 s: no car leaves the road or tips, no two cars
// and no car and the rig overlap; counted: laps of every car, the queue behind the truck.
//
// KESTREL_SOAK_MINUTES sets the game time: the suite runs two minutes, scripts/traffic_soak.sh
// the full ten (about 30 s).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/support/engine_fixture.h"
#include "game/levels/AICarScript.h"
#include "scenes/builders/city.h"
#include "scenes/builders/traffic.h"
#include "scenes/builders/truck.h"
#include "vehicle/car_controller.h"

using kestrel::Vector3;
namespace city = kestrel::scenes::city;
namespace traffic = kestrel::scenes::traffic;

namespace {

/// A rectangle on the ground: centre, the unit axes of its sides and their half lengths.
struct Rect {
    Vector3 c, ax, az;
    float hx, hz;
};

Rect RectOf(const kestrel::Transform& t, float hx, float hz) {
    Vector3 right = t.right(), fwd = t.forward();
    right.y = 0;
    fwd.y = 0;
    return {t.position(), right.normalized(), fwd.normalized(), hx, hz};
}

/// Separating axes in the ground plane.
bool Overlap(const Rect& a, const Rect& b) {
    const Vector3 d = b.c - a.c;
    for (const Vector3& axis : {a.ax, a.az, b.ax, b.az}) {
        const float ra =
            a.hx * std::fabs(Vector3::Dot(a.ax, axis)) + a.hz * std::fabs(Vector3::Dot(a.az, axis));
        const float rb =
            b.hx * std::fabs(Vector3::Dot(b.ax, axis)) + b.hz * std::fabs(Vector3::Dot(b.az, axis));
        if (std::fabs(Vector3::Dot(d, axis)) > ra + rb)
            return false;
    }
    return true;
}

float SoakMinutes() {
    if (const char* m = std::getenv("KESTREL_SOAK_MINUTES")) {
        const float v = static_cast<float>(std::atof(m));
        if (v > 0.0f)
            return v;
    }
    return 2.0f;
}

class TrafficSoak : public kestrel::testing::EngineFixture {
protected:
    TrafficSoak() : physics(kestrel::PhysicsWorld::Install(world)) {
        kestrel::Time::SetTimeScale(1.0f);
        layout.blocksX = 3;
        layout.blocksZ = 2;
        layout.block = 100.0f;
    }
    ~TrafficSoak() override {
        world.Clear();
        physics.reset();
    }

    city::Layout layout;
    std::unique_ptr<kestrel::PhysicsWorld> physics;
};

TEST_F(TrafficSoak, ThirtyCarsKeepTheirLoopsRoundAParkedTruck) {
    city::BuildStreets(world, layout);
    std::vector<city::BlockTraffic> loops;
    // Five loops of six; block (0, 0)'s loop is the one the truck blocks, on its south side.
    const int blocks[5][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (int b = 0; b < 5; ++b) {
        const int i = blocks[b][0], j = blocks[b][1];
        city::BuildBlock(world, layout, i, j);
        loops.push_back(city::AddBlockTraffic(world, layout, i, j, 6, b * 6, 1));
    }
    city::BuildBlock(world, layout, 2, 1);
    // The rig in the south lane of block (0, 0), facing west as its traffic goes, its front a
    // few metres before the bend.
    const float lane = layout.South(0) - (layout.road * 0.5f - layout.laneOffset);
    kestrel::scenes::TruckRig rig = kestrel::scenes::BuildTruckRig(
        world, 0, "Truck", {layout.West(0) + layout.kerbRadius + 5.0f, 0.0f, lane}, -90.0f);
    rig.car->canControl = false;  // parked: the handbrake holds it
    traffic::MarkForTraffic(world, rig);

    struct CarState {
        AICarScript* ai;
        kestrel::Rigidbody* body;
        int ring;
        int lastWaypoint = -1;
        int lapsBlocked = 0;  // laps while the truck stands in the lane
        int lapsFree = 0;     // laps after it has gone
    };
    std::vector<CarState> cars;
    for (std::size_t r = 0; r < loops.size(); ++r) {
        for (const traffic::TrafficCar& c : loops[r].cars)
            cars.push_back({c.ai, c.body, static_cast<int>(r)});
    }
    ASSERT_EQ(cars.size(), 30u);

    const float minutes = SoakMinutes();
    const int frames = static_cast<int>(minutes * 60.0f / 0.02f);
    const int moveAt = frames / 2;
    bool truckThere = true;
    int offRoad = 0, tipped = 0, carOverlaps = 0, truckOverlaps = 0, queuedAtMove = 0;
    for (int f = 0; f < frames; ++f) {
        if (f == moveAt) {
            // Just before the truck goes: the whole blocked loop waits behind it, stopped.
            for (const CarState& c : cars) {
                const Vector3 p = c.ai->transform()->position();
                if (c.ring == 0 && c.body->velocity().magnitude() < 0.5f &&
                    std::fabs(p.z - lane) < 2.0f && p.x > rig.trailer->transform()->position().x)
                    ++queuedAtMove;
            }
            // The truck is moved off the road, onto the grass south of the city.
            const Vector3 away{layout.West(0) + 30.0f, 0.8f, layout.RoadZ(0) - 40.0f};
            rig.truck->transform()->SetPosition(away);
            rig.trailer->transform()->SetPosition(away + Vector3(7.8f, 0.0f, 0.0f));
            truckThere = false;
        }
        Step(1);
        for (CarState& c : cars) {
            const int wp = c.ai->currentPathobj;
            if (c.lastWaypoint > 0 && wp == 0)
                ++(truckThere ? c.lapsBlocked : c.lapsFree);
            c.lastWaypoint = wp;
        }
        if (f % 10 != 0)
            continue;
        std::vector<Rect> rects;
        for (const CarState& c : cars) {
            const kestrel::Transform& t = *c.ai->transform();
            const Rect r = RectOf(t, 0.9f, 2.15f);
            for (float sx : {-1.0f, 1.0f}) {
                for (float sz : {-1.0f, 1.0f}) {
                    const Vector3 corner = r.c + r.ax * (sx * r.hx) + r.az * (sz * r.hz);
                    if (!city::OnRoad(layout, corner)) {
                        ++offRoad;
                        ADD_FAILURE() << t.gameObject()->name << " off the road at frame " << f;
                    }
                }
            }
            if (t.up().y < 0.9f || t.position().y < 0.0f || t.position().y > 1.2f)
                ++tipped;
            // Shrunk a little: cars queue close, and a touch is no pass.
            rects.push_back(RectOf(t, 0.7f, 1.95f));
        }
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                if (Overlap(rects[a], rects[b])) {
                    ++carOverlaps;
                    ADD_FAILURE() << "cars " << a << " and " << b << " overlap at frame " << f;
                }
            }
            if (truckThere && (Overlap(rects[a], RectOf(*rig.truck->transform(), 1.0f, 3.5f)) ||
                               Overlap(rects[a], RectOf(*rig.trailer->transform(), 1.0f, 2.6f)))) {
                ++truckOverlaps;
                ADD_FAILURE() << "car " << a << " overlaps the rig at frame " << f;
            }
        }
        if (offRoad + tipped + carOverlaps + truckOverlaps > 20)
            break;  // enough said
    }
    EXPECT_EQ(offRoad, 0);
    EXPECT_EQ(tipped, 0);
    EXPECT_EQ(carOverlaps, 0);
    EXPECT_EQ(truckOverlaps, 0);
    EXPECT_EQ(queuedAtMove, 6) << "the whole blocked loop queues behind the truck";
    // A lap is about 410 m, a minute's drive: at least one per 75 s of free road, every car.
    const int freeLaps = static_cast<int>(minutes * 60.0f * 0.5f / 75.0f);
    int minFree = 1 << 30, minOthersBlocked = 1 << 30, maxBlocked = 0;
    for (const CarState& c : cars) {
        minFree = std::min(minFree, c.lapsFree);
        if (c.ring == 0)
            maxBlocked = std::max(maxBlocked, c.lapsBlocked);
        else
            minOthersBlocked = std::min(minOthersBlocked, c.lapsBlocked);
    }
    EXPECT_GE(minFree, freeLaps) << "every car laps once the truck has gone";
    EXPECT_GE(minOthersBlocked, freeLaps) << "the other loops never wait for the truck";
    EXPECT_LE(maxBlocked, 1) << "the blocked loop's cars stop behind the truck";
    std::printf(
        "soak %.1f min: laps free min %d, others while blocked min %d, blocked max %d, "
        "queued %d\n",
        minutes, minFree, minOthersBlocked, maxBlocked, queuedAtMove);
}

}  // namespace
