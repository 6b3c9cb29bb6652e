/*
 * Implements materials, whose properties can be reached by shader property name, and the library
 * that owns the shared ones by name. Adding under a name already taken overwrites the existing
 * object, so pointers handed out earlier see the new contents. Only Clear() destroys library
 * entries.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"
#include "engine/render/internal/asset_library.h"

namespace kestrel {

namespace {

std::uint64_t NextMaterialId() {
    return detail::NextAssetId<Material>();
}

detail::AssetMap<Material>& Materials() {
    return detail::AssetsByName<Material>();
}

// Both names reach the same field, so setting one changes what the other reads.
bool IsColorProperty(std::string_view p) {
    return p == "_Color" || p == "_BaseColor";
}
bool IsMainTexture(std::string_view p) {
    return p == "_MainTex" || p == "_BaseMap";
}

}  // namespace

Material::Material(std::string n, ShaderKind s)
    : name(std::move(n)), shader(s), id_(NextMaterialId()) {}

// A copy is a material of its own: it takes a fresh id and starts as a non-instance, whatever the
// source was.
Material::Material(const Material& o)
    : name(o.name),
      shader(o.shader),
      color(o.color),
      mainTexture(o.mainTexture),
      mainTextureOffset(o.mainTextureOffset),
      mainTextureScale(o.mainTextureScale),
      emissionColor(o.emissionColor),
      smoothness(o.smoothness),
      id_(NextMaterialId()),
      isInstance_(false) {}

// Assignment copies the look but leaves id_ and isInstance_ alone, so the target keeps its
// identity. A new property must be added both here and in the copy constructor, or copies will
// silently lose it.
Material& Material::operator=(const Material& o) {
    if (this != &o) {
        name = o.name;
        shader = o.shader;
        color = o.color;
        mainTexture = o.mainTexture;
        mainTextureOffset = o.mainTextureOffset;
        mainTextureScale = o.mainTextureScale;
        emissionColor = o.emissionColor;
        smoothness = o.smoothness;
    }
    return *this;
}

void Material::SetColor(std::string_view property, const Color& c) {
    if (IsColorProperty(property)) {
        color = c;
    } else if (property == "_EmissionColor") {
        emissionColor = c;
    } else {
        Debug::LogWarning("[render] material \"" + name + "\" has no colour property " +
                          std::string(property));
    }
}

Color Material::GetColor(std::string_view property) const {
    if (IsColorProperty(property))
        return color;
    if (property == "_EmissionColor")
        return emissionColor;
    Debug::LogWarning("[render] material \"" + name + "\" has no colour property " +
                      std::string(property));
    // An unknown name is logged and answered with a usable value, so callers cannot tell it from a
    // material that really is black.
    return Color::black();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (IsMainTexture(property)) {
        mainTextureOffset = offset;
    } else {
        Debug::LogWarning("[render] material \"" + name + "\" has no texture property " +
                          std::string(property));
    }
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (IsMainTexture(property))
        return mainTextureOffset;
    Debug::LogWarning("[render] material \"" + name + "\" has no texture property " +
                      std::string(property));
    return Vector2::zero();
}

Material* MaterialLibrary::Add(Material material) {
    auto& all = Materials();
    if (auto it = all.find(material.name); it != all.end()) {
        // Renderers keep pointers to shared materials: replace the contents, keep the object.
        Debug::LogWarning("[render] material \"" + material.name + "\" replaced");
        *it->second = material;
        return it->second.get();
    }
    // The key is taken before the material is moved from, since its name may be gone afterwards.
    std::string key = material.name;
    auto owned = std::make_unique<Material>(std::move(material));
    Material* out = owned.get();
    all[std::move(key)] = std::move(owned);
    return out;
}

Material* MaterialLibrary::GetOrCreate(std::string_view name,
                                       const std::function<Material()>& make) {
    if (Material* m = Find(name))
        return m;
    // The maker runs only when the name is missing, and an empty one falls back to a plain
    // material.
    Material made = make ? make() : Material(std::string(name));
    // The requested name overrides whatever the maker chose; otherwise the next lookup would miss
    // and make the material again.
    made.name = std::string(name);
    return Add(std::move(made));
}

Material* MaterialLibrary::Find(std::string_view name) {
    auto& all = Materials();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second.get();
}

void MaterialLibrary::Clear() {
    // Destroys the owned materials, so pointers from Add(), GetOrCreate() and Find() must not be
    // used after this.
    Materials().clear();
}

}  // namespace kestrel
