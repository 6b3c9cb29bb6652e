/*
 * Turns an icon's name into a sprite and hangs it on a parent as a centred image that ignores the
 * pointer, so the button underneath keeps its clicks.
 */
#include "scenes/builders/icons.h"

#include "engine/ui/ui.h"
#include "scenes/builders/ui_kit.h"

namespace kestrel::scenes::icons {

Sprite IconSprite(const char* icon) {
    return Sprite::FromTexture(icon, icon);
}

Image* Add(World& world, GameObject* parent, const char* icon, Vector2 size, Vector2 position,
           Color color) {
    GameObject* go = ui::Element(world, "Icon", parent, ui::anchor::kCenter, size, position);
    Image* image = ui::AddImage(go, color, IconSprite(icon));
    image->raycastTarget = false;
    return image;
}

}  // namespace kestrel::scenes::icons
