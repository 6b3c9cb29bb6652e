/*
 * Holds the logic shared by upgrade pages: comparing a tapped level with the installed one on
 * three bars, then buying or installing it. LevelClick sets counter_, and Buy, Install and
 * SetDefault later act on that number, so a level must be selected before any of them.
 * StoreInstalled is the one place that writes a new level to PlayerPrefs. A derived page supplies
 * the key names, the readout format and the price text.
 */
#include "game/garage/UpgradeShop.h"

#include <cstdio>

#include "game/garage/GarageStore.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::Color;
using kestrel::PlayerPrefs;
using MenuObjects::SetShown;

namespace {

constexpr float kRestoreDelay = 0.1f;

void Fill(const kestrel::Ref<kestrel::Image>& bar, float amount) {
    if (bar)
        bar->SetFillAmount(amount);
}

std::string Difference(const char* sign, float step) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "(%s %.2f)", sign, static_cast<double>(step));
    return buffer;
}

}  // namespace

// The key of the installed fill is also the stem of the per-level keys. With the prefix
// "EngineDbCar", truck 2 keeps its installed fill under "EngineDbCar2", and its level 5 keys add a
// suffix and "5" to that.
std::string UpgradeShop::InstalledFillKey(int t) const {
    return keys().prefix + std::to_string(t);
}
std::string UpgradeShop::OwnedKey(int t, int c) const {
    return InstalledFillKey(t) + keys().owned + std::to_string(c);
}
std::string UpgradeShop::FillKey(int t, int c) const {
    return InstalledFillKey(t) + keys().fill + std::to_string(c);
}
std::string UpgradeShop::InstalledLevelKey(int t) const {
    return keys().installed + std::to_string(t);
}

void UpgradeShop::SetLabel(const std::string& text, const Color& color) {
    if (!AccelerationUpgradeText)
        return;
    AccelerationUpgradeText->text = text;
    AccelerationUpgradeText->color = color;
}

// All markers are hidden first, so at most one shows; a level beyond the list leaves them all
// hidden.
void UpgradeShop::ShowInstalledMarker(int level) {
    for (const auto& marker : Installed)
        SetShown(marker, false);
    if (level >= 0 && level < static_cast<int>(Installed.size()))
        SetShown(Installed[static_cast<std::size_t>(level)], true);
}

// Reads counter_ and the stored fills when it runs, so a delayed call follows whichever level is
// selected by then.
void UpgradeShop::SetDefault() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    Fill(AccelerationBar, PlayerPrefs::GetFloat(FillKey(t, counter_)));
    Fill(AccelerationDowngradeBar, PlayerPrefs::GetFloat(InstalledFillKey(t)));
}

void UpgradeShop::Start() {
    OpenPage();
}

// The number is taken from the main bar on every frame, so code that moves the bar need not update
// the text.
void UpgradeShop::Update() {
    if (AccelerationText && AccelerationBar)
        AccelerationText->text = Readout(AccelerationBar->fillAmount());
}

void UpgradeShop::OpenPage() {
    // Still uses the level tapped before, as counter_ moves to the installed level only in the
    // LevelClick at the end.
    SetDefault();
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    int installed = PlayerPrefs::GetInt(InstalledLevelKey(t));
    if (!GarageStore::IsChoice(installed))
        installed = 0;  // a level outside the table opens on the stock part
    ShowInstalledMarker(installed);
    LevelClick(installed);
}

// Previews a level without storing anything. Level 0 and numbers outside the table take the
// stock-part path; the rest depends on whether the level is owned and whether its fill lies below
// the installed one.
void UpgradeShop::LevelClick(int c) {
    if (c == 0 || !GarageStore::IsChoice(c)) {
        LevelZeroClick();
        return;
    }
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    counter_ = c;
    upgradeVal_ = GarageStore::StepValue(c);
    const bool owned = PlayerPrefs::GetInt(OwnedKey(t, c)) == 1;
    const float inst = PlayerPrefs::GetFloat(InstalledFillKey(t));
    const float d = GarageStore::CompareFill(c);
    const bool isInstalled = PlayerPrefs::GetInt(InstalledLevelKey(t)) == c;
    if (owned) {
        Fill(AccelerationUpgradeBar, d);
        // For example, with 0.50 installed and a level at 0.30, the upgrade bar empties, the main
        // bar shows the level's stored fill and the downgrade bar stays at 0.50. Equal fills take
        // the other branch.
        if (inst > d) {
            SetLabel(Difference("-", upgradeVal_), Color::red());
            kestrel::Debug::Log("No");
            Fill(AccelerationUpgradeBar, 0.0f);
            Fill(AccelerationBar, PlayerPrefs::GetFloat(FillKey(t, c)));
            Fill(AccelerationDowngradeBar, inst);
        } else {
            SetLabel(Difference("+", upgradeVal_), Color::green());
            kestrel::Debug::Log("Yes");
            Fill(AccelerationDowngradeBar, inst);
            Fill(AccelerationBar, inst);
        }
        if (c == 9)
            kestrel::Debug::Log("Val:" + std::to_string(inst));
        // Comes after the comparison because it replaces the label set there: the installed level
        // has no difference to show.
        if (isInstalled) {
            SetShown(InstalledBtn, false);
            SetShown(AlReady_InstalledBtn, true);
            SetLabel("", Color::white());
        } else {
            SetShown(InstalledBtn, true);
            SetShown(AlReady_InstalledBtn, false);
        }
        SetShown(PurchaseBtn, false);
        return;
    }
    if (inst > d) {
        Fill(AccelerationBar, d);
        Fill(AccelerationUpgradeBar, d);
        SetLabel(Difference("-", upgradeVal_), Color::red());
        kestrel::Debug::Log("No");
    } else {
        Fill(AccelerationUpgradeBar, d);
        SetLabel(Difference("+", upgradeVal_), Color::green());
        kestrel::Debug::Log("Yes");
    }
    if (!isInstalled) {
        // The text object belongs to the derived page and may be unset. The price is written only
        // here, where the level is offered for sale.
        if (PurchaseText())
            PurchaseText()->text = std::to_string(GarageStore::UpgradePrice(c));
        SetShown(InstalledBtn, false);
        SetShown(AlReady_InstalledBtn, false);
        SetShown(PurchaseBtn, true);
    } else {
        SetShown(InstalledBtn, true);
        SetShown(AlReady_InstalledBtn, false);
        SetShown(PurchaseBtn, false);
    }
}

