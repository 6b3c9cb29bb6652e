/*
 * Maps a value in a configurable range to and from a 0..1 fraction. Pointer input goes from
 * fraction to value through SetNormalizedValue; UpdateVisuals goes the other way, from value to
 * the anchors of the fill and handle. Changes to the range or rounding mode pass the current value
 * through Set again, which keeps value and visuals in step.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace kestrel {

namespace {
bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::Constrain(float v) const {
    if (std::isnan(v))
        v = minValue_;
    // The range may be given backwards, with minValue_ above maxValue_, so the bounds are ordered
    // before clamping.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_)
        v = Mathf::Round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    if (v == minValue_)
        return;
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_)
        return;
    maxValue_ = v;
    // Lowering the maximum from 1 to 0.5 with the value at 0.8 stores 0.5 and notifies.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_)
        return;
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no width to divide by.
    if (minValue_ == maxValue_)
        return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    // With a range of 0..10 and wholeNumbers on, t = 0.37 gives 3.7, which Constrain rounds to 4.
    SetValue(Mathf::Lerp(minValue_, maxValue_, std::isnan(t) ? 0.0f : t));
}

void Slider::SetFromPointer(Vector2 p) {
    if (const auto t = PointerPosition(p, Horizontal(direction), Reversed(direction), 0.0f))
        SetNormalizedValue(*t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        const int axis = Horizontal(direction) ? 0 : 1;
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        // At t = 0.3 the fill spans 0..0.3 of the axis, or 0.7..1 when reversed; across the bar it
        // keeps the full 0..1.
        if (Reversed(direction)) {
            mn[axis] = 1.0f - t;
        } else {
            mx[axis] = t;
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    // Size 0 puts both anchors at the same point along the axis, so the handle's length there
    // comes from its own sizeDelta.
    if (RectTransform* handle = handleRect.get())
        PlaceHandle(*handle, Horizontal(direction), Reversed(direction), t, 0.0f);
}

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    KESTREL_FIELD(direction);
    r.field("minValue", minValue_);
    r.field("maxValue", maxValue_);
    r.field("wholeNumbers", wholeNumbers_);
    r.field("value", value_);
    KESTREL_FIELD(fillRect);
    KESTREL_FIELD(handleRect);
    onValueChanged.ReflectTargets(r, "onValueChanged");
    KESTREL_METHOD_ARG(SetValue, float);
}

}  // namespace kestrel
