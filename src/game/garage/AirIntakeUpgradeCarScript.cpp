/*
 * Fits the shared UpgradeShop page to air intakes by supplying its key strings, its readout format
 * and its purchase text. Opening the page, level taps, buying, installing and going back are all
 * forwarded to the base class, so a change in behaviour belongs there. Reflect registers the
 * handlers by name, so a renamed handler needs its registration changed too.
 */
#include "game/garage/AirIntakeUpgradeCarScript.h"

#include <cstdio>

// The first four strings are parts of storage keys: truck 2, level 3 gives
// "AirIntakeDbCar2AirIntakeNo3". Changing one means that values stored under the old key are no
// longer found.
const UpgradeShop::Keys& AirIntakeUpgradeCarScript::keys() const {
    static const Keys k{"AirIntakeDbCar", "AirIntakeNo", "AirIntakeNom", "CrntAirIntakeCar",
                        "SetDefaultAirIntake"};
    return k;
}

// Rounds to a whole number after scaling: a fill of 0.2 reads "2mph" and 0.26 reads "3mph".
// snprintf cuts off text that would overrun the buffer.
std::string AirIntakeUpgradeCarScript::Readout(float fill) const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0fmph", static_cast<double>(fill * 10.0f));
    return buffer;
}

void AirIntakeUpgradeCarScript::AirIntakeBtn_Click() {
    OpenPage();
}
// Buttons count from 1 and levels from 0, so button 1 passes 0 and button 12 passes 11.
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_1() {
    LevelClick(0);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_2() {
    LevelClick(1);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_3() {
    LevelClick(2);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_4() {
    LevelClick(3);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_5() {
    LevelClick(4);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_6() {
    LevelClick(5);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_7() {
    LevelClick(6);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_8() {
    LevelClick(7);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_9() {
    LevelClick(8);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_10() {
    LevelClick(9);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_11() {
    LevelClick(10);
}
void AirIntakeUpgradeCarScript::AirIntakeUpgradeBtnClick_12() {
    LevelClick(11);
}
void AirIntakeUpgradeCarScript::BuyBtn_Click() {
    Buy();
}
void AirIntakeUpgradeCarScript::AirIntakeInstallBtn_Click() {
    Install();
}
void AirIntakeUpgradeCarScript::AirIntakeBackBtn_Click() {
    Back();
}
// The same name is the last string in keys() and is registered in Reflect; keep all three in step
// when renaming.
void AirIntakeUpgradeCarScript::SetDefaultAirIntake() {
    SetDefault();
}

void AirIntakeUpgradeCarScript::Reflect(kestrel::Reflector& r) {
    ReflectShared(r);
    KESTREL_FIELD(AirIntake_PurchaseText);
    // The counter and the upgrade value live in the base class but are registered under this
    // page's own names, so those strings, not the member names, are what reflection sees.
    r.field("AirIntakeCounter", counter_);
    r.field("AirIntakeUpgradeVal", upgradeVal_);
    KESTREL_METHOD(AirIntakeBtn_Click);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_1);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_2);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_3);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_4);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_5);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_6);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_7);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_8);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_9);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_10);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_11);
    KESTREL_METHOD(AirIntakeUpgradeBtnClick_12);
    KESTREL_METHOD(BuyBtn_Click);
    KESTREL_METHOD(AirIntakeInstallBtn_Click);
    KESTREL_METHOD(AirIntakeBackBtn_Click);
    KESTREL_METHOD(SetDefaultAirIntake);
}
