#include "scenes/builders/mission_traffic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/mechanics/ColorChanger.h"
#include "scenes/builders/city.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/terrain.h"

namespace kestrel::scenes::city {

namespace {

constexpr Color kAsphalt{0.25f, 0.26f, 0.28f, 1.0f};

/// Points from `a` (left out) to `b` (put in), at most 12 m apart.
void Straight(std::vector<Vector3>& out, Vector3 a, Vector3 b) {
    const float len = Vector3::Distance(a, b);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 12.0f)));
    for (int k = 1; k <= steps; ++k)
        out.push_back(Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)));
}

/// Where a marker's box starts below a body's origin: a car's sensor rays run at its own
/// origin's height, about half a metre above the road, which is below the hull of a tracked
/// machine standing on it.
constexpr float kMarkBottom = -0.6f;

/// The trigger box round a sensor's body: round all its own solid boxes (a bulldozer's tracks
/// stand out beside its hull), or `fallback` without any, reaching down to just above the road.
void MarkBody(World& world, GameObject* body, const std::string& tag, Vector3 fallback) {
    Vector3 lo{-fallback.x * 0.5f, 0.0f, -fallback.z * 0.5f};
    Vector3 hi{fallback.x * 0.5f, fallback.y, fallback.z * 0.5f};
    bool first = true;
    for (const BoxCollider* box : body->GetComponents<BoxCollider>()) {
        if (box->isTrigger)
            continue;
        const Vector3 a = box->center - box->size * 0.5f, b = box->center + box->size * 0.5f;
        lo = first ? a : Vector3::Min(lo, a);
        hi = first ? b : Vector3::Max(hi, b);
        first = false;
    }
    lo.y = std::min(lo.y, kMarkBottom);
    traffic::SensorMarker(world, body->transform(), tag, (lo + hi) * 0.5f, hi - lo);
}

}  // namespace

std::vector<Vector3> RingLoopPoints(const TrafficRing& ring) {
    const float w = ring.west, e = ring.east, s = ring.south, n = ring.north;
    const float r = ring.cornerRadius;
    const float mz = (s + n) * 0.5f;
    std::vector<Vector3> out;
    // Clockwise from the middle of the west side: up it, round each corner (four points on a
    // bend), back to the middle.
    Straight(out, {w, 0, mz}, {w, 0, n - r});
    for (int k = 1; k <= 4; ++k)
        out.push_back(Arc({w + r, 0, n - r}, r, -90.0f + 22.5f * static_cast<float>(k)));
    Straight(out, {w + r, 0, n}, {e - r, 0, n});
    for (int k = 1; k <= 4; ++k)
        out.push_back(Arc({e - r, 0, n - r}, r, 22.5f * static_cast<float>(k)));
    Straight(out, {e, 0, n - r}, {e, 0, s + r});
    for (int k = 1; k <= 4; ++k)
        out.push_back(Arc({e - r, 0, s + r}, r, 90.0f + 22.5f * static_cast<float>(k)));
    Straight(out, {e - r, 0, s}, {w + r, 0, s});
    for (int k = 1; k <= 4; ++k)
        out.push_back(Arc({w + r, 0, s + r}, r, 180.0f + 22.5f * static_cast<float>(k)));
    Straight(out, {w, 0, s + r}, {w, 0, mz});
    if (!ring.clockwise)
        std::reverse(out.begin(), out.end());
    return out;
}

bool OnRing(const TrafficRing& ring, Vector3 p, float margin) {
    const float half = ring.roadWidth * 0.5f - margin;
    const float r = ring.cornerRadius;
    // Nearest point of the rounded rectangle's outline.
    const float cx = std::clamp(p.x, ring.west + r, ring.east - r);
    const float cz = std::clamp(p.z, ring.south + r, ring.north - r);
    const float dx = p.x - cx, dz = p.z - cz;
    const float fromCorner = std::sqrt(dx * dx + dz * dz);
    const bool inCorner = (p.x < ring.west + r || p.x > ring.east - r) &&
                          (p.z < ring.south + r || p.z > ring.north - r);
    if (inCorner)
        return std::fabs(fromCorner - r) <= half;
    const float toSide = std::min({std::fabs(p.x - ring.west), std::fabs(p.x - ring.east),
                                   std::fabs(p.z - ring.south), std::fabs(p.z - ring.north)});
    const bool within = p.x > ring.west - half && p.x < ring.east + half &&
                        p.z > ring.south - half && p.z < ring.north + half;
    return within && toSide <= half;
}

bool InWorkArea(const WorkArea& area, Vector3 p) {
    return std::fabs(p.x - area.centre.x) <= area.size.x * 0.5f &&
           std::fabs(p.z - area.centre.z) <= area.size.z * 0.5f;
}

