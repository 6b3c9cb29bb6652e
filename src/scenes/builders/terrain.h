#pragma once
/// Terrain pieces for the mission scenes: a heightfield terrain (collider and coloured surface)
/// made from a height function, water, guidance arrows, trigger volumes and scenery.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math/color.h"

namespace kestrel {
class BoxCollider;
}

namespace kestrel::scenes::terrain {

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
    /// Surface colour at a world point with its slope (0 flat, 1 vertical).
    std::function<Color(Vector3 point, float slope)> color;
};

/// The terrain object: a TerrainCollider and its surface mesh. Heights and mesh are computed
/// once per spec name and reused when the scene is built again.
GameObject* BuildField(World& world, const FieldSpec& spec);

/// A water surface of `size` (x, z) at `center`, scrolling its texture (plain look until the
/// texture scrollers exist).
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

/// Smooth 2D value noise in about -1..1 (deterministic).
float Noise(float x, float z);

}  // namespace kestrel::scenes::terrain
