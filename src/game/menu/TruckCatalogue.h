#pragma once
/// The five trucks of the menu's browser, by truck index 0–4. Truck 0 is free; the others are
/// bought once. Indices outside 0–4 name no truck: Find gives nullptr for them.

#include <string_view>

struct TruckOffer {
    /// The bought flag in the progress store; empty for the free truck.
    std::string_view boughtFlag;
    /// Charged as this integer and shown as `priceText`.
    int price = 0;
    std::string_view priceText;
};

namespace TruckCatalogue {

inline constexpr int Count = 5;

/// The truck of index 0–4, or nullptr for any other index.
const TruckOffer* Find(int truckIndex);

/// True when the truck is owned: truck 0 always, the others when their flag reads exactly 1.
bool IsOwned(int truckIndex);

}  // namespace TruckCatalogue
