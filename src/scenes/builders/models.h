#pragma once
/// Building 3D models out of the render model's procedural meshes: shared materials by name,
/// and mesh parts placed under a parent. Parts use unit meshes scaled by their transform, so a
/// scene needs only a handful of meshes; a part carries no children (its scale would pass on).

#include <string>

#include "engine/engine.h"
#include "engine/render/material.h"

namespace kestrel::scenes::models {

/// A shared lit material of that name, created (or brought back to these values) here.
Material* SharedMaterial(const std::string& name, Color color, ShaderKind shader = ShaderKind::Lit,
                         const std::string& texture = "", Vector2 textureScale = Vector2::one());

/// How glossy the usual surfaces are (Material::smoothness), and a setter for a shared
/// material's gloss that keeps it when SharedMaterial brings the material back to its values.
inline constexpr float kPaintGloss = 0.45f;
inline constexpr float kSteelGloss = 0.6f;
inline constexpr float kGlassGloss = 0.9f;
Material* SetSmoothness(Material* material, float smoothness);

/// The unit meshes (size 1 along each axis, centred): "unit_box", "unit_cylinder" (along y),
/// "unit_sphere", "unit_cone" (base at y = 0), and an arrow along +z of length 1 ("unit_arrow").
const char* UnitBox();
const char* UnitCylinder();
const char* UnitSphere();
const char* UnitCone();
const char* UnitArrow();

/// Meshes in one piece and one draw, coloured per vertex (draw them with a white material):
/// a conifer (trunk and three tiers of needles) and a broadleaf tree (trunk and a crown of
/// clumps), both 1 unit tall from the ground at y = 0, and a faceted rock of about unit size
/// centred on the origin; `variant` (any number) picks one of a few shapes and shades.
const char* Conifer(int variant);
const char* Broadleaf(int variant);
const char* RockMesh(int variant);

/// A white lit material for the vertex-coloured meshes above ("model_vertex_colour").
Material* VertexColourMaterial();

/// A mesh part: `mesh` scaled to `size`, centred at `position` in the parent's frame and
/// turned by `euler` (degrees).
GameObject* Part(World& world, std::string name, Transform* parent, const char* mesh,
                 Vector3 position, Vector3 size, Material* material,
                 Vector3 euler = Vector3::zero());
GameObject* Box(World& world, std::string name, Transform* parent, Vector3 position, Vector3 size,
                Material* material, Vector3 euler = Vector3::zero());
/// A cylinder lying along x (a wheel, an axle, a pipe across).
GameObject* CylinderX(World& world, std::string name, Transform* parent, Vector3 position,
                      float diameter, float width, Material* material);

/// A pair of wing mirrors on arms, mirrored across the parent's x = 0: `outer` is the right
/// mirror's head (its left twin at -x), `scale` the vehicle's size.
void Mirrors(World& world, Transform* parent, Vector3 outer, float scale, Material* housing,
             Material* glass);

/// A road wheel's look under `parent` at `position`, lying along x: a tyre with a tread
/// band, a steel rim with a hub and wheel nuts on the outer side (+x when `outerOnRight`).
GameObject* Wheel(World& world, std::string name, Transform* parent, Vector3 position,
                  float diameter, float width, bool outerOnRight, Material* tyre, Material* rim,
                  Material* hub);

/// An empty object (a pivot, a marker) under `parent` at a local pose.
GameObject* Pivot(World& world, std::string name, Transform* parent, Vector3 position,
                  Vector3 euler = Vector3::zero());

}  // namespace kestrel::scenes::models
