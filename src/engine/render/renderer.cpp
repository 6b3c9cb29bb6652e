/*
 * Keeps a renderer's material slots and the private material copies some of them point to. Slots
 * are plain pointers: a shared material is owned elsewhere, while an instance is owned by
 * `instances_` and made by InstanceAt when material() or materials() asks for one. Code that
 * changes the slots calls RefreshNames afterwards, so the reflected names follow them. Enabled
 * renderers sit in a registry that allRenderers filters.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/internal/registry.h"
#include "engine/render/mesh.h"

namespace kestrel {

Renderer::Renderer(const Renderer& o)
    : Behaviour(o), castShadows(o.castShadows), receiveShadows(o.receiveShadows) {
    // A copy keeps pointing at the same shared materials; its own instances are copied, so
    // the copy's look is the original's and changing one never changes the other.
    slots_ = o.slots_;
    // Only slots pointing at one of the other renderer's instances are redirected; without that
    // they would point into memory the other renderer owns and frees.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        for (const auto& inst : o.instances_) {
            if (slots_[i] == inst.get()) {
                auto copy = std::make_unique<Material>(*inst);
                copy->isInstance_ = true;
                slots_[i] = copy.get();
                instances_.push_back(std::move(copy));
                break;
            }
        }
    }
    RefreshNames();
}

namespace {
detail::Registry<Renderer>& Renderers() {
    static detail::Registry<Renderer> registry;
    return registry;
}
}  // namespace

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out;
    for (Renderer* r : Renderers().Live()) {
        if (r->isActiveAndEnabled())
            out.push_back(r);
    }
    return out;
}

void Renderer::OnEngineEnable() {
    Renderers().Add(this);
}
void Renderer::OnEngineDisable() {
    Renderers().Remove(this);
}

Material* Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0];
}

void Renderer::SetSharedMaterial(Material* m) {
    if (slots_.empty()) {
        slots_.push_back(m);
    } else {
        slots_[0] = m;
    }
    RefreshNames();
}

std::vector<Material*> Renderer::sharedMaterials() const {
    return slots_;
}

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    slots_ = std::move(materials);
    RefreshNames();
}

// Gives the slot's material if this renderer already owns it, else puts a copy in the slot. An
// instance owned by another renderer counts as shared here and is copied too. Null comes back only
// for a slot out of range.
Material* Renderer::InstanceAt(std::size_t slot) {
    if (slot >= slots_.size())
        return nullptr;
    Material* current = slots_[slot];
    for (const auto& inst : instances_) {
        if (inst.get() == current)
            return current;
    }
    auto copy = current ? std::make_unique<Material>(*current) : std::make_unique<Material>();
    copy->name = (current ? current->name : std::string("Default-Material")) + " (Instance)";
    copy->isInstance_ = true;
    // The slot must point at the copy before the clean-up below, which would otherwise delete it
    // as unused. That clean-up is also where an instance replaced through SetSharedMaterial is
    // finally freed.
    slots_[slot] = copy.get();
    instances_.push_back(std::move(copy));
    // Drop instances no slot uses any more.
    std::erase_if(instances_, [this](const std::unique_ptr<Material>& m) {
        return std::find(slots_.begin(), slots_.end(), m.get()) == slots_.end();
    });
    RefreshNames();
    return slots_[slot];
}

Material* Renderer::material() {
    // An empty slot is added first, since InstanceAt refuses a slot that does not exist.
    if (slots_.empty())
        slots_.push_back(nullptr);
    return InstanceAt(0);
}

void Renderer::SetMaterial(Material* m) {
    SetSharedMaterial(m);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        out.push_back(InstanceAt(i));
    return out;
}

Bounds Renderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh() : nullptr;
    const Transform* t = transform();
    if (!mesh)
        return Bounds{t->position(), Vector3::zero()};
    const Vector3 mn = mesh->bounds.min(), mx = mesh->bounds.max();
    // Starts from a real corner, so the box never takes in a point outside the mesh's own box.
    Bounds out{t->TransformPoint(mn), Vector3::zero()};
    for (int i = 0; i < 8; ++i) {
        // Each bit of `i` picks min or max on one axis: i = 5 gives max x, min y, max z. All eight
        // corners are needed because rotation can make any of them the outermost.
        out = Encapsulate(out, t->TransformPoint({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y,
                                                  (i & 4) ? mx.z : mn.z}));
    }
    return out;
}

void Renderer::RefreshNames() {
    materialNames_.clear();
    for (const Material* m : slots_)
        materialNames_.push_back(m ? m->name : std::string());
}

void Renderer::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    // A material may have been renamed since the slots last changed, so the names are rebuilt
    // before they are shown.
    RefreshNames();
    r.field("materials", materialNames_);
    KESTREL_FIELD(castShadows);
    KESTREL_FIELD(receiveShadows);
}

}  // namespace kestrel
