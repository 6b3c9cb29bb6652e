/*
 * Holds an on/off state shown by enabling or disabling a graphic. Left clicks flip it through
 * Click, which refuses while the widget is not interactable; SetIsOn has no such check.
 */
#include "engine/ui/toggle.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    // State and graphic are updated before the event runs, so listeners see the new state.
    isOn_ = on;
    if (Graphic* g = graphic.get())
        g->SetEnabled(isOn_);
    if (changed && notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

bool Toggle::Click() {
    if (!IsInteractable())
        return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left)
        Click();
}

void Toggle::OnEngineEnable() {
    Selectable::OnEngineEnable();
    // Brings the graphic in line with isOn_, which Reflect exposes directly without going through
    // Set.
    if (Graphic* g = graphic.get())
        g->SetEnabled(isOn_);
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.field("isOn", isOn_);
    KESTREL_FIELD(graphic);
    onValueChanged.ReflectTargets(r, "onValueChanged");
    KESTREL_METHOD_ARG(SetIsOn, bool);
}

}  // namespace kestrel
