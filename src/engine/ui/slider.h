#pragma once
/// Slider: a value between minValue and maxValue, set from code or by pressing and dragging
/// inside the slider's rect along its direction. onValueChanged runs when the value changes.

#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace kestrel {

enum class SliderDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
    KESTREL_COMPONENT(Slider)
public:
    Slider() = default;
    Slider(const Slider&) = default;

    SliderDirection direction = SliderDirection::LeftToRight;
    /// The fill (its anchors follow the value) and the handle, both optional.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or wholeNumbers re-clamps the value (and may notify).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    /// Clamped to the range, rounded when wholeNumbers; notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void Reflect(Reflector& r) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace kestrel
