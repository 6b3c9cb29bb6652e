#pragma once
/// Renderers: draw a mesh (MeshFilter on the same object) with one material per submesh.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/geometry.h"
#include "engine/render/material.h"

namespace kestrel {

class Renderer : public Behaviour {
public:
    /// The first shared material (may be a renderer instance once material() was called).
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    /// One entry per material slot; entries may be null (drawn with a default material).
    std::vector<Material*> sharedMaterials() const;
    /// The same slots without a copy (what a renderer reads every frame).
    const std::vector<Material*>& sharedMaterialSlots() const { return slots_; }
    void SetSharedMaterials(std::vector<Material*> materials);

    /// This renderer's own copy of its first material, made on first access; changing it
    /// changes only this renderer. With no material at all, a default one is created.
    Material* material();
    /// Replaces slot 0 with `m` (shared; not copied).
    void SetMaterial(Material* m);
    /// Own copies of every slot (each made on first access).
    std::vector<Material*> materials();
    int materialCount() const { return static_cast<int>(slots_.size()); }

    /// Drawn into the sun's shadow map (opaque lit and ground materials only).
    bool castShadows = true;
    /// The sun's shadows fall on it.
    bool receiveShadows = true;

    /// World-space box of the drawn mesh (its bounds through the object's transform).
    Bounds bounds() const;

    /// Every active and enabled renderer, creation order (what the front-end draws).
    static std::vector<Renderer*> allRenderers();

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    Material* InstanceAt(std::size_t slot);
    void RefreshNames();

    std::vector<Material*> slots_;
    std::vector<std::unique_ptr<Material>> instances_;
    std::vector<std::string> materialNames_;  // reflected view of the slots
};

class MeshRenderer final : public Renderer {
    KESTREL_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
};

}  // namespace kestrel
