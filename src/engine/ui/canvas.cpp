/*
 * Turns the screen size into canvas units and lists the root canvases in drawing order. A canvas
 * is in the shared registry only between its enable and disable calls, and the sorted list is
 * rebuilt from that registry on every call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/internal/registry.h"

namespace kestrel {

namespace {
detail::Registry<Canvas>& Canvases() {
    static detail::Registry<Canvas> registry;
    return registry;
}
}  // namespace

float Canvas::ScaleFactorFor(float w, float h) const {
    // Written as negated tests so that NaN is caught too; the fallback of 1 keeps canvasRect from
    // dividing by zero.
    if (!(w > 0.0f) || !(h > 0.0f) || !(referenceResolution.x > 0.0f) ||
        !(referenceResolution.y > 0.0f)) {
        return 1.0f;
    }
    if (expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // A 1280 × 1440 screen with the default reference and match 0.5 gives ln 1 = 0 and ln 2, so
    // the scale is exp(0.5 · ln 2), about 1.41.
    const float logW = std::log(w / referenceResolution.x);
    const float logH = std::log(h / referenceResolution.y);
    return std::exp(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::width()),
                          static_cast<float>(Screen::height()));
}

Rect Canvas::canvasRect() const {
    const float k = scaleFactor();
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()) / k,
                static_cast<float>(Screen::height()) / k);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>())
            return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvases().Live()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    }
    // The sort must be stable: canvases with equal orders keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::OnEngineEnable() {
    Canvases().Add(this);
}
void Canvas::OnEngineDisable() {
    Canvases().Remove(this);
}

void Canvas::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(renderMode);
    KESTREL_FIELD(sortingOrder);
    KESTREL_FIELD(referenceResolution);
    KESTREL_FIELD(matchWidthOrHeight);
    KESTREL_FIELD(expand);
}

}  // namespace kestrel
