/*
 * Turns a control-scheme code into a stored choice, highlighted chooser images and vehicle input
 * settings. Choose runs all three steps; Highlight and ConfigureVehicleInput can also be called
 * alone, for instance with a stored code, so each checks the range itself.
 */
#include "game/mission/ControlScheme.h"

#include <cstddef>

#include "engine/store/player_prefs.h"
#include "vehicle/vehicle_settings.h"

namespace ControlScheme {

// Works only while the codes stay contiguous, with SteeringWheel lowest and Keyboard highest.
bool IsScheme(int code) {
    return code >= SteeringWheel && code <= Keyboard;
}

void ConfigureVehicleInput(int code) {
    using kestrel::ControllerType;
    using kestrel::MobileController;
    // The package's mobile controller of the codes 0–3.
    constexpr MobileController kMobileController[] = {
        MobileController::SteeringWheel, MobileController::TouchScreen, MobileController::Gyro,
        MobileController::Joystick};
    if (!IsScheme(code))
        return;
    kestrel::VehicleSettings& settings = kestrel::VehicleSettings::Get();
    if (code == Keyboard) {
        settings.controllerType = ControllerType::Keyboard;
        return;
    }
    settings.controllerType = ControllerType::Mobile;
    // Keyboard has already returned, so the code is 0–3 and fits the four-entry table; 2 picks
    // Gyro.
    settings.mobileController = kMobileController[code];
}

void Highlight(const SchemeImages& images, int code, const kestrel::Sprite& chosen,
               const kestrel::Sprite& notChosen, bool chosenOnly) {
    if (!IsScheme(code))
        return;
    for (std::size_t i = 0; i < images.size(); ++i) {
        kestrel::Image* image = images[i].get();
        if (!image)
            continue;
        if (static_cast<int>(i) == code)
            image->sprite = chosen;
        else if (!chosenOnly)
            image->sprite = notChosen;
    }
}

bool Choose(int code, const SchemeImages& images, const kestrel::Sprite& chosen,
            const kestrel::Sprite& notChosen) {
    // Checked before the write, so an invalid code does not replace the stored one.
    if (!IsScheme(code))
        return false;
    kestrel::PlayerPrefs::SetInt("ControlSelect", code);
    Highlight(images, code, chosen, notChosen);
    ConfigureVehicleInput(code);
    return true;
}

}  // namespace ControlScheme
