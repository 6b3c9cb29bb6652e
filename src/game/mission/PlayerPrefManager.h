#pragma once
/// Accessors for the most used progress keys: cash, selected truck, graphics quality and
/// interface language. No argument is checked; callers check (a purchase refuses what the
/// balance cannot pay). Additions stop at the int limits instead of wrapping around.

class PlayerPrefManager {
public:
    /// "Cash".
    static int GetCash();
    /// Adds `cash` to "Cash" (a negative amount lowers it).
    static void SetCash(int cash);
    /// Sets "Cash" to `cash`: the balance left after a purchase.
    static void SetRemCash(int cash);
    /// Adds the daily reward to "Cash".
    static void SetDaliyReward(int reward);

    /// "Truck": the selected truck index.
    static int GetTruckSelection();
    static void SetTruckSelection(int index);

    /// "Quality": 0 low, 1 medium, 2 high.
    static int GetGraphicsQuality();
    static void SetGraphicsQuality(int q);

    /// "Language": the interface language code.
    static int GetLangauge();
    static void SetLanguage(int l);
};
