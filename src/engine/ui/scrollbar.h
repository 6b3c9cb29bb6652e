#pragma once
/// Scrollbar: a handle of `size` (0..1 of the bar) at `value` (0..1). The game uses one as a
/// gauge by setting its size.

#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace kestrel {

enum class ScrollbarDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar final : public Selectable,
                        public IInitializePotentialDragHandler,
                        public IDragHandler {
    KESTREL_COMPONENT(Scrollbar)
public:
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float size() const { return size_; }
    /// Clamped to 0..1.
    void SetSize(float s);
    float value() const { return value_; }
    /// Clamped to 0..1 and snapped to numberOfSteps; notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 or 1 = continuous; else the value snaps to that many steps.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void Reflect(Reflector& r) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();

    float size_ = 0.2f;
    float value_ = 0.0f;
    int numberOfSteps_ = 0;
};

}  // namespace kestrel
