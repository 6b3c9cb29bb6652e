/*
 * Works out where a UI element lies by recursing up its RectTransform ancestors to the root
 * canvas, then laying out each level inside the one above. rect(), CanvasRect() and ScreenRect()
 * build on that one walk, moving from the element's own units to canvas units to pixels. Nothing
 * is cached, so each query repeats the walk and sees the current anchors, sizes and scales.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"

namespace kestrel {

namespace {

// An element's frame: canvas point = offset + scale × local point, where local points are
// measured from the element's pivot point in its own (unscaled) units.
struct Frame {
    Rect local;
    Vector2 offset;
    Vector2 scale{1.0f, 1.0f};
};

// A negative scale gives a negative width or height; this moves the origin to the lower edge so
// the same area has positive size. For example x 10 with width -30 becomes x -20 with width 30.
Rect Normalised(Rect r) {
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// A canvas that is not a root gives nullptr here, so it is laid out like an ordinary element
// inside its parent.
Canvas* OwnRootCanvas(const RectTransform& rt) {
    Canvas* c = rt.GetComponent<Canvas>();
    return (c && c->isRootCanvas()) ? c : nullptr;
}

Frame FrameOf(const RectTransform& rt, int depth = 0) {
    if (Canvas* c = OwnRootCanvas(rt)) {
        return {c->canvasRect(), Vector2::zero(), Vector2::one()};
    }
    Frame parent;
    // The depth cap bounds the recursion: at level 256 the walk stops and that element is laid out
    // as if it had no parent.
    const RectTransform* p = depth < 256 ? rt.parentRect() : nullptr;
    if (p) {
        parent = FrameOf(*p, depth + 1);
    } else {
        // No parent element: lay out against the whole screen of the nearest canvas (or the
        // screen in pixels when there is no canvas at all).
        const Canvas* c = rt.canvas();
        parent.local = c ? c->canvasRect()
                         : Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                static_cast<float>(Screen::height()));
    }
    // P is in the parent's unscaled units, measured from the parent's pivot. For a centred 400 ×
    // 200 parent it is (-200, -100, 400, 200), so a child with both anchors at 0.5 and
    // anchoredPosition (10, 0) has its pivot point at (10, 0).
    const Rect& P = parent.local;
    const Vector2 boxMin(P.x + rt.anchorMin.x * P.width, P.y + rt.anchorMin.y * P.height);
    const Vector2 boxMax(P.x + rt.anchorMax.x * P.width, P.y + rt.anchorMax.y * P.height);
    const Vector2 box = boxMax - boxMin;
    const Vector2 size = box + rt.sizeDelta;
    const Vector2 pivotPoint(boxMin.x + rt.pivot.x * box.x + rt.anchoredPosition.x,
                             boxMin.y + rt.pivot.y * box.y + rt.anchoredPosition.y);
    const Vector3 s = rt.transform()->localScale();
    Frame f;
    f.local = Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
    // Only the parent's scale moves the pivot point: with a parent scale of 2, a pivot point at
    // (10, 0) adds (20, 0) to the offset. The element's own scale works about that point, so it
    // goes into f.scale alone and reaches the children from there.
    f.offset = parent.offset + Vector2::Scale(parent.scale, pivotPoint);
    f.scale = Vector2::Scale(parent.scale, Vector2(s.x, s.y));
    return f;
}

}  // namespace

Rect RectTransform::rect() const {
    return FrameOf(*this).local;
}

Rect RectTransform::CanvasRect() const {
    const Frame f = FrameOf(*this);
    return Normalised(Rect(f.offset.x + f.scale.x * f.local.x, f.offset.y + f.scale.y * f.local.y,
                           f.scale.x * f.local.width, f.scale.y * f.local.height));
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* c = canvas();
    // Without a canvas the layout was already made against the screen in pixels, so the factor is
    // 1.
    const float k = c ? c->scaleFactor() : 1.0f;
    return Rect(r.x * k, r.y * k, r.width * k, r.height * k);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    return ScreenRect().Contains(p);
}

RectTransform* RectTransform::parentRect() const {
    // Ancestors without a RectTransform are skipped, so their localScale has no effect on the
    // layout either.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
            return rt;
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            found = c;
    }
    // The root canvas decides the scale of everything below it.
    return found;
}

// Uses the same anchor arithmetic as FrameOf but leaves out localScale; the result is in the
// coordinates of P, not relative to the pivot.
Rect RectTransform::RectInParent(const Rect& P) const {
    const Vector2 boxMin(P.x + anchorMin.x * P.width, P.y + anchorMin.y * P.height);
    const Vector2 boxMax(P.x + anchorMax.x * P.width, P.y + anchorMax.y * P.height);
    const Vector2 box = boxMax - boxMin;
    const Vector2 size = box + sizeDelta;
    const Vector2 pivotPoint(boxMin.x + pivot.x * box.x + anchoredPosition.x,
                             boxMin.y + pivot.y * box.y + anchoredPosition.y);
    return Rect(pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The delta must be taken before either field changes, because offsetMin() reads both. Moving
    // the left edge from -50 to -30 with pivot 0.5 takes the size from 100 to 80 and the position
    // from 0 to 10, so offsetMax stays at 50.
    const Vector2 delta = v - offsetMin();
    sizeDelta = sizeDelta - delta;
    anchoredPosition = anchoredPosition + Vector2::Scale(delta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 delta = v - offsetMax();
    sizeDelta = sizeDelta + delta;
    // Shifting by the pivot's share of the growth keeps offsetMin where it was.
    anchoredPosition = anchoredPosition + Vector2::Scale(delta, pivot);
}

void RectTransform::StretchToParent() {
    // The pivot is left alone: with zero sizeDelta and position it cancels out of the rect.
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    sizeDelta = Vector2::zero();
    anchoredPosition = Vector2::zero();
}

void RectTransform::SetAnchorPoint(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    // Sharing one point for pivot and anchor makes position an inset from that spot: anchor (1, 1)
    // with position (-10, -10) leaves a gap of 10 units to the parent's top and right edges.
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Reflect(Reflector& r) {
    Component::Reflect(r);
    KESTREL_FIELD(anchorMin);
    KESTREL_FIELD(anchorMax);
    KESTREL_FIELD(pivot);
    KESTREL_FIELD(anchoredPosition);
    KESTREL_FIELD(sizeDelta);
}

}  // namespace kestrel
