#pragma once
/// What the four performance pages of the garage (engine, exhaust, brake, air intake) share:
/// they differ only in their names, their keys and the format of one readout, so the steps
/// live here once and each page class names its handlers and keys.
///
/// A page sells twelve levels per truck (level 0 is the stock part, free and installed on a
/// truck that never bought anything) for the truck on display. Keys of a page with prefix P
/// ("EngineDbCar"), owned marker O ("EngineNo"), fill marker F ("EngineNom") and installed key
/// I ("CrntEngineCar"), for truck t and level c:
///   P + t              bar fill of the installed level (float)
///   P + t + O + c      1 = level c owned (int)
///   P + t + F + c      bar fill of level c, written when it is bought or installed (float)
///   I + t              installed level 0–11 (int)
///
/// A stored installed level outside 0–11 opens the page on level 0. A purchase is made only
/// for a level 1–11 that is not yet owned by a truck 0–4: a stale buy button, a second press
/// in the same frame or a truck outside the browser's range never charge.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/graphic.h"

class MyMenu;

class UpgradeShop : public kestrel::Behaviour {
public:
    kestrel::Ref<MyMenu> MenuScScript;
    kestrel::Ref<kestrel::Text> ScoreText;
    kestrel::Ref<kestrel::Image> AccelerationBar;
    kestrel::Ref<kestrel::Image> AccelerationUpgradeBar;
    kestrel::Ref<kestrel::Image> AccelerationDowngradeBar;
    kestrel::Ref<kestrel::Text> AccelerationUpgradeText;
    kestrel::Ref<kestrel::Text> AccelerationText;
    /// One marker per level; only the installed level's is shown.
    std::vector<kestrel::Ref<kestrel::GameObject>> Installed;
    kestrel::Ref<kestrel::GameObject> NotEnoughCoinsMsg;
    kestrel::Ref<kestrel::GameObject> PurchaseBtn;
    kestrel::Ref<kestrel::GameObject> InstalledBtn;
    kestrel::Ref<kestrel::GameObject> AlReady_InstalledBtn;

    /// The main bar's readout in this page's format.
    virtual std::string Readout(float fill) const = 0;

    void Start() override;
    void Update() override;

protected:
    struct Keys {
        const char* prefix;
        const char* owned;
        const char* fill;
        const char* installed;
        /// The page's restore step, called by name after a purchase or installation.
        const char* setDefault;
    };

    UpgradeShop() = default;
    UpgradeShop(const UpgradeShop&) = default;

    virtual const Keys& keys() const = 0;
    /// The page's price text.
    virtual kestrel::Ref<kestrel::Text>& PurchaseText() = 0;

    /// Opens the page on the installed level.
    void OpenPage();
    /// The handler of level c (button c + 1).
    void LevelClick(int c);
    void Buy();
    void Install();
    void Back();
    /// Main bar = the tapped level's stored fill, downgrade bar = the installed fill.
    void SetDefault();

    /// Lists the shared fields; the page lists its own names.
    void ReflectShared(kestrel::Reflector& r);

    int counter_ = 0;
    float upgradeVal_ = 0.0f;

private:
    std::string InstalledFillKey(int t) const;
    std::string OwnedKey(int t, int c) const;
    std::string FillKey(int t, int c) const;
    std::string InstalledLevelKey(int t) const;
    void ShowInstalledMarker(int level);
    /// Level `c` becomes truck `t`'s installed and owned part, its bar at `fill`.
    void StoreInstalled(int t, int c, float fill);
    void SetLabel(const std::string& text, const kestrel::Color& color);
    void LevelZeroClick();
};
