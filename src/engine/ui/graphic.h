#pragma once
/// Graphics: UI elements that draw (Image, Text). Each needs a RectTransform on its object and
/// a Canvas on itself or an ancestor. Drawing order is the hierarchy order (depth first, later
/// siblings on top); see UiDrawList().

#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite.h"
#include "engine/ui/font.h"

namespace kestrel {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    /// Whether pointers hit this element (UiRaycast).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    /// The colour to draw: color × the tint a Selectable set on it.
    Color drawColor() const { return color * tint_; }
    Color tint() const { return tint_; }
    /// Set by Selectable colour transitions.
    void SetTint(const Color& tint) { tint_ = tint; }

    void Reflect(Reflector& r) override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color tint_ = Color::white();
};

enum class ImageType : int { Simple, Sliced, Tiled, Filled };
enum class FillMethod : int { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top; for
/// radial fills 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin : int { Origin0, Origin1, Origin2, Origin3 };

class Image final : public Graphic {
    KESTREL_COMPONENT(Image)
public:
    Image() = default;
    Image(const Image&) = default;

    /// Empty = a plain rectangle in `color`.
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Origin0;
    bool fillClockwise = true;
    /// Keep the sprite's aspect inside the rect (letterboxed).
    bool preserveAspect = false;

    /// 0..1; the part drawn for type Filled.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);

    /// Where the image draws on screen (pixels), after preserveAspect.
    Rect DrawRect() const;

    void Reflect(Reflector& r) override;

private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor : int {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class FontStyle : int { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode : int { Wrap, Overflow };
enum class VerticalWrapMode : int { Truncate, Overflow };

/// A text label. Glyphs, shaping (Devanagari), wrapping and best fit are done by the front-end
/// with the settings below; the model holds them.
class Text final : public Graphic {
    KESTREL_COMPONENT(Text)
public:
    Text() = default;
    Text(const Text&) = default;

    /// UTF-8.
    std::string text;
    Font font = Font::Default();
    /// Canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Shrink (down to resizeTextMinSize) or grow (up to resizeTextMaxSize) to fit the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
