/*
 * Keeps a 0..1 value and a handle size, and maps both onto the handle's anchors. Pointer input
 * becomes a fraction of the handle's travel, then takes the same SetValue path as code does, so
 * clamping and snapping apply to both.
 */
#include "engine/ui/scrollbar.h"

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
    // NaN is replaced because it compares unequal to itself, which would make Set see a change on
    // every call.
    return std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
}  // namespace

void Scrollbar::SetSize(float s) {
    size_ = Unit(s);
    UpdateVisuals();
}

float Scrollbar::Constrain(float v) const {
    v = Unit(v);
    // With 5 steps there are 4 intervals, so 0.6 becomes round(2.4) / 4 = 0.5. Requiring more than
    // one step also avoids dividing by zero.
    if (numberOfSteps_ > 1) {
        const float steps = static_cast<float>(numberOfSteps_ - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = steps < 0 ? 0 : steps;
    // Storing the current value again snaps it to the new steps and notifies if that moves it.
    Set(value_, true);
}

void Scrollbar::SetFromPointer(Vector2 p) {
    if (const auto t = PointerPosition(p, Horizontal(direction), Reversed(direction), size_))
        SetValue(*t);
}

void Scrollbar::UpdateVisuals() {
    if (RectTransform* handle = handleRect.get())
        PlaceHandle(*handle, Horizontal(direction), Reversed(direction), value_, size_);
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
