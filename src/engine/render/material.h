#pragma once
/// Materials: a colour, a main texture by name with offset and scale, and a shader kind.
///
/// Shared vs instance, as usual engines do it:
/// - shared materials are assets owned by the MaterialLibrary for the whole run; renderers
///   point at them, so changing a shared material changes every renderer that uses it;
/// - Renderer::material() gives the renderer its own copy (an instance) the first time it is
///   called; changing that copy changes only this renderer. The renderer owns its instances.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace kestrel {

enum class ShaderKind : int {
    /// Colour × texture, no lighting.
    Unlit,
    /// Lambert from the directional light plus ambient.
    Lit,
    /// Lit, alpha-blended, drawn after the opaque objects.
    Transparent,
    /// Lit ground: the vertex colour with the detail of the ground materials blended by the
    /// mesh's weights (see Mesh::weights), finer detail near the camera.
    Terrain,
    /// A moving water surface, see-through by its depth over the floor, fading out at the
    /// shore; drawn with the see-through objects. `mainTexture` holds the depth across the
    /// surface at the level it was built at (r: 0 is 0.5 m above the water, 1 is 4 m below;
    /// Mesh::weights y is that level, so a surface moved up is deeper); without one the depth
    /// is the surface's height over Mesh::weights x (the floor). `color` is the shallow colour
    /// (alpha: how opaque), `emissionColor` the deep one (black: a darker shallow), and
    /// `mainTextureScale` the drift of the ripples (x, z).
    Water,
};

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    /// Name in the TextureLibrary; empty = none (plain colour).
    std::string mainTexture;
    Vector2 mainTextureOffset = Vector2::zero();
    Vector2 mainTextureScale = Vector2::one();
    /// Extra emitted colour added after lighting (black = none).
    Color emissionColor = Color::black();
    /// 0 matte to 1 glossy (lit materials): the sun's highlight and, at grazing angles, the
    /// sky's reflection (glass, paint, steel).
    float smoothness = 0.0f;

    /// Named-property access for the usual property names: "_Color", "_EmissionColor" and
    /// "_MainTex" (texture, offset, scale). Other names log a warning and change nothing.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;

    /// A fresh number for every material object, copies included; for front-end caches.
    std::uint64_t id() const { return id_; }
    /// True for a renderer's own copy made by Renderer::material().
    bool isInstance() const { return isInstance_; }

private:
    friend class Renderer;
    std::uint64_t id_ = 0;
    bool isInstance_ = false;
};

/// Every shared material of the run, by name.
class MaterialLibrary {
public:
    /// Adds (or replaces, with a warning) a shared material and returns it.
    static Material* Add(Material material);
    /// The material under `name`, made with `make` the first time.
    static Material* GetOrCreate(std::string_view name, const std::function<Material()>& make);
    /// nullptr when there is none.
    static Material* Find(std::string_view name);
    /// Removes every material (tests). Renderers must not be used afterwards.
    static void Clear();
};

}  // namespace kestrel