TrafficPlan MissionTrafficPlan(int buildIndex) {
    TrafficPlan plan;
    plan.seed = buildIndex * 5;
    switch (buildIndex) {
        case 18: {
            // The ring road's east-bound lane, back west behind the blocks along it. The
            // excavator starts on the road's north verge, beside the other lane; the works and
            // the canal bank lie north of it.
            TrafficRing ring{-84.0f, 84.0f, -64.0f, -33.5f, 9};
            ring.paved = {true, false, true, true};
            plan.rings.push_back(ring);
            plan.workAreas.push_back({{-8.0f, 0.0f, 15.0f}, {60.0f, 6.0f, 50.0f}});
            break;
        }
        case 20: {
            // The avenue's south-bound half (its asphalt from x -12 to the centre line at -2),
            // back north behind the west side's buildings. The closed east lane is the work.
            // The ring's road lies under the avenue's own, showing beyond the avenue's ends.
            // The avenue's ground ends at z 250, a few centimetres above the ring's road: the
            // north side runs far enough beyond it that a south-bound car is out of the bend and
            // straight before it climbs that edge (swinging wide out of a bend ending at 252, a
            // car caught its front axle on the edge and the queue behind it stood).
            TrafficRing avenue{-50.0f, -5.0f, -50.0f, 276.0f, 8};
            avenue.underlay = true;
            plan.rings.push_back(avenue);
            plan.workAreas.push_back({{2.2f, 0.0f, 102.0f}, {4.2f, 6.0f, 224.0f}});
            break;
        }
        case 22: {
            // The embankment road's east-bound lane, back west behind the old town. The
            // promenade, the pile and the start on the road's north verge lie north of it.
            TrafficRing ring{-84.0f, 84.0f, -63.0f, -31.5f, 9};
            ring.paved = {true, false, true, true};
            plan.rings.push_back(ring);
            plan.workAreas.push_back({{12.0f, 0.0f, 16.0f}, {64.0f, 6.0f, 50.0f}});
            break;
        }
        case 24: {
            // Round the market square between its kerb and the houses, in sight of the work:
            // the start, the heap and the sinkhole. The houses stand close outside the bends.
            TrafficRing ring{-50.0f, 50.0f, -58.5f, 40.0f, 8};
            plan.rings.push_back(ring);
            plan.tuning.maxSteer = 30.0f;
            plan.workAreas.push_back({{-9.0f, 0.0f, -21.0f}, {42.0f, 6.0f, 74.0f}});
            break;
        }
        case 25:
            // The port's back road, south of the containers and the office.
            plan.rings.push_back({-30.0f, 62.0f, -76.0f, -48.0f, 5});
            plan.workAreas.push_back({{0.0f, 0.0f, -18.0f}, {90.0f, 6.0f, 40.0f}});
            break;
        case 26: {
            // The city's edge: a street round the old town's last houses and the end of the
            // finished road, crossing it ahead of the excavator's start. A signal holds the
            // cars west of the road while the excavator sets off north across it.
            TrafficRing ring{-70.0f, 70.0f, -16.0f, 25.0f, 10};
            plan.rings.push_back(ring);
            plan.workAreas.push_back({{0.0f, 0.0f, 220.0f}, {26.0f, 6.0f, 60.0f}});
            Crossing crossing;
            // Watched from just ahead of the start: cars drive on while it stands there.
            crossing.watch = {{0.0f, 0.0f, 27.0f}, {20.0f, 6.0f, 46.0f}};
            crossing.stopLines.push_back({{-11.0f, 1.0f, 25.0f}, {1.5f, 3.0f, 4.0f}});
            crossing.posts.push_back({-11.0f, 0.0f, 30.0f});
            plan.crossings.push_back(crossing);
            break;
        }
        case 27:
            // Round the school's site and its neighbouring blocks.
            plan.rings.push_back({-70.0f, 70.0f, -44.0f, 72.0f, 7});
            plan.workAreas.push_back({{-5.0f, 0.0f, 15.0f}, {60.0f, 6.0f, 80.0f}});
            break;
        case 28:
            // The district between Main Street and Park Avenue, and the one east of the avenue:
            // neither touches the delivery's streets.
            plan.rings.push_back({36.0f, 110.0f, 30.0f, 162.0f, 6});
            plan.rings.push_back({188.0f, 220.0f, 220.0f, 370.0f, 4});
            plan.workAreas.push_back({{0.0f, 0.0f, 93.0f}, {14.0f, 6.0f, 226.0f}});
            plan.workAreas.push_back({{78.0f, 0.0f, 200.0f}, {170.0f, 6.0f, 14.0f}});
            plan.workAreas.push_back({{150.0f, 0.0f, 300.0f}, {14.0f, 6.0f, 214.0f}});
            plan.workAreas.push_back({{150.0f, 0.0f, 415.0f}, {40.0f, 6.0f, 30.0f}});
            break;
        case 29: {
            // The city's last street, a loop north of its blocks crossing the approach road
            // twice ahead of the excavator's start. A signal holds the cars short of the road
            // on both crossings while the excavator drives north over them.
            TrafficRing ring{-60.0f, 60.0f, 16.0f, 50.0f, 10};  // short of the crash barriers
            plan.rings.push_back(ring);
            plan.tuning.maxSteer = 30.0f;
            plan.workAreas.push_back({{0.0f, 0.0f, 265.0f}, {24.0f, 6.0f, 80.0f}});
            Crossing crossing;
            // Watched from just ahead of the start: cars drive on while it stands there.
            crossing.watch = {{0.0f, 0.0f, 38.5f}, {20.0f, 6.0f, 73.0f}};
            // West-bound on the south side, east-bound on the north side.
            crossing.stopLines.push_back({{11.0f, 1.0f, 16.0f}, {1.5f, 3.0f, 4.0f}});
            crossing.stopLines.push_back({{-11.0f, 1.0f, 50.0f}, {1.5f, 3.0f, 4.0f}});
            crossing.posts.push_back({11.0f, 0.0f, 11.0f});
            crossing.posts.push_back({-11.0f, 0.0f, 55.0f});
            plan.crossings.push_back(crossing);
            break;
        }
        case 31: {
            // Round the works yard and the blocks behind it, anticlockwise: west-bound along
            // the avenue's north lane, south beyond the yard's fence, east between the fence's
            // end and the blocks (their corners clear of the bends) and north up the harbour
            // road's east lane. The excavator crosses the avenue between the pile and the
            // piers: a signal holds the cars east of the crossing while it is near.
            TrafficRing ring{-90.0f, 43.5f, -63.5f, 3.5f, 10};
            ring.clockwise = false;
            plan.tuning.maxSteer = 30.0f;
            ring.paved = {true, false, false, true};
            plan.rings.push_back(ring);
            plan.workAreas.push_back({{-8.0f, 0.0f, -27.0f}, {24.0f, 6.0f, 20.0f}});
            plan.workAreas.push_back({{15.0f, 0.0f, 38.0f}, {40.0f, 6.0f, 14.0f}});
            Crossing crossing;
            // Watched from 25 m either side of the lanes: a car just past the stop line when
            // the signal turns red is through the crossing before the excavator reaches it.
            crossing.watch = {{1.0f, 0.0f, 1.0f}, {34.0f, 6.0f, 60.0f}};
            crossing.stopLines.push_back({{20.0f, 1.0f, 3.5f}, {1.5f, 3.0f, 4.0f}});
            crossing.posts.push_back({20.0f, 0.0f, 8.0f});
            plan.crossings.push_back(crossing);
            break;
        }
        default:
            break;
    }
    return plan;
}

