/*
 * Runs onClick for a left pointer click or a call from code; both go through Click, so the
 * interactable check applies to either.
 */
#include "engine/ui/button.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    Click();
}

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    onClick.ReflectTargets(r, "onClick");
    KESTREL_METHOD(Click);
}

}  // namespace kestrel
