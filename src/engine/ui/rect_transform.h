#pragma once
/// RectTransform: the UI layout of an object, a component beside its Transform. The hierarchy
/// is the Transform's; the parent rect is that of the nearest ancestor with a RectTransform
/// (a Canvas object's rect is the whole canvas).
///
/// Units are canvas units: screen pixels divided by the canvas scale factor (see Canvas).
/// The rect of an element inside its parent rect P:
///   anchor box = P.min + anchorMin × P.size .. P.min + anchorMax × P.size
///   size       = anchor box size + sizeDelta
///   pivot point= anchor box min + pivot × anchor box size + anchoredPosition
///   rect       = pivot point − pivot × size, of that size
/// The Transform's localScale (x, y) scales the rect about its pivot point; its position and
/// rotation are not used by the UI.

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/render/geometry.h"

namespace kestrel {

class Canvas;

class RectTransform final : public Component {
    KESTREL_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition = Vector2::zero();
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The rect relative to its own pivot point, canvas units (x, y = −pivot × size).
    Rect rect() const;
    /// The rect in the canvas, canvas units from the canvas's bottom-left corner.
    Rect CanvasRect() const;
    /// The rect on the screen, pixels from the bottom-left corner.
    Rect ScreenRect() const;
    /// True when the screen point lies inside ScreenRect().
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// The nearest ancestor's RectTransform (own parent chain), or nullptr.
    RectTransform* parentRect() const;
    /// The root canvas this element belongs to (the top-most Canvas on itself or an ancestor).
    Canvas* canvas() const;

    /// Edges relative to the anchor box: offsetMin = bottom-left, offsetMax = top-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Stretches to fill the parent exactly (anchors 0..1, no offsets).
    void StretchToParent();
    /// Anchors and pivot at one point of the parent, with a fixed size.
    void SetAnchorPoint(Vector2 anchor, Vector2 size, Vector2 position = Vector2::zero());

    /// The rect of this element when its parent rect is `parent` (canvas units).
    Rect RectInParent(const Rect& parent) const;

    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
