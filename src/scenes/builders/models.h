#pragma once
/// Building 3D models out of the render model's procedural meshes: shared materials by name,
/// and mesh parts placed under a parent. Parts use unit meshes scaled by their transform, so a
/// scene needs only a handful of meshes; a part carries no children (its scale would pass on).
///
/// The game's models are data: the machines, vehicles, trees and rocks built here are exported
/// once as .glb files under data/models (scripts/models.sh) and built from those files when
/// the game runs (`Parts`, engine/render/model_cache.h); the kit's own code is what the
/// exporter runs, and what draws a model whose file cannot be had.

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/model_asset.h"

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
/// centred on the origin; `variant` (any number) picks one of a few shapes and shades. The
/// meshes are those of conifer_N.glb, broadleaf_N.glb and rock_N.glb; the Kit* functions
/// make the shapes those files were exported from.
const char* Conifer(int variant);
const char* Broadleaf(int variant);
const char* RockMesh(int variant);
const char* KitConifer(int variant);
const char* KitBroadleaf(int variant);
const char* KitRockMesh(int variant);

/// Pieces of such one-draw vertex-coloured meshes: `part` moved, scaled and coloured, each of
/// its faces flat; and one rectangle centred at `centre` with half-sides `halfRight` and
/// `halfUp`, seen from the side `facing` points to.
void AddFaceted(Mesh& into, const Mesh& part, Vector3 offset, Vector3 scale, Color color);
void AddQuad(Mesh& into, Vector3 centre, Vector3 halfRight, Vector3 halfUp, Vector3 facing,
             Color color);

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

/// The mesh parts of group `group` in model file `model` (data/models/<model>.glb), built
/// under `parent` in the file's order with the file's names, poses and meshes; the materials
/// are the ones `slots` gives by name, else the shared materials of the names in the file.
/// `kit` builds the same parts itself when the file cannot be had (and while the exporter
/// records, when what it builds under `parent` becomes the group). True when they came from
/// the file.
bool Parts(World& world, Transform* parent, const std::string& model, const std::string& group,
           const std::function<void()>& kit, const MaterialSlots& slots = {});

/// Parts() for a model whose parts are made at unit size and sized where they are used (a
/// building's modules on a plot): each part of the group is then moved and stretched with the
/// group, its position scaled by `scale` and moved by `offset`, its size scaled by `scale`.
/// The group's parts are not turned (a turned part would be sheared). True when they came
/// from the file.
bool ScaledParts(World& world, Transform* parent, const std::string& model,
                 const std::string& group, const std::function<void()>& kit, Vector3 offset,
                 Vector3 scale, const MaterialSlots& slots = {});

/// An empty object (a pivot, a marker) under `parent` at a local pose.
GameObject* Pivot(World& world, std::string name, Transform* parent, Vector3 position,
                  Vector3 euler = Vector3::zero());

}  // namespace kestrel::scenes::models
