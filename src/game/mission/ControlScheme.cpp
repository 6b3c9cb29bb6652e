#include "game/mission/ControlScheme.h"

#include <cstddef>

#include "vehicle/vehicle_settings.h"

namespace ControlScheme {

bool IsScheme(int code) {
    return code >= SteeringWheel && code <= Keyboard;
}

void ConfigureVehicleInput(int code) {
    using kestrel::ControllerType;
    using kestrel::MobileController;
    kestrel::VehicleSettings& settings = kestrel::VehicleSettings::Get();
    switch (code) {
        case SteeringWheel:
            settings.controllerType = ControllerType::Mobile;
            settings.mobileController = MobileController::SteeringWheel;
            break;
        case TouchButtons:
            settings.controllerType = ControllerType::Mobile;
            settings.mobileController = MobileController::TouchScreen;
            break;
        case Tilt:
            settings.controllerType = ControllerType::Mobile;
            settings.mobileController = MobileController::Gyro;
            break;
        case Joystick:
            settings.controllerType = ControllerType::Mobile;
            settings.mobileController = MobileController::Joystick;
            break;
        case Keyboard:
            settings.controllerType = ControllerType::Keyboard;
            break;
        default:
            break;
    }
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

}  // namespace ControlScheme
