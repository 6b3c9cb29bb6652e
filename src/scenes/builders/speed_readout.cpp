/*
 * Each Update goes from the camera manager to its target and that vehicle's CarController, then
 * rewrites the label.
 */
#include "scenes/builders/speed_readout.h"

#include <cmath>
#include <string>

#include "vehicle/camera_manager.h"
#include "vehicle/car_controller.h"

namespace kestrel::scenes {

void SpeedReadout::Update() {
    Text* t = label.get();
    if (!t)
        return;
    const CameraManager* c = cameras.get();
    const Transform* target = c ? c->target.get() : nullptr;
    const CarController* car = target ? target->GetComponent<CarController>() : nullptr;
    // The sign is dropped, so -12.6 shows 13; without cameras, target or car it shows 0.
    const int kmh = car ? static_cast<int>(std::lround(std::fabs(car->speed))) : 0;
    t->text = std::to_string(kmh) + " km/h";
}

void SpeedReadout::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(cameras);
    KESTREL_FIELD(label);
}

}  // namespace kestrel::scenes
