/*
 * Supplies what is particular to brakes, namely the key strings, a two-decimal readout and the
 * purchase text, and leaves the page's logic to UpgradeShop. Each click handler is a one-line
 * forwarder that exists so a button can reach the base class through a name registered in Reflect.
 */
#include "game/garage/BrakeUpgradeCarScript.h"

#include <cstdio>

// Built once and returned by reference, so the same object serves every call. The leading strings
// form the storage keys: "CrntBrakeCar" with truck 2 gives "CrntBrakeCar2", so editing them cuts
// the page off from values already stored.
const UpgradeShop::Keys& BrakeUpgradeCarScript::keys() const {
    static const Keys k{"BrakeDbCar", "BrakeNo", "BrakeNom", "CrntBrakeCar", "SetDefaultBrake"};
    return k;
}

// Keeps two decimals after scaling by 10, so a fill of 0.2 reads "2.00" and 0.25 reads "2.50".
std::string BrakeUpgradeCarScript::Readout(float fill) const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(fill * 10.0f));
    return buffer;
}

void BrakeUpgradeCarScript::BrakeBtn_Click() {
    OpenPage();
}
// The suffix is one more than the level passed on: button 5 selects level 4, and the last button,
// 12, selects level 11.
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_1() {
    LevelClick(0);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_2() {
    LevelClick(1);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_3() {
    LevelClick(2);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_4() {
    LevelClick(3);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_5() {
    LevelClick(4);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_6() {
    LevelClick(5);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_7() {
    LevelClick(6);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_8() {
    LevelClick(7);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_9() {
    LevelClick(8);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_10() {
    LevelClick(9);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_11() {
    LevelClick(10);
}
void BrakeUpgradeCarScript::BrakeUpgradeBtnClick_12() {
    LevelClick(11);
}
void BrakeUpgradeCarScript::BuyBtn_Click() {
    Buy();
}
void BrakeUpgradeCarScript::BrakeInstallBtn_Click() {
    Install();
}
void BrakeUpgradeCarScript::BrakeBackBtn_Click() {
    Back();
}
// Shares its name with the last string in keys(), so rename the two together, along with the
// registration below.
void BrakeUpgradeCarScript::SetDefaultBrake() {
    SetDefault();
}

void BrakeUpgradeCarScript::Reflect(kestrel::Reflector& r) {
    ReflectShared(r);
    KESTREL_FIELD(Brake_PurchaseText);
    // These are base-class members given brake-specific names here, which keeps them distinct from
    // the same members on other upgrade pages.
    r.field("BrakeCounter", counter_);
    r.field("BrakeUpgradeVal", upgradeVal_);
    KESTREL_METHOD(BrakeBtn_Click);
    KESTREL_METHOD(BrakeUpgradeBtnClick_1);
    KESTREL_METHOD(BrakeUpgradeBtnClick_2);
    KESTREL_METHOD(BrakeUpgradeBtnClick_3);
    KESTREL_METHOD(BrakeUpgradeBtnClick_4);
    KESTREL_METHOD(BrakeUpgradeBtnClick_5);
    KESTREL_METHOD(BrakeUpgradeBtnClick_6);
    KESTREL_METHOD(BrakeUpgradeBtnClick_7);
    KESTREL_METHOD(BrakeUpgradeBtnClick_8);
    KESTREL_METHOD(BrakeUpgradeBtnClick_9);
    KESTREL_METHOD(BrakeUpgradeBtnClick_10);
    KESTREL_METHOD(BrakeUpgradeBtnClick_11);
    KESTREL_METHOD(BrakeUpgradeBtnClick_12);
    KESTREL_METHOD(BuyBtn_Click);
    KESTREL_METHOD(BrakeInstallBtn_Click);
    KESTREL_METHOD(BrakeBackBtn_Click);
    KESTREL_METHOD(SetDefaultBrake);
}
