#pragma once
/// The city kit: a grid of blocks between two-lane roads, with the streets' look (asphalt,
/// centre lines, kerbs and pavements with rounded corners), buildings, street furniture, a
/// fenced work site, and the traffic loops round the blocks.
///
/// The grid: road i runs north–south along x = RoadX(i), road j east–west along z = RoadZ(j)
/// (i, j = 0 … blocks); block (i, j) lies between roads i and i + 1 and roads j and j + 1.
/// Traffic keeps to the right: a block's loop runs clockwise round it in the lane next to its
/// kerb, so the loops of neighbouring blocks use the two lanes of the road between them and no
/// two loops ever share a lane or cross. A player route that keeps the blocks with traffic on
/// its left meets only oncoming cars.
///
///     city::Layout layout;                       // 5 × 5 blocks of 60 m, 14 m roads
///     city::BuildStreets(world, layout);
///     city::BuildBlock(world, layout, 0, 2);      // pavement, kerb, buildings, furniture
///     city::AddBlockTraffic(world, layout, 0, 2, 4, colours);

#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/traffic.h"

namespace kestrel::scenes::city {

struct Layout {
    int blocksX = 5;
    int blocksZ = 5;
    /// Side of a block, kerb to kerb, and width of a road.
    float block = 60.0f;
    float road = 14.0f;
    /// A lane's centre from the road's centre line.
    float laneOffset = 3.5f;
    /// Radius of the kerb round a block's corners.
    float kerbRadius = 8.0f;
    /// Height of the pavement above the road.
    float kerbHeight = 0.15f;
    /// Where the centre lines of road 0 and road 0 cross.
    Vector3 origin = Vector3::zero();

    float RoadX(int i) const { return origin.x + static_cast<float>(i) * (block + road); }
    float RoadZ(int j) const { return origin.z + static_cast<float>(j) * (block + road); }
    /// The kerb lines of block (i, j): west, east, south, north.
    float West(int i) const { return RoadX(i) + road * 0.5f; }
    float East(int i) const { return RoadX(i + 1) - road * 0.5f; }
    float South(int j) const { return RoadZ(j) + road * 0.5f; }
    float North(int j) const { return RoadZ(j + 1) - road * 0.5f; }
};

/// The ground, the asphalt of every road and junction, and the centre lines.
void BuildStreets(World& world, const Layout& layout);

/// A city block: the pavement with its kerb (solid), buildings of varied height and colour set
/// back from it, lamp posts, trees, benches and bins on the pavement. The buildings are flats,
/// offices and shops from data/models/building_flats.glb, building_offices.glb and
/// building_shops.glb: each file's modules (walls, ground floor with the door, a storey of
/// windows, roof) stretched to the plot and stacked to the building's height, the door facing
/// the plot's street.
void BuildBlock(World& world, const Layout& layout, int i, int j);

/// Block (i, j) as a fenced work site: level ground at road height, a fence round it with a
/// gate `gateWidth` wide in the middle of its north side, site cabins and a tower crane.
/// Returns the site's root object.
GameObject* BuildWorkSite(World& world, const Layout& layout, int i, int j, float gateWidth);

/// Block (i, j) as a market square: the pavement and kerb, a paved square with rows of stalls
/// under striped awnings, a fountain in the middle, trees and benches at its edges.
GameObject* BuildMarketSquare(World& world, const Layout& layout, int i, int j);

struct MarketSquareSpec {
    /// Where the fountain stands (with the stalls, trees and benches round it), from the
    /// block's middle.
    Vector3 marketOffset = Vector3::zero();
    /// Ground boxes (centre, size; seen from above) where the market puts nothing: a stall,
    /// tree, bench or the fountain reaching into one is left out.
    std::vector<std::pair<Vector3, Vector3>> keepClear;
};

/// As above, the market moved and kept out of the given boxes (a work site in the square).
GameObject* BuildMarketSquare(World& world, const Layout& layout, int i, int j,
                              const MarketSquareSpec& spec);

/// A road bridge (or an overpass) from ground point `from` to ground point `to`: ramps of
/// `rampLength` up to a deck `height` above the ground, `width` wide, with railings and
/// piers. Drivable by the trucks (a ramp of 16 m to 4 m is a 14° climb). Returns the root.
GameObject* BuildBridge(World& world, const std::string& name, Vector3 from, Vector3 to,
                        float width, float height, float rampLength);

/// A harbour along the line z = `quayZ` from x = `fromX` to `toX`, the water on the north
/// side: the quay wall, the water `depth` below the quay, bollards along the edge, stacked
/// containers and a gantry crane on the quay. Returns the root.
GameObject* BuildHarbour(World& world, float quayZ, float fromX, float toX, float depth = 3.0f);

/// The waypoints of the loop round block (i, j), clockwise in the lane next to its kerb,
/// starting in the middle of `startSide` (0 west, 1 north, 2 east, 3 south).
std::vector<Vector3> BlockLoopPoints(const Layout& layout, int i, int j, int startSide = 0);

struct BlockTraffic {
    traffic::TrafficLoop loop;
    std::vector<traffic::TrafficCar> cars;
};

/// The loop round block (i, j) with its zone volumes (right indicator on before each bend and
/// off after it, a speed zone at each bend's exit) and `cars` traffic cars spread evenly along
/// it, their styles and colours taken in turn from `seed`.
BlockTraffic AddBlockTraffic(World& world, const Layout& layout, int i, int j, int cars, int seed,
                             int startSide = 0, const traffic::CarTuning& tuning = {});

/// True when a ground point lies on a road (the asphalt between the blocks, inside the outer
/// roads), not on a pavement or a block.
bool OnRoad(const Layout& layout, Vector3 point, float margin = 0.0f);

/// The ground point `radius` from `centre` at `degrees` about y (0 towards +z, 90 towards +x).
Vector3 Arc(Vector3 centre, float radius, float degrees);

}  // namespace kestrel::scenes::city
