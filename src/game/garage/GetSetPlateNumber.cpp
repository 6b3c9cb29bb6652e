/*
 * Dresses the truck's number plate on enabling, using the stored text, plate style and font
 * colour. The text is cleaned first and shown even when the truck index has no keys; style and
 * colour need a valid truck.
 */
#include "game/garage/GetSetPlateNumber.h"

#include <string>

#include "game/garage/GarageStore.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::PlayerPrefs;

void GetSetPlateNumber::OnEnable() {
    const int t = PlayerPrefManager::GetTruckSelection();
    const std::string text = GarageStore::CleanPlateText(PlayerPrefs::GetString("NPTextDB"));
    if (!GarageStore::IsKeyedTruck(t)) {
        if (PlateText)
            PlateText->text = text;
        return;
    }
    int s = PlayerPrefs::GetInt("NmPCar" + std::to_string(t));
    // A style without a sprite falls back to 0, and the corrected index also picks the font colour
    // key, so sprite and colour stay a pair.
    if (s < 0 || s >= static_cast<int>(NumberPlate.size()))
        s = 0;
    if (CarNumberP && !NumberPlate.empty())
        CarNumberP->sprite = NumberPlate[static_cast<std::size_t>(s)];
    // When parsing fails, the label keeps its scene colour.
    if (GarageStore::ParseStoredColor(PlayerPrefs::GetString("NpFontC" + std::to_string(s)),
                                      GetFontColorrr) &&
        PlateText)
        PlateText->color = GetFontColorrr;
    if (PlateText)
        PlateText->text = text;
}

void GetSetPlateNumber::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(PlateText);
    KESTREL_FIELD(CarNumberP);
    // Registers one name per sprite slot, "NumberPlate.0" onwards.
    for (std::size_t i = 0; i < NumberPlate.size(); ++i)
        r.field("NumberPlate." + std::to_string(i), NumberPlate[i].name);
    KESTREL_FIELD(GetFontColorrr);
}