MissionTraffic AddMissionTraffic(World& world, const MissionScene& m, const TrafficPlan& plan) {
    MissionTraffic out;
    traffic::CarTuning tuning = plan.tuning;
    tuning.templatePaint = true;
    int pick = plan.seed;
    for (std::size_t k = 0; k < plan.rings.size(); ++k) {
        const TrafficRing& ring = plan.rings[k];
        const std::string id = std::to_string(k + 1);
        const float w = ring.west, e = ring.east, s = ring.south, n = ring.north;
        // The lane's asphalt where the scene has no road: level with the ground.
        const float lane = ring.roadWidth;
        const float y = ring.underlay ? -0.53f : -0.49f;
        const float midX = (w + e) * 0.5f, midZ = (s + n) * 0.5f;
        const Vector3 strips[4][2] = {{{w, y, midZ}, {lane, 1.0f, n - s + lane}},
                                      {{midX, y, n}, {e - w + lane, 1.0f, lane}},
                                      {{e, y, midZ}, {lane, 1.0f, n - s + lane}},
                                      {{midX, y, s}, {e - w + lane, 1.0f, lane}}};
        for (int side = 0; side < 4; ++side) {
            if (ring.paved[static_cast<std::size_t>(side)])
                terrain::SolidBox(world, "TrafficRoad" + id + "_" + std::to_string(side),
                                  strips[side][0], strips[side][1], kAsphalt);
        }
        // The corners' inner quarters, which the bends cut across (paved where both sides are).
        const float pad = ring.cornerRadius + lane * 0.5f;
        const float cornerX[4] = {w, e, e, w}, cornerZ[4] = {n, n, s, s};
        const float inX[4] = {1, -1, -1, 1}, inZ[4] = {-1, -1, 1, 1};
        for (int c = 0; c < 4; ++c) {
            if (!ring.paved[static_cast<std::size_t>(c)] ||
                !ring.paved[static_cast<std::size_t>((c + 1) % 4)])
                continue;
            terrain::SolidBox(
                world, "TrafficCorner" + id + "_" + std::to_string(c),
                {cornerX[c] + inX[c] * pad * 0.5f, -0.49f, cornerZ[c] + inZ[c] * pad * 0.5f},
                {pad, 1.0f, pad}, kAsphalt);
        }

        const std::vector<Vector3> points = RingLoopPoints(ring);
        out.loops.push_back(traffic::BuildTrafficLoop(world, "TrafficRing" + id, points));

        // At each corner: the indicator on 10 m before the bend, off and a speed zone 6 m after
        // it (clockwise; the two swap round the other way).
        const float r = ring.cornerRadius;
        const Vector3 zone{3.0f, 3.0f, 3.0f};
        const Vector3 corners[4][2] = {{{w, 1, n - r - 10}, {w + r + 6, 1, n}},
                                       {{e - r - 10, 1, n}, {e, 1, n - r - 6}},
                                       {{e, 1, s + r + 10}, {e - r - 6, 1, s}},
                                       {{w + r + 10, 1, s}, {w, 1, s + r + 6}}};
        const char* indicator = ring.clockwise ? "Traffic_RightIndicator" : "Traffic_LeftIndicator";
        for (int c = 0; c < 4; ++c) {
            Vector3 before = corners[c][0], after = corners[c][1];
            if (!ring.clockwise)
                std::swap(before, after);  // the other way round: on 6 m before, off 10 m after
            const std::string z = id + "_" + std::to_string(c);
            traffic::Zone(world, "RingIndicatorOn" + z, indicator, before, zone);
            traffic::Zone(world, "RingIndicatorOff" + z, "Traffic_OFFIndicator", after, zone);
            traffic::Zone(world, "RingSpeedZone" + z, "Increase", after, zone);
        }

        const int count = static_cast<int>(points.size());
        for (int c = 0; c < ring.cars && count > 0; ++c, ++pick) {
            const int start = 1 + (c * count) / std::max(1, ring.cars);
            traffic::TrafficCar car = traffic::BuildTrafficCar(
                world, "TrafficCar" + id + "_" + std::to_string(c),
                static_cast<traffic::BodyStyle>(pick % traffic::kBodyStyleCount), pick * 3 + c,
                out.loops.back(), start, tuning);
            car.root->AddComponent<ColorChanger>()->paintMat = {traffic::PaintTemplate()->name};
            out.cars.push_back(car);
        }
    }

    // The player's vehicles for the cars' sensors (and the crossings' signals).
    std::vector<Ref<Transform>> drivers;
    for (const TruckRig& rig : m.trucks) {
        traffic::MarkForTraffic(world, rig);
        if (rig.truck != nullptr)
            drivers.emplace_back(rig.truck->transform());
    }
    const std::vector<GameObject*> all = world.AllObjects();
    for (GameObject* o : all) {
        if (o->tag == "ExcuvatorTag" || o->tag == "CatterpillarTag") {
            MarkBody(world, o, "Player", {3.2f, 3.0f, 6.5f});
            drivers.emplace_back(o->transform());
        }
    }
    for (std::size_t k = 0; k < plan.crossings.size(); ++k) {
        const Crossing& c = plan.crossings[k];
        std::vector<Vector3> centres, sizes;
        for (const WorkArea& line : c.stopLines) {
            centres.push_back(line.centre);
            sizes.push_back(line.size);
        }
        traffic::CrossingSignal* signal =
            traffic::BuildCrossing(world, "Crossing" + std::to_string(k + 1), c.watch.centre,
                                   c.watch.size, centres, sizes, c.posts);
        signal->vehicles = drivers;
        out.signals.push_back(signal);
    }
    for (GameObject* o : all) {
        if (o->tag != "ExcuvatorTag")
            continue;
        for (GameObject* copy : all) {
            const std::string& n = copy->name;
            if (n.size() > o->name.size() && n.starts_with(o->name) && n.ends_with("Work"))
                traffic::SensorMarker(world, copy->transform(), "StopTraffic",
                                      {0.0f, (3.0f + kMarkBottom) * 0.5f, 0.0f},
                                      {3.2f, 3.0f - kMarkBottom, 6.5f});
        }
    }
    return out;
}

}  // namespace kestrel::scenes::city
