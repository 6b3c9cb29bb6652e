/*
 * Turns a control's rect into eight flat bars: four for the dark edge, then four for the bright
 * band inside it.
 */
#include "frontend/focus_ring.h"

#include <algorithm>

namespace kestrel::frontend {

namespace {

constexpr Color kEdge{0.05f, 0.05f, 0.08f, 0.75f};
constexpr Color kBand{1.0f, 0.78f, 0.1f, 1.0f};

/// Four bars framing `inner` from outside, `width` wide.
void Frame(const Rect& inner, float width, const Color& color, std::vector<FocusBar>& out) {
    // The top and bottom bars take the corners and the side bars stop at inner's height, so no two
    // overlap and a translucent colour stays even.
    const float x0 = inner.xMin() - width, x1 = inner.xMax() + width;
    out.push_back({Rect::MinMaxRect(x0, inner.yMax(), x1, inner.yMax() + width), color});
    out.push_back({Rect::MinMaxRect(x0, inner.yMin() - width, x1, inner.yMin()), color});
    out.push_back({Rect::MinMaxRect(x0, inner.yMin(), inner.xMin(), inner.yMax()), color});
    out.push_back({Rect::MinMaxRect(inner.xMax(), inner.yMin(), x1, inner.yMax()), color});
}

}  // namespace

std::vector<FocusBar> LayoutFocusRing(const Rect& target, int screenHeight) {
    std::vector<FocusBar> out;
    // Written as a negation so that a NaN size is refused too.
    if (!(target.width > 0.0f) || !(target.height > 0.0f))
        return out;
    // 4 px at 720 lines, never thinner than 2.
    const float band = std::max(2.0f, static_cast<float>(screenHeight) / 180.0f);
    // 1080 lines give a band of 6 and an edge of 3; 300 lines give 2 and 1.
    const float edge = std::max(1.0f, band / 2.0f);
    const Rect gap = Rect::MinMaxRect(target.xMin() - 1.0f, target.yMin() - 1.0f,
                                      target.xMax() + 1.0f, target.yMax() + 1.0f);
    const Rect outer = Rect::MinMaxRect(gap.xMin() - band, gap.yMin() - band, gap.xMax() + band,
                                        gap.yMax() + band);
    Frame(outer, edge, kEdge, out);
    Frame(gap, band, kBand, out);
    return out;
}

}  // namespace kestrel::frontend
