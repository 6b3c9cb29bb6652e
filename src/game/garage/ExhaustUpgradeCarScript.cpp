/*
 * Adapts the shared upgrade shop to exhausts by supplying its key names, its readout format and
 * its price label. The button handlers hold no logic of their own: they forward to UpgradeShop,
 * which also holds the counter and the upgrade value. Reflect registers the handlers and these
 * shared values under exhaust names.
 */
#include "game/garage/ExhaustUpgradeCarScript.h"

#include <cstdio>

const UpgradeShop::Keys& ExhaustUpgradeCarScript::keys() const {
    // Static because the method returns a reference, which has to stay valid after the call. The
    // strings are parts of PlayerPrefs keys, so changing one cuts players off from levels already
    // stored under it.
    static const Keys k{"ExhaustDbCar", "ExhaustNo", "ExhaustNom", "CrntExhaustCar",
                        "SetDefaultExhaust"};
    return k;
}

std::string ExhaustUpgradeCarScript::Readout(float fill) const {
    char buffer[32];
    // A fill of 0.2 reads "200.00mph" and the top level's 0.96 reads "960.00mph". The text is
    // bounded by the buffer size, so an oversized number would be cut short rather than overrun
    // it.
    std::snprintf(buffer, sizeof buffer, "%.2fmph", static_cast<double>(fill * 1000.0f));
    return buffer;
}

void ExhaustUpgradeCarScript::ExhaustBtn_Click() {
    OpenPage();
}
// The twelve handlers number their buttons from 1 but pass levels from 0, so button 1 is level 0
// and button 12 is level 11, the last one in the upgrade table.
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_1() {
    LevelClick(0);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_2() {
    LevelClick(1);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_3() {
    LevelClick(2);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_4() {
    LevelClick(3);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_5() {
    LevelClick(4);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_6() {
    LevelClick(5);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_7() {
    LevelClick(6);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_8() {
    LevelClick(7);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_9() {
    LevelClick(8);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_10() {
    LevelClick(9);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_11() {
    LevelClick(10);
}
void ExhaustUpgradeCarScript::ExhaustUpgradeBtnClick_12() {
    LevelClick(11);
}
void ExhaustUpgradeCarScript::BuyBtn_Click() {
    Buy();
}
void ExhaustUpgradeCarScript::ExhaustInstallBtn_Click() {
    Install();
}
void ExhaustUpgradeCarScript::ExhaustBackBtn_Click() {
    Back();
}
void ExhaustUpgradeCarScript::SetDefaultExhaust() {
    SetDefault();
}

void ExhaustUpgradeCarScript::Reflect(kestrel::Reflector& r) {
    // The shared fields are registered by the base; the two below also live there but are
    // registered here, because their names are specific to this page.
    ReflectShared(r);
    KESTREL_FIELD(Exhaust_PurchaseText);
    r.field("ExhaustCounter", counter_);
    r.field("ExhaustUpgradeVal", upgradeVal_);
    KESTREL_METHOD(ExhaustBtn_Click);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_1);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_2);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_3);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_4);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_5);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_6);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_7);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_8);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_9);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_10);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_11);
    KESTREL_METHOD(ExhaustUpgradeBtnClick_12);
    KESTREL_METHOD(BuyBtn_Click);
    KESTREL_METHOD(ExhaustInstallBtn_Click);
    KESTREL_METHOD(ExhaustBackBtn_Click);
    KESTREL_METHOD(SetDefaultExhaust);
}
