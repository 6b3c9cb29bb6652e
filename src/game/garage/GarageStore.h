#pragma once
/// What the garage shops and the mission's look share: the colour strings, the plate text
/// rules, the upgrade table and the range checks on stored indices.
///
/// Stored values are checked wherever they are used: a colour string is applied only when it
/// parses (else the scene's colour stays), a truck, style or level index outside its table
/// never indexes it, and the plate text is kept to at most 12 characters without control
/// characters, also when a longer value was stored by hand.

#include <string>
#include <string_view>

#include "engine/engine.h"

namespace GarageStore {

/// Trucks the garage sells for (the truck browser's 0–4) and trucks that have keys (0–9).
inline constexpr int kShopTrucks = 5;
inline constexpr int kKeyedTrucks = 10;
/// Palette colours, plate styles and upgrade levels per truck.
inline constexpr int kChoices = 12;
/// Price of a colour, a plate style or a suspension set-up.
inline constexpr int kItemPrice = 500;
/// The longest plate text, in characters.
inline constexpr int kPlateTextLimit = 12;
inline constexpr const char* kDefaultPlateText = "KESTREL";

inline bool IsShopTruck(int t) {
    return t >= 0 && t < kShopTrucks;
}
inline bool IsKeyedTruck(int t) {
    return t >= 0 && t < kKeyedTrucks;
}
inline bool IsChoice(int c) {
    return c >= 0 && c < kChoices;
}

/// Parses a stored colour string ("RRGGBBAA" or "RRGGBB", read with "#" in front). False (and
/// `out` untouched) for an empty or malformed string.
bool ParseStoredColor(std::string_view stored, kestrel::Color& out);
/// The paint's stored form: "RRGGBBAA".
std::string PaintString(const kestrel::Color& c);

/// The plate text as it may be stored and drawn: control characters (and bytes that are not
/// UTF-8) dropped, then cut to kPlateTextLimit characters (code points, never bytes).
std::string CleanPlateText(std::string_view text);

/// The upgrade table, level 0–11 (any other level reads as level 0): the step value shown in
/// the difference label, the bar fill of the level (2 × step, level 0 its step), the fill
/// comparisons use (always 2 × step) and the price (500 × level).
float StepValue(int level);
float BarFill(int level);
float CompareFill(int level);
int UpgradePrice(int level);

/// "Cash" lowered by `price` (the caller has checked the balance).
void Pay(int price);
/// Writes the cash in decimal into `text` when it is set.
void ShowCash(const kestrel::Ref<kestrel::Text>& text);

}  // namespace GarageStore

class MyMenu;

namespace GarageStore {

/// The truck on display in the menu's truck browser, or -1 without a browser.
int TruckOnDisplay(const kestrel::Ref<MyMenu>& browser);

}  // namespace GarageStore
