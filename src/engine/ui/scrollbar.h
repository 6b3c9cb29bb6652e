#pragma once
/// Scrollbar: a handle of `size` (0..1 of the bar) at `value` (0..1). The game uses one as a
/// gauge by setting its size.

#include "engine/ui/pointer_value.h"

namespace kestrel {

enum class ScrollbarDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar final : public PointerValueSelectable {
    KESTREL_COMPONENT(Scrollbar)
public:
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect;

    float size() const { return size_; }
    /// Clamped to 0..1.
    void SetSize(float s);
    /// 0 or 1 = continuous; else the value snaps to that many steps.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    void Reflect(Reflector& r) override;

private:
    /// Clamped to 0..1 and snapped to numberOfSteps.
    float Constrain(float v) const override;
    void SetFromPointer(Vector2 screenPoint) override;
    void UpdateVisuals() override;

    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

}  // namespace kestrel
