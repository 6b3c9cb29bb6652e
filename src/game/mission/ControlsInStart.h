#pragma once
/// The first-run controls panel: shown on the very first run only ("cc"), lets the player
/// pick a driving control scheme before the first drive.

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "game/mission/ControlScheme.h"

class ControlsInStart : public kestrel::Behaviour {
    KESTREL_COMPONENT(ControlsInStart)
public:
    ControlsInStart() = default;
    ControlsInStart(const ControlsInStart&) = default;

    /// Chosen / not-chosen images of the scheme buttons.
    kestrel::Sprite selectorImage;
    kestrel::Sprite normalImage;
    kestrel::Ref<kestrel::Image> tilt, steering, arrow, joyStick, Keyboard;
    kestrel::Ref<kestrel::GameObject> controlsPanel;
    int control = 0;

    void Awake() override;
    void Start() override;

    /// For the panel's scheme buttons: stores and applies scheme `c`.
    void SetControls(int c);
    /// For the panel's confirm button.
    void Ok();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The panel's images in code order.
    ControlScheme::SchemeImages ChooserImages() const;
};
