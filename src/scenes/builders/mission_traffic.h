#pragma once
/// Traffic for a city mission that is not built on the city grid: rings of road round the
/// mission's work area, each a one-way loop of traffic cars, and the player's vehicles marked
/// for the cars' sensors. A scene adds all of it with one call at the end of its builder:
///
///     city::TrafficPlan plan;
///     plan.rings.push_back({-80.0f, 80.0f, -90.0f, 75.0f, 6});  // west, east, south, north, cars
///     plan.workAreas.push_back({{0, 0, 0}, {120, 10, 110}});
///     city::AddMissionTraffic(world, m, plan);
///
/// A ring's loop runs in the middle of its road along the rectangle's four sides, the corners
/// rounded; the road is paved (a solid asphalt strip level with the ground) where the scene has
/// no road of its own. Cars are painted with the shared template and a colour changer.
///
/// The marks: every truck rig "Player" and its trailer "Trailer"; every excavator's or
/// bulldozer's drive body ("ExcuvatorTag", "CatterpillarTag") "Player"; every excavator's
/// work copy (<name>Work, <name>PickWork …, standing still while it works) "StopTraffic".

#include <array>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/traffic.h"

namespace kestrel::scenes {
struct MissionScene;
}

namespace kestrel::scenes::city {

struct TrafficRing {
    /// The lane's centre line: x of the west and east sides, z of the south and north sides.
    float west = -50.0f, east = 50.0f, south = -50.0f, north = 50.0f;
    int cars = 4;
    /// Clockwise seen from above (north-bound on the west side), else anticlockwise.
    bool clockwise = true;
    /// Width of the road the lane runs in the middle of (a car swings out a little at a bend).
    float roadWidth = 10.0f;
    float cornerRadius = 12.0f;
    /// Which sides get an asphalt strip (west, north, east, south).
    std::array<bool, 4> paved{true, true, true, true};
    /// The strips a little below ground: hidden under the scene's own ground and roads, showing
    /// (and carrying the cars) only where the scene has none.
    bool underlay = false;
};

struct WorkArea {
    Vector3 centre;
    Vector3 size;
};

/// Where the player's way crosses a ring's lane: a signal holds the cars at stop lines short of
/// it while a player vehicle is near (traffic::CrossingSignal).
struct Crossing {
    /// The watched box (seen from above).
    WorkArea watch;
    /// A box across the lane for each stop line, and the ground point of its signal post.
    std::vector<WorkArea> stopLines;
    std::vector<Vector3> posts;
};

struct TrafficPlan {
    std::vector<TrafficRing> rings;
    /// Where the player works: no ring may cross it (the tests check the cars keep out).
    std::vector<WorkArea> workAreas;
    /// Where the player's way crosses a ring (none: the way keeps off the rings).
    std::vector<Crossing> crossings;
    /// Styles and colours are taken in turn from here.
    int seed = 0;
    traffic::CarTuning tuning{};
};

struct MissionTraffic {
    std::vector<traffic::TrafficLoop> loops;
    std::vector<traffic::TrafficCar> cars;
    /// One for each of the plan's crossings, watching the player's drive-mode vehicles.
    std::vector<traffic::CrossingSignal*> signals;
};

/// The plan of a built city mission (build indices 18, 20, 22, 24–29, 31), its rings outside
/// the work areas, and off the player's way except at its crossings; an empty plan for any
/// other.
TrafficPlan MissionTrafficPlan(int buildIndex);

/// Builds the plan's rings with their cars and zones, and marks the player's vehicles.
MissionTraffic AddMissionTraffic(World& world, const MissionScene& m, const TrafficPlan& plan);

/// The waypoints of a ring's loop (the first a little past the middle of the west side).
std::vector<Vector3> RingLoopPoints(const TrafficRing& ring);

/// True when a ground point lies on the ring's road (its corners rounded), `margin` to spare.
bool OnRing(const TrafficRing& ring, Vector3 point, float margin = 0.0f);

/// True when a ground point lies inside the work area (seen from above).
bool InWorkArea(const WorkArea& area, Vector3 point);

}  // namespace kestrel::scenes::city
