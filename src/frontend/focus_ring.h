#pragma once
/// The ring the window draws around the control that has the keyboard and controller focus
/// (engine/ui/focus.h): a bright band with a dark edge outside the control's rect, so it shows
/// on light and dark panels alike. Plain data, tested without GL.

#include <vector>

#include "engine/math/color.h"
#include "engine/render/geometry.h"

namespace kestrel::frontend {

struct FocusBar {
    Rect rect;
    Color color;
};

/// The bars of the ring around `target` (screen pixels, bottom-left origin) on a screen
/// `screenHeight` pixels high, dark edge first; none for an empty rect.
std::vector<FocusBar> LayoutFocusRing(const Rect& target, int screenHeight);

}  // namespace kestrel::frontend
