#pragma once
/// Selectable: the base of interactive widgets (Button, Slider, Scrollbar, Toggle,
/// InputField). A selectable reacts only while it is active, enabled and interactable.
/// Its colour transition tints `targetGraphic` at once (no fade): normal, pressed while a
/// pointer holds it, disabled while not interactable.

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace kestrel {

enum class Transition : int { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // kept for scenes; tints change at once
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    /// Also updates the tint.
    void SetInteractable(bool interactable);
    /// Active, enabled and interactable.
    bool IsInteractable() const;
    /// A pointer is holding it down.
    bool isPressed() const { return pressed_; }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted; scene builders set it (usually the Image on the same object).
    Ref<Graphic> targetGraphic;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;

    void Reflect(Reflector& r) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    /// Applies the tint for the current state.
    void UpdateTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace kestrel