// The stock part needs no ownership record, so it can be installed but never bought, and the
// purchase button is always hidden.
void UpgradeShop::LevelZeroClick() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    counter_ = 0;
    upgradeVal_ = GarageStore::StepValue(0);
    const float inst = PlayerPrefs::GetFloat(InstalledFillKey(t));
    Fill(AccelerationUpgradeBar, 0.0f);
    if (inst > GarageStore::CompareFill(0))
        SetLabel(Difference("-", upgradeVal_), Color::red());
    else
        SetLabel("", Color::white());
    Fill(AccelerationBar, GarageStore::BarFill(0));
    Fill(AccelerationDowngradeBar, inst);
    if (PlayerPrefs::GetInt(InstalledLevelKey(t)) == 0) {
        SetShown(InstalledBtn, false);
        SetShown(AlReady_InstalledBtn, true);
        SetLabel("", Color::white());
    } else {
        SetShown(InstalledBtn, true);
        SetShown(AlReady_InstalledBtn, false);
    }
    SetShown(PurchaseBtn, false);
}

// Writes the installed fill and the installed level together, because LevelClick compares against
// the first and picks the buttons by the second. It checks neither ownership nor cash; Buy and
// Install must do that first.
void UpgradeShop::StoreInstalled(int t, int c, float fill) {
    upgradeVal_ = GarageStore::StepValue(c);
    Fill(AccelerationUpgradeBar, 0.0f);
    Fill(AccelerationBar, fill);
    PlayerPrefs::SetFloat(FillKey(t, c), fill);
    PlayerPrefs::SetFloat(InstalledFillKey(t), fill);
    PlayerPrefs::SetInt(OwnedKey(t, c), 1);
    PlayerPrefs::SetInt(InstalledLevelKey(t), c);
}

void UpgradeShop::Buy() {
    const int c = counter_;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Only a level 1–11 not yet owned, for a truck the browser shows.
    if (c < 1 || !GarageStore::IsChoice(c) || !GarageStore::IsShopTruck(t) ||
        PlayerPrefs::GetInt(OwnedKey(t, c)) == 1)
        return;
    const int price = GarageStore::UpgradePrice(c);
    // Cash equal to the price is enough, and a refusal happens before anything is stored.
    if (PlayerPrefManager::GetCash() < price) {
        SetShown(NotEnoughCoinsMsg, true);
        return;
    }
    // This marks the level as owned, so a second press stops at the check above and is not charged
    // again.
    StoreInstalled(t, c, GarageStore::CompareFill(c));
    GarageStore::Pay(price);
    GarageStore::ShowCash(ScoreText);
    ShowInstalledMarker(c);
    // The name comes from keys(), so the derived page's own method runs. If the selection has not
    // changed, the main and downgrade bars then both show the fill just stored.
    Invoke(keys().setDefault, kRestoreDelay);
    SetShown(InstalledBtn, false);
    SetShown(AlReady_InstalledBtn, true);
    SetShown(PurchaseBtn, false);
    SetLabel("", Color::white());
}

void UpgradeShop::Install() {
    const int c = counter_;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Installing is free but only an owned level (or the stock part) of a browser truck.
    if (!GarageStore::IsChoice(c) || !GarageStore::IsShopTruck(t) ||
        (c != 0 && PlayerPrefs::GetInt(OwnedKey(t, c)) != 1))
        return;
    // Takes the fill from BarFill, where Buy uses CompareFill, and overwrites the level's stored
    // fill with it.
    StoreInstalled(t, c, GarageStore::BarFill(c));
    ShowInstalledMarker(c);
    SetShown(InstalledBtn, false);
    SetShown(AlReady_InstalledBtn, true);
    SetShown(PurchaseBtn, false);
    SetLabel("", Color::white());
    Invoke(keys().setDefault, kRestoreDelay);
}

// Reopening selects the installed level again, so a level that was tapped but not installed does
// not remain in counter_.
void UpgradeShop::Back() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    if (PlayerPrefs::GetInt(OwnedKey(t, counter_)) == 0)
        SetDefault();
    OpenPage();
}

// Meant to be called first by a derived Reflect; it already includes the Behaviour part, so the
// derived class must not add that again.
void UpgradeShop::ReflectShared(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MenuScScript);
    KESTREL_FIELD(ScoreText);
    KESTREL_FIELD(AccelerationBar);
    KESTREL_FIELD(AccelerationUpgradeBar);
    KESTREL_FIELD(AccelerationDowngradeBar);
    KESTREL_FIELD(AccelerationUpgradeText);
    KESTREL_FIELD(AccelerationText);
    KESTREL_FIELD(Installed);
    KESTREL_FIELD(NotEnoughCoinsMsg);
    KESTREL_FIELD(PurchaseBtn);
    KESTREL_FIELD(InstalledBtn);
    KESTREL_FIELD(AlReady_InstalledBtn);
}
