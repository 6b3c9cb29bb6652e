#pragma once
/// Models as data: a hierarchy of named nodes with meshes and materials, read from and written
/// to glTF 2.0 (.glb binary or .gltf text), so a rig's parts (boom, stick, bucket, blade,
/// wheels, hitch) can be found by name after loading.
///
///     ModelAsset truck;
///     if (!LoadModel("data/models/truck0.glb", truck, &error)) ... ;  // meshes and materials
///     GameObject* go = InstantiateModel(world, truck, parent);          // now in the libraries
///     Transform* hitch = FindNode(go->transform(), "Hitch");
///
/// Frames: glTF is right-handed (x left of +z forward, seen from above); the engine is
/// left-handed. Reading mirrors z (positions, normals, rotations), which also keeps the
/// triangles' winding right; writing mirrors it back.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace kestrel {

class GameObject;
class Transform;
class World;

struct ModelMaterial {
    std::string name;
    Color color = Color::white();
    Color emission = Color::black();
    float smoothness = 0.0f;
};

struct ModelNode {
    std::string name;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    /// MeshLibrary name of the node's mesh; empty for a pivot.
    std::string mesh;
    /// One per submesh, indices into ModelAsset::materials.
    std::vector<int> materials;
    /// Indices into ModelAsset::nodes.
    std::vector<int> children;
};

struct ModelAsset {
    std::string name;
    std::vector<ModelNode> nodes;
    /// The nodes without a parent.
    std::vector<int> roots;
    std::vector<ModelMaterial> materials;
};

/// Reads a .glb or .gltf file: its meshes go into the MeshLibrary as "<asset>/<mesh>" (the
/// asset named after the file), triangles only. False with a reason in `error` when the file
/// cannot be read or holds what the engine cannot draw (no positions, indices out of range).
bool LoadModel(const std::string& path, ModelAsset& out, std::string* error = nullptr);

/// Writes the asset as a .glb; its meshes must be in the MeshLibrary. False with a reason
/// when a mesh is missing or the file cannot be written.
bool SaveModel(const ModelAsset& asset, const std::string& path, std::string* error = nullptr);

/// The asset of an object tree: every object a node (named as the object, its local pose),
/// with its MeshFilter's mesh and its renderer's shared materials.
ModelAsset ModelFromObject(const GameObject& root, std::string name);

/// Objects for the asset's nodes under `parent` (one root object named after the asset holding
/// the asset's roots), with MeshFilters, MeshRenderers and shared materials
/// ("<asset>/<material>" in the MaterialLibrary).
GameObject* InstantiateModel(World& world, const ModelAsset& asset, Transform* parent = nullptr);

/// The first transform named `name` at or below `root`, depth first; nullptr when none is.
Transform* FindNode(Transform* root, std::string_view name);

}  // namespace kestrel
