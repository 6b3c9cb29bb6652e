/*
 * Tracks whether a widget is interactable and held by the left button, and turns that state into a
 * tint on the target graphic. Pointer events, enabling, disabling and SetInteractable each update
 * the state and then call UpdateTint, which picks the colour afresh.
 */
#include "engine/ui/selectable.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

// pressed_ is left out on purpose, so a copy made while the source is held starts unpressed.
Selectable::Selectable(const Selectable& o)
    : Behaviour(o),
      IPointerDownHandler(),
      IPointerUpHandler(),
      transition(o.transition),
      colors(o.colors),
      targetGraphic(o.targetGraphic),
      interactable_(o.interactable_) {}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Dropping the press here means the widget shows its normal colour, not the pressed one, when
    // it becomes interactable again.
    if (!interactable)
        pressed_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    pressed_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnEngineEnable() {
    UpdateTint();
}

void Selectable::OnEngineDisable() {
    // Up events go only to active and enabled behaviours, so a press still held at this point has
    // to be ended here.
    pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    if (transition != Transition::ColorTint) {
        g->SetTint(Color::white());
        return;
    }
    // Disabled wins over pressed. The test reads interactable_ alone, so a disabled component that
    // is still interactable gets the normal colour.
    const Color& c = !interactable_ ? colors.disabledColor
                     : pressed_     ? colors.pressedColor
                                    : colors.normalColor;
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.field("interactable", interactable_);
    KESTREL_FIELD(transition);
    r.field("colors.normalColor", colors.normalColor);
    r.field("colors.pressedColor", colors.pressedColor);
    r.field("colors.disabledColor", colors.disabledColor);
    KESTREL_FIELD(targetGraphic);
}

}  // namespace kestrel
