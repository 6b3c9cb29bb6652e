#pragma once
/// Sprites: what a UI Image shows. A sprite is a small value: a region of a library texture,
/// or a procedural shape the front-end draws itself (solid, rounded rectangle, circle).

#include <string>

#include "engine/math/vector4.h"
#include "engine/render/geometry.h"

namespace kestrel {

enum class SpriteShape : int {
    /// `rect` of the texture `texture`.
    Texture,
    /// A plain rectangle in the image colour.
    Solid,
    /// A rectangle with corners of `cornerRadius` pixels.
    RoundedRect,
    /// A circle (an ellipse filling the rectangle).
    Circle,
};

struct Sprite {
    /// What game code compares and shows in dumps.
    std::string name;
    SpriteShape shape = SpriteShape::Solid;
    /// TextureLibrary name (shape Texture).
    std::string texture;
    /// Region of the texture in pixels; an empty rect means the whole texture.
    Rect rect;
    /// Corner radius in canvas units (shape RoundedRect).
    float cornerRadius = 8.0f;
    /// Sliced borders (left, bottom, right, top) in pixels of the texture.
    Vector4 border;

    static Sprite FromTexture(std::string name, std::string texture, Rect rect = {});
    static Sprite Solid(std::string name);
    static Sprite RoundedRect(std::string name, float cornerRadius);
    static Sprite Circle(std::string name);

    /// False for the empty sprite (no name): an Image without a sprite draws a plain rect.
    explicit operator bool() const { return !name.empty(); }
    /// Aspect (width / height) of the sprite's source, 1 for shapes without a texture.
    float aspect() const;
};

inline bool operator==(const Sprite& a, const Sprite& b) {
    return a.name == b.name && a.shape == b.shape && a.texture == b.texture && a.rect == b.rect;
}

}  // namespace kestrel
