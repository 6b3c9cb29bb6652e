/*
 * Carries the garage's choices into a mission by reading the selected truck's paint and upgrade
 * levels from PlayerPrefs whenever the object is enabled. The paint goes to one material of this
 * object's renderer, the levels to the vehicle controller through the three static conversion
 * functions. Paint and levels are checked separately, so one bad value does not hold back the
 * rest.
 */
#include "game/garage/GetSetCarColor.h"

#include <array>
#include <string>

#include "engine/render/renderer.h"
#include "game/garage/GarageStore.h"
#include "game/mission/PlayerPrefManager.h"
#include "vehicle/car_controller.h"

using kestrel::PlayerPrefs;

namespace {

// A table because the steps are uneven: 4000 from level 0 to 1 and again from 8 to 9, otherwise
// 2000.
constexpr std::array<float, GarageStore::kChoices> kEngineTorque{
    10000, 14000, 16000, 18000, 20000, 22000, 24000, 26000, 28000, 32000, 34000, 36000};

}  // namespace

// Linear, from 20000 at level 0 to 75000 at level 11.
float GetSetCarColor::BrakeTorqueAt(int level) {
    return 20000.0f + 5000.0f * static_cast<float>(level);
}

float GetSetCarColor::EngineTorqueAt(int level) {
    return kEngineTorque[static_cast<std::size_t>(level)];
}

// Level 3 gives 80, or 150 when the mode is 2.
float GetSetCarColor::TopSpeedAt(int level, int mode) {
    return (mode == 2 ? 120.0f : 50.0f) + 10.0f * static_cast<float>(level);
}

void GetSetCarColor::OnEnable() {
    const int t = PlayerPrefManager::GetTruckSelection();
    const std::string n = std::to_string(t);
    kestrel::Debug::Log("CrntBrake:" + std::to_string(PlayerPrefs::GetInt("CrntBrakeCar" + n)));
    if (!CarControllerScript)
        CarControllerScript = kestrel::FindObjectOfType<kestrel::CarController>();

    bool parsed = false;
    if (GarageStore::IsKeyedTruck(t))
        parsed = GarageStore::ParseStoredColor(PlayerPrefs::GetString("DClrCar" + n), GetColorrr);
    // Only a paint that parsed is applied; otherwise the scene's colour stays.
    if (parsed) {
        if (auto* renderer = gameObject()->GetComponent<kestrel::Renderer>()) {
            // MatNumber is set per object in the scene, so it is checked against this renderer's
            // own material count before indexing.
            if (MatNumber >= 0 && MatNumber < renderer->materialCount())
                renderer->materials()[static_cast<std::size_t>(MatNumber)]->color = GetColorrr;
        }
    }

    kestrel::CarController* car = CarControllerScript.get();
    // A stored level 0 is in range, so it sets the torque to 20000 and does not keep the
    // controller's own value. The engine and exhaust levels below work the same way.
    const int brake = PlayerPrefs::GetInt("CrntBrakeCar" + n);
    if (GarageStore::IsChoice(brake) && car)
        car->brakeTorque = BrakeTorqueAt(brake);
    const int engine = PlayerPrefs::GetInt("CrntEngineCar" + n);
    if (GarageStore::IsChoice(engine) && car)
        car->engineTorque = EngineTorqueAt(engine);
    const int exhaust = PlayerPrefs::GetInt("CrntExhaustCar" + n);
    if (GarageStore::IsChoice(exhaust) && car)
        car->maxspeed = TopSpeedAt(exhaust, PlayerPrefs::GetInt("Mode"));
}

void GetSetCarColor::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MatNumber);
    KESTREL_FIELD(CarControllerScript);
    KESTREL_FIELD(GetColorrr);
}
