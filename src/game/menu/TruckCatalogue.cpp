/*
 * Holds the truck price table and answers lookups and ownership from it; IsOwned goes through
 * Find, sharing its range check.
 */
#include "game/menu/TruckCatalogue.h"

#include "engine/store/player_prefs.h"

namespace TruckCatalogue {

namespace {
// Row position is the truck index; change a price's number and text together.
constexpr TruckOffer kTrucks[Count] = {
    {"", 0, ""},
    {"Car2Unlocked", 5000, "5000"},
    {"Car3Unlocked", 10000, "10000"},
    {"Car4Unlocked", 15000, "15000"},
    {"Car5Unlocked", 20000, "20000"},
};
}  // namespace

const TruckOffer* Find(int truckIndex) {
    if (truckIndex < 0 || truckIndex >= Count)
        return nullptr;
    return &kTrucks[truckIndex];
}

bool IsOwned(int truckIndex) {
    const TruckOffer* truck = Find(truckIndex);
    if (!truck)
        return false;
    return truck->boughtFlag.empty() || kestrel::PlayerPrefs::GetInt(truck->boughtFlag) == 1;
}

}  // namespace TruckCatalogue
