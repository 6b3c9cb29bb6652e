/*
 * Holds the settings in one function-local static; Reset assigns over it, so references from Get
 * stay valid.
 */
#include "vehicle/vehicle_settings.h"

namespace kestrel {

namespace {
VehicleSettings& Storage() {
    static VehicleSettings settings;
    return settings;
}
}  // namespace

VehicleSettings& VehicleSettings::Get() {
    return Storage();
}

void VehicleSettings::Reset() {
    Storage() = VehicleSettings{};
}

}  // namespace kestrel
