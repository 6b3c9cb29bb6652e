#include "engine/ui/scrollbar.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <cmath>

namespace kestrel {

namespace {
bool Horizontal(ScrollbarDirection d) {
    return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft;
}
bool Reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
float Unit(float v) {
    return std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
}  // namespace

void Scrollbar::SetSize(float s) {
    size_ = Unit(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = Unit(v);
    if (numberOfSteps_ > 1) {
        const float steps = static_cast<float>(numberOfSteps_ - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = steps < 0 ? 0 : steps;
    Set(value_, true);
}

void Scrollbar::SetFromPointer(Vector2 p) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const Rect r = rt->ScreenRect();
    // The handle's centre follows the pointer over the part of the bar it can travel.
    const float length = Horizontal(direction) ? r.width : r.height;
    const float start = Horizontal(direction) ? r.x : r.y;
    const float pos = Horizontal(direction) ? p.x : p.y;
    const float travel = length * (1.0f - size_);
    float t = travel > 0.0f ? (pos - start - length * size_ * 0.5f) / travel : 0.0f;
    t = Mathf::Clamp01(t);
    SetValue(Reversed(direction) ? 1.0f - t : t);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle)
        return;
    const int axis = Horizontal(direction) ? 0 : 1;
    const float at = Reversed(direction) ? 1.0f - value_ : value_;
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    mn[axis] = at * (1.0f - size_);
    mx[axis] = mn[axis] + size_;
    handle->anchorMin = mn;
    handle->anchorMax = mx;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
}

void Scrollbar::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    KESTREL_FIELD(direction);
    r.field("size", size_);
    r.field("value", value_);
    r.field("numberOfSteps", numberOfSteps_);
    KESTREL_FIELD(handleRect);
    onValueChanged.ReflectTargets(r, "onValueChanged");
}

}  // namespace kestrel
