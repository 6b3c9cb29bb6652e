/*
 * Links drawable elements to their rect and canvas, fits an image into its rect, and lists the
 * fields that reflection sees. Derived classes reflect the Graphic fields before their own, and
 * sprites and fonts go through by name alone.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kestrel {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    // The parent search is used only when there is no RectTransform; a null canvas from the
    // RectTransform is returned as it is.
    return rt ? rt->canvas() : GetComponentInParent<Canvas>();
}

void Graphic::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(color);
    KESTREL_FIELD(raycastTarget);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt)
        return {};
    Rect r = rt->ScreenRect();
    if (!preserveAspect || !sprite || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float want = sprite.aspect();
    const float have = r.width / r.height;
    if (want <= 0.0f)
        return r;
    // The rect is too wide for the sprite: height stays and the spare width is split by the pivot.
    // A 200x100 rect with aspect 1 becomes 100 wide, and pivot.x 0.5 moves x by 50.
    if (have > want) {
        const float w = r.height * want;
        r.x += (r.width - w) * rt->pivot.x;
        r.width = w;
    } else {
        // Too tall or an exact fit: width stays and pivot.y places the spare height.
        const float h = r.width / want;
        r.y += (r.height - h) * rt->pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.field("sprite", sprite.name);
    KESTREL_FIELD(type);
    KESTREL_FIELD(fillMethod);
    KESTREL_FIELD(fillOrigin);
    KESTREL_FIELD(fillClockwise);
    KESTREL_FIELD(preserveAspect);
    r.field("fillAmount", fillAmount_);
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    KESTREL_FIELD(text);
    r.field("font", font.name);
    KESTREL_FIELD(fontSize);
    KESTREL_FIELD(fontStyle);
    KESTREL_FIELD(lineSpacing);
    KESTREL_FIELD(supportRichText);
    KESTREL_FIELD(alignment);
    KESTREL_FIELD(horizontalOverflow);
    KESTREL_FIELD(verticalOverflow);
    KESTREL_FIELD(resizeTextForBestFit);
    KESTREL_FIELD(resizeTextMinSize);
    KESTREL_FIELD(resizeTextMaxSize);
}

}  // namespace kestrel
