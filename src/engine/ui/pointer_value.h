#pragma once
/// PointerValueSelectable: the base of Slider and Scrollbar, whose float value follows a left
/// pointer pressed and dragged inside their rect (no drag threshold). It keeps the value,
/// notifies onValueChanged when it changes, and helps lay a handle along the bar's axis.

#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <optional>

namespace kestrel {

class PointerValueSelectable : public Selectable,
                               public IInitializePotentialDragHandler,
                               public IDragHandler {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Constrained as the widget requires; notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    PointerValueSelectable() = default;
    PointerValueSelectable(const PointerValueSelectable&) = default;

    void Set(float v, bool notify);
    /// The value v becomes once stored (clamped, snapped...).
    virtual float Constrain(float v) const = 0;
    virtual void SetFromPointer(Vector2 screenPoint) = 0;
    virtual void UpdateVisuals() = 0;

    /// 0..1 along the bar for a pointer at p, reversed when the bar runs backwards. The centre
    /// of a handle `handleSize` long (0..1 of the bar) follows the pointer over the part of the
    /// bar it can travel. Nullopt when the object has no RectTransform.
    std::optional<float> PointerPosition(Vector2 p, bool horizontal, bool reversed,
                                         float handleSize) const;
    /// Anchors `handle` at t (0..1, reversed when the bar runs backwards) along the bar,
    /// `handleSize` long.
    static void PlaceHandle(RectTransform& handle, bool horizontal, bool reversed, float t,
                            float handleSize);

    float value_ = 0.0f;
};

}  // namespace kestrel
