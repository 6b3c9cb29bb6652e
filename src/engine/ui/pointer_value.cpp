/*
 * Turns left-button presses and drags into a stored float. OnPointerDown and OnDrag hand the
 * screen point to the widget's SetFromPointer; the new value then goes through Set, which
 * constrains it, stores it, refreshes the visuals and notifies, in that order.
 */
#include "engine/ui/pointer_value.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

void PointerValueSelectable::Set(float v, bool notify) {
    // Constraining comes before the comparison, so a drag that snaps to the value already held
    // does not notify.
    v = Constrain(v);
    if (v == value_) {
        // The visuals can be stale even when the value is not: a slider at 0.5 whose maximum goes
        // from 1 to 2 keeps 0.5, but its handle must move to 0.25.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void PointerValueSelectable::SetValue(float v) {
    Set(v, true);
}
void PointerValueSelectable::SetValueWithoutNotify(float v) {
    Set(v, false);
}

std::optional<float> PointerValueSelectable::PointerPosition(Vector2 p, bool horizontal,
                                                             bool reversed,
                                                             float handleSize) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return std::nullopt;
    const Rect r = rt->ScreenRect();
    const float length = horizontal ? r.width : r.height;
    const float start = horizontal ? r.x : r.y;
    const float pos = horizontal ? p.x : p.y;
    // A bar 200 long starting at 100 with handleSize 0.2 leaves a travel of 160, so a pointer at
    // 200 gives (200 - 100 - 20) / 160 = 0.5. A handle that fills the bar has no travel and gives
    // 0 before reversal.
    const float travel = length * (1.0f - handleSize);
    float t = travel > 0.0f ? (pos - start - length * handleSize * 0.5f) / travel : 0.0f;
    t = Mathf::Clamp01(t);
    return reversed ? 1.0f - t : t;
}

void PointerValueSelectable::PlaceHandle(RectTransform& handle, bool horizontal, bool reversed,
                                         float t, float handleSize) {
    const int axis = horizontal ? 0 : 1;
    const float at = reversed ? 1.0f - t : t;
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    mn[axis] = at * (1.0f - handleSize);
    mx[axis] = mn[axis] + handleSize;
    handle.anchorMin = mn;
    handle.anchorMax = mx;
}

void PointerValueSelectable::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
}

void PointerValueSelectable::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void PointerValueSelectable::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable())
        SetFromPointer(e.position);
}

}  // namespace kestrel
