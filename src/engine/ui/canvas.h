#pragma once
/// Canvas: the root of a UI tree, drawn over the 3D view (screen-space overlay).
///
/// Scaling, as a usual canvas scaler in "scale with screen size" mode: the layout is authored
/// for a reference resolution (1280 × 720) and the scale factor blends the width and height
/// ratios in log space by `matchWidthOrHeight` (0 = width, 1 = height, default 0.5):
///   scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), match))
/// The canvas then spans screen / scale canvas units. At 1920 × 1080 the scale is 1.5; at
/// 1280 × 720 it is 1.
///
/// Sorting: canvases draw (and receive pointers) by sortingOrder, higher on top; equal orders
/// in creation order, later on top. A canvas nested in another is part of its parent's tree.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/render/geometry.h"

namespace kestrel {

enum class RenderMode : int { ScreenSpaceOverlay };

class Canvas final : public Behaviour {
    KESTREL_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    /// Instead of the blend: scale = the smaller of the two ratios, so the whole reference area
    /// fits on any screen and the canvas is at least the reference size both ways (a wider or
    /// taller screen gives more room at the edges, never less).
    bool expand = false;

    /// Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// Scale factor for a given screen size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    /// The canvas in canvas units: (0, 0, screenW / scale, screenH / scale).
    Rect canvasRect() const;
    /// True when no ancestor carries a Canvas.
    bool isRootCanvas() const;

    /// Active and enabled root canvases, bottom first (the drawing order).
    static std::vector<Canvas*> SortedRootCanvases();

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
