/*
 * Builds sprite values for each shape and works out their proportions; the factories set only the
 * fields their shape uses and leave the rest at the defaults.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture.h"

namespace kestrel {

Sprite Sprite::FromTexture(std::string name, std::string texture, Rect rect) {
    Sprite s;
    s.name = std::move(name);
    s.shape = SpriteShape::Texture;
    s.texture = std::move(texture);
    s.rect = rect;
    return s;
}

Sprite Sprite::Solid(std::string name) {
    Sprite s;
    s.name = std::move(name);
    s.shape = SpriteShape::Solid;
    return s;
}

Sprite Sprite::RoundedRect(std::string name, float cornerRadius) {
    Sprite s;
    s.name = std::move(name);
    s.shape = SpriteShape::RoundedRect;
    s.cornerRadius = cornerRadius;
    return s;
}

Sprite Sprite::Circle(std::string name) {
    Sprite s;
    s.name = std::move(name);
    s.shape = SpriteShape::Circle;
    return s;
}

float Sprite::aspect() const {
    if (shape != SpriteShape::Texture)
        return 1.0f;
    // A region decides alone, so 200 by 100 pixels gives 2 without touching the library. An empty
    // one falls through to the whole texture, which Find may have to generate first; an unknown
    // texture counts as square.
    if (rect.width > 0.0f && rect.height > 0.0f)
        return rect.width / rect.height;
    const Texture2D* t = TextureLibrary::Find(texture);
    return (t && t->height > 0) ? static_cast<float>(t->width) / static_cast<float>(t->height)
                                : 1.0f;
}

}  // namespace kestrel
