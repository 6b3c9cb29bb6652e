#pragma once
/// Terrain pieces for the mission scenes: a heightfield terrain (collider and coloured surface)
/// made from a height function, water, guidance arrows, trigger volumes and scenery.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"

namespace kestrel {
class BoxCollider;
}

namespace kestrel::scenes::terrain {

/// How much of each ground material a terrain point is; grass takes what is left of 1. The
/// renderer draws each with its own detail (blades, pebbles and ruts, strata, ripples, grain)
/// over the point's colour.
struct GroundMix {
    float dirt = 0.0f;
    float rock = 0.0f;
    float sand = 0.0f;
    float asphalt = 0.0f;
};

/// The usual colours of the ground materials, and a colour mixed from them by `mix`.
inline const Color kGrassColor{0.33f, 0.52f, 0.22f, 1.0f};
inline const Color kDirtColor{0.56f, 0.43f, 0.29f, 1.0f};
inline const Color kRockColor{0.55f, 0.52f, 0.48f, 1.0f};
inline const Color kSandColor{0.82f, 0.72f, 0.50f, 1.0f};
inline const Color kAsphaltColor{0.26f, 0.26f, 0.27f, 1.0f};
Color GroundColorOf(const GroundMix& mix);

/// The ground materials read from a colour and a slope, for fields that give only colours:
/// rock on steep slopes, grass where the colour is green, asphalt where it is a dark grey,
/// sand where it is a pale yellow, dirt elsewhere.
GroundMix GroundMixOf(Color color, float slope);

/// A rectangular heightfield terrain.
struct FieldSpec {
    /// Name of the terrain object, and of its cached mesh.
    std::string name;
    /// The corner of the field (lowest x and z) and the height of a 0 sample.
    Vector3 origin;
    /// Extent along x and z, and the height of a 1 sample.
    Vector3 size;
    /// Samples per side.
    int resolution = 2;
    /// World height at a world (x, z), clamped into origin.y .. origin.y + size.y.
    std::function<float(float x, float z)> height;
    /// Surface colour at a world point with its slope (0 flat, 1 vertical). Without it, the
    /// colour is mixed from the ground materials (GroundColorOf).
    std::function<Color(Vector3 point, float slope)> color;
    /// The ground materials at a world point with its slope (a track's dirt, a city's asphalt, a
    /// beach's sand). Without it they are read from the colour (GroundMixOf).
    std::function<GroundMix(Vector3 point, float slope)> ground;
};

/// The terrain object: a TerrainCollider and its surface mesh with blended ground materials.
/// Heights and mesh are computed once per spec name and reused when the scene is built again.
/// Water built after it over the field (Water, BuildWater) finds its depth from these heights.
GameObject* BuildField(World& world, const FieldSpec& spec);

/// The ground height of the world's fields at a world (x, z): the highest field covering the
/// point, or `fallback` where none does.
float FieldHeightAt(World& world, float x, float z, float fallback);

/// A body of water: a moving surface, its colour deepening and its see-through share falling
/// with the depth over the floor below it, fading out with a little foam at the shore.
struct WaterSpec {
    std::string name = "Water";
    /// Centre of the surface (its height is the water level) and its extent along x and z.
    Vector3 center;
    Vector2 size{20.0f, 20.0f};
    /// The floor's world height at a world (x, z); without it, the fields built so far
    /// (FieldHeightAt), and `depth` below the surface where there are none.
    std::function<float(float x, float z)> floor;
    float depth = 3.0f;
    /// Shallow and deep colours; the shallow colour's alpha is how see-through it is.
    Color shallow{0.14f, 0.38f, 0.46f, 0.6f};
    Color deep{0.02f, 0.10f, 0.20f, 1.0f};
    /// Which way and how fast the ripples drift (about 1 for a river, 0.3 for still water).
    Vector2 flow{0.4f, 1.0f};
    /// Surface cells per side at most (the depth is known at the cell corners).
    int maxCells = 96;
};

/// The water object (no collider: what falls in is found by trigger volumes). A flood that
/// rises moves the object up; its depth follows, since the floor height is kept per vertex.
GameObject* BuildWater(World& world, const WaterSpec& spec);

/// A water surface of `size` (x, z) at `center`, as BuildWater with the defaults.
GameObject* Water(World& world, const std::string& name, Vector3 center, Vector2 size);

/// A guidance arrow at `position`, pointing along `yaw` degrees (0 = +z), tilted down by
/// `pitch` degrees; `thickness` is its height across the arrow as a share of its length (a
/// low value gives a flat arrow to lay on the ground).
GameObject* GuidanceArrow(World& world, const std::string& name, Vector3 position, float yaw,
                          float pitch = 0.0f, float length = 3.0f, float thickness = 1.0f);

/// A static trigger box.
GameObject* TriggerVolume(World& world, const std::string& name, Vector3 center, Vector3 size,
                          Transform* parent = nullptr);

/// Scenery, solid to vehicles and the camera: a tree at its trunk and crown core, a rock as a
/// box a little inside its look.
GameObject* Tree(World& world, const std::string& name, Vector3 groundPoint, float size);
GameObject* Rock(World& world, const std::string& name, Vector3 groundPoint, Vector3 size);
/// A solid box with a look (buildings, crates, fence posts).
GameObject* SolidBox(World& world, const std::string& name, Vector3 center, Vector3 size,
                     Color color, float yaw = 0.0f);

/// Yellow posts ("Post") at the four corners of a goal zone `size` across, under `zone` (whose
/// origin is 2 m above the ground), so they go with it.
void CornerPosts(World& world, Transform* zone, Vector3 size);

/// Smooth 2D value noise in about -1..1 (deterministic).
float Noise(float x, float z);

/// 0 at or below e0, 1 at or above e1, easing in and out between (the height functions' ramps).
/// Inline: the height and colour functions call it many times for every terrain sample.
inline float SmoothStep(float e0, float e1, float x) {
    const float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

/// The distance on the ground from (x, z) to the nearest point of the polyline (a road's centre
/// line).
float DistanceToLine(const std::vector<Vector2>& line, float x, float z);

/// The segments of a polyline that can be nearest to a point, cell by cell over a grid from
/// `min` to `max`: a segment is left out of a cell only when, from every point of the cell,
/// another one is more than a metre nearer. A height or colour function asking for the nearest
/// segment at every terrain sample then checks a few segments instead of all.
class LineCells {
public:
    LineCells(const std::vector<Vector2>& line, Vector2 min, Vector2 max, float cell);
    /// The segments to check for (x, z) (index i from point i to point i + 1), in the line's
    /// order; nullptr outside the grid, where every segment must be checked.
    const std::vector<std::uint16_t>* Near(float x, float z) const;

private:
    Vector2 min_;
    float cell_;
    int columns_, rows_;
    std::vector<std::vector<std::uint16_t>> cells_;
};

/// The point `along` metres down the polyline from its first point, and the heading there in
/// degrees about y (0 towards +z); false past the line's end.
bool PointAlongLine(const std::vector<Vector2>& line, float along, Vector2& point, float& yaw);

}  // namespace kestrel::scenes::terrain
