#include "game/mission/ControlsInStart.h"

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "game/mission/ControlScheme.h"

void ControlsInStart::Awake() {
    // The keyboard choice exists on desktops only.
    if (Keyboard)
        Keyboard->gameObject()->SetActive(kestrel::Application::isDesktopPlatform());
}

void ControlsInStart::Start() {
    // Shown on the first run only, even if Ok is never pressed.
    control = kestrel::PlayerPrefs::GetInt("ControlSelect");
    if (controlsPanel)
        controlsPanel->SetActive(kestrel::PlayerPrefs::GetInt("cc") == 0);
    kestrel::PlayerPrefs::SetInt("cc", 1);
    // The other four images stay as the scene has them.
    ControlScheme::Highlight(ChooserImages(), control, selectorImage, normalImage, true);
}

ControlScheme::SchemeImages ControlsInStart::ChooserImages() const {
    return {steering, arrow, tilt, joyStick, Keyboard};
}

void ControlsInStart::SetControls(int c) {
    // As the pause dialogue's chooser, but the mobile-buttons component is not enabled.
    ControlScheme::Choose(c, ChooserImages(), selectorImage, normalImage);
}

void ControlsInStart::Ok() {
    // The clock runs again and the panel closes.
    kestrel::Time::SetTimeScale(1.0f);
    if (controlsPanel)
        controlsPanel->SetActive(false);
}

void ControlsInStart::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    r.field("selectorImage", selectorImage.name);
    r.field("normalImage", normalImage.name);
    KESTREL_FIELD(tilt);
    KESTREL_FIELD(steering);
    KESTREL_FIELD(arrow);
    KESTREL_FIELD(joyStick);
    KESTREL_FIELD(Keyboard);
    KESTREL_FIELD(controlsPanel);
    KESTREL_FIELD(control);
    KESTREL_METHOD_ARG(SetControls, int);
    KESTREL_METHOD(Ok);
}
