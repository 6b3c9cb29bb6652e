#pragma once
/// Slider: a value between minValue and maxValue, set from code or by pressing and dragging
/// inside the slider's rect along its direction. onValueChanged runs when the value changes.

#include "engine/ui/pointer_value.h"

namespace kestrel {

enum class SliderDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public PointerValueSelectable {
    KESTREL_COMPONENT(Slider)
public:
    Slider() = default;
    Slider(const Slider&) = default;

    SliderDirection direction = SliderDirection::LeftToRight;
    /// The fill (its anchors follow the value) and the handle, both optional.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or wholeNumbers re-clamps the value (and may notify).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    /// 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Reflect(Reflector& r) override;

private:
    /// Clamped to the range, rounded when wholeNumbers.
    float Constrain(float v) const override;
    void SetFromPointer(Vector2 screenPoint) override;
    void UpdateVisuals() override;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
};

}  // namespace kestrel
