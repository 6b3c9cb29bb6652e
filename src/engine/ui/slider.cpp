#include "engine/ui/slider.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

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

float Slider::Clamped(float v) const {
    if (std::isnan(v))
        v = minValue_;
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_)
        v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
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
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_)
        return;
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_)
        return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, std::isnan(t) ? 0.0f : t));
}

void Slider::SetFromPointer(Vector2 p) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const Rect r = rt->ScreenRect();
    float t = 0.0f;
    if (Horizontal(direction)) {
        t = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
    } else {
        t = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
    }
    t = Mathf::Clamp01(t);
    SetNormalizedValue(Reversed(direction) ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Horizontal(direction) ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        if (Reversed(direction)) {
            mn[axis] = 1.0f - t;
        } else {
            mx[axis] = t;
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        const float at = Reversed(direction) ? 1.0f - t : t;
        mn[axis] = at;
        mx[axis] = at;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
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
