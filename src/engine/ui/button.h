#pragma once
/// Button: a click (pointer down and up on the same button, or Click() from code) runs
/// onClick while the button is active, enabled and interactable.

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace kestrel {

class Button final : public Selectable, public IPointerClickHandler {
    KESTREL_COMPONENT(Button)
public:
    Button() = default;
    Button(const Button&) = default;

    Event<> onClick;

    /// Clicks from code (the headless runner): runs onClick when the button is active,
    /// enabled and interactable and gives true; otherwise nothing happens and it gives false.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
