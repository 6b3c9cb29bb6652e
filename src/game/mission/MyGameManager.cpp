#include "game/mission/MyGameManager.h"

#include <string>

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "game/mission/ControlScheme.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_settings.h"

bool MyGameManager::HasTruckModels(int buildIndex) {
    switch (buildIndex) {
        case 2:
        case 3:
        case 5:
        case 7:
        case 10:
        case 13:
        case 16:
        case 19:
        case 23:
        case 25:
        case 28:
        case 32:
            return true;
        default:
            return false;
    }
}

void MyGameManager::Awake() {
    // The scene's touch buttons, unless already set.
    if (!MobileButtonsScript)
        MobileButtonsScript = kestrel::FindObjectOfType<kestrel::MobileButtons>();
    kestrel::VehicleSettings& settings = kestrel::VehicleSettings::Get();
    if (kestrel::Application::isDesktopPlatform()) {
        // The keyboard scheme is offered on desktops.
        if (Keyboard)
            Keyboard->gameObject()->SetActive(true);
        settings.controllerType = kestrel::ControllerType::Keyboard;
    } else {
        // Elsewhere the touch buttons drive.
        if (Keyboard)
            Keyboard->gameObject()->SetActive(false);
        if (MobileButtonsScript)
            MobileButtonsScript->SetEnabled(true);
        settings.controllerType = kestrel::ControllerType::Mobile;
    }
}

void MyGameManager::Start() {
    // The chosen truck's model; no model is deactivated here. A stored index outside the
    // scene's list activates nothing.
    if (HasTruckModels(kestrel::SceneManager::activeBuildIndex())) {
        const int t = kestrel::PlayerPrefs::GetInt("Truck");
        if (t >= 0 && t < static_cast<int>(truck.size()) && truck[t]) {
            truck[t]->SetActive(true);
        } else {
            kestrel::Debug::LogWarning("[mission] no truck model for stored truck " +
                                       std::to_string(t) + " in this scene");
        }
    }
    // The chooser highlights the scheme in use.
    PauseControlsSet();
}

ControlScheme::SchemeImages MyGameManager::ChooserImages() const {
    return {steering, arrow, tilt, joyStick, Keyboard};
}

void MyGameManager::PauseControlsSet() {
    control = kestrel::PlayerPrefs::GetInt("ControlSelect");
    ControlScheme::Highlight(ChooserImages(), control, selectorImage, normalImage);
}

void MyGameManager::SetControls(int c) {
    // A known code is stored, highlighted and configured; any other does nothing.
    if (!ControlScheme::Choose(c, ChooserImages(), selectorImage, normalImage))
        return;
    // The touch schemes draw the package's touch input; the keyboard leaves it as it is.
    if (c != ControlScheme::Keyboard && MobileButtonsScript)
        MobileButtonsScript->SetEnabled(true);
}

void MyGameManager::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(truck);
    // The two sprites are reflected by name.
    r.field("selectorImage", selectorImage.name);
    r.field("normalImage", normalImage.name);
    KESTREL_FIELD(tilt);
    KESTREL_FIELD(steering);
    KESTREL_FIELD(arrow);
    KESTREL_FIELD(joyStick);
    KESTREL_FIELD(Keyboard);
    KESTREL_FIELD(control);
    KESTREL_FIELD(MobileButtonsScript);
    KESTREL_METHOD(PauseControlsSet);
    KESTREL_METHOD_ARG(SetControls, int);
}
