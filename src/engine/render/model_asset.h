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
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace kestrel {

class GameObject;
class Material;
class Mesh;
class Transform;
class World;

struct ModelMaterial {
    std::string name;
    Color color = Color::white();
    Color emission = Color::black();
    float smoothness = 0.0f;
    /// The engine's built-in texture of that name ("sand", "track_treads"), empty for none,
    /// with its tiling, and the ShaderKind it is drawn with (kept in the glTF material's
    /// extras; alpha below 1 alone makes it see-through).
    std::string texture;
    Vector2 textureScale = Vector2::one();
    int shader = -1;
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
    /// Built hidden (a tool not in use, a load not yet carried); kept in the node's extras.
    bool active = true;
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

/// LoadModel without the MeshLibrary: the meshes come back in `meshes` (named as LoadModel
/// names them) for the caller to add. It touches nothing shared, so it may run on a thread of
/// its own.
bool ReadModel(const std::string& path, ModelAsset& out, std::vector<Mesh>& meshes,
               std::string* error = nullptr);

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

/// The index of the first root node named `name`, -1 when none is.
int FindRoot(const ModelAsset& asset, std::string_view name);

/// Materials given by the caller for some of the asset's material names (a car's own paint).
using MaterialSlots = std::vector<std::pair<std::string, Material*>>;

/// Objects for the children of node `node` directly under `parent`, in the asset's order, as
/// the parts of a model kit are built: each material is the slot given for its name, else the
/// MaterialLibrary's material of that very name, else one made there from the asset's values.
/// Hidden nodes are built hidden.
void InstantiateChildren(World& world, const ModelAsset& asset, int node, Transform* parent,
                         const MaterialSlots& slots = {});

/// Appends the object tree under `root` to `asset` as a node (and its children), materials
/// named as they are, or as the slot holding them; returns the node's index. Hidden objects
/// become hidden nodes.
int AppendObject(ModelAsset& asset, const GameObject& root, const MaterialSlots& slots = {});

}  // namespace kestrel
