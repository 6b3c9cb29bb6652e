#pragma once
/// Toggle: an on/off switch flipped by a click; `graphic` (the check mark) shows while on.

#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace kestrel {

class Toggle final : public Selectable, public IPointerClickHandler {
    KESTREL_COMPONENT(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Notifies when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Flips it when interactable (what a click does); gives false when it could not.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEngineEnable() override;
    void Reflect(Reflector& r) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace kestrel
