#include "scenes/builders/models.h"

#include <utility>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"

namespace kestrel::scenes::models {

Material* SharedMaterial(const std::string& name, Color color, ShaderKind shader,
                         const std::string& texture, Vector2 textureScale) {
    // Set up in place: replacing a library material would leave renderers of a scene built
    // before pointing at the old one.
    Material* m = MaterialLibrary::GetOrCreate(name, [&] { return Material(name, shader); });
    m->shader = shader;
    m->color = color;
    m->mainTexture = texture;
    m->mainTextureScale = textureScale;
    m->mainTextureOffset = Vector2::zero();
    return m;
}

const char* UnitBox() {
    MeshLibrary::GetOrCreate("unit_box", [] { return MeshBuilder::Box(Vector3::one()); });
    return "unit_box";
}
const char* UnitCylinder() {
    MeshLibrary::GetOrCreate("unit_cylinder", [] { return MeshBuilder::Cylinder(0.5f, 1.0f, 20); });
    return "unit_cylinder";
}
const char* UnitSphere() {
    MeshLibrary::GetOrCreate("unit_sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 8); });
    return "unit_sphere";
}
const char* UnitCone() {
    MeshLibrary::GetOrCreate("unit_cone", [] { return MeshBuilder::Cone(0.5f, 1.0f, 20); });
    return "unit_cone";
}
const char* UnitArrow() {
    MeshLibrary::GetOrCreate("unit_arrow",
                             [] { return MeshBuilder::Arrow(1.0f, 0.28f, 0.7f, 0.45f); });
    return "unit_arrow";
}

GameObject* Part(World& world, std::string name, Transform* parent, const char* mesh,
                 Vector3 position, Vector3 size, Material* material, Vector3 euler) {
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return go;
}

GameObject* Box(World& world, std::string name, Transform* parent, Vector3 position, Vector3 size,
                Material* material, Vector3 euler) {
    return Part(world, std::move(name), parent, UnitBox(), position, size, material, euler);
}

GameObject* CylinderX(World& world, std::string name, Transform* parent, Vector3 position,
                      float diameter, float width, Material* material) {
    return Part(world, std::move(name), parent, UnitCylinder(), position,
                {diameter, width, diameter}, material, {0.0f, 0.0f, 90.0f});
}

GameObject* Pivot(World& world, std::string name, Transform* parent, Vector3 position,
                  Vector3 euler) {
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

}  // namespace kestrel::scenes::models
