/*
 * Adapts the shared upgrade page to engines. It supplies the storage keys, the readout format and
 * the price text through virtual functions, while its button handlers forward to UpgradeShop,
 * which does the comparing, buying and installing.
 */
#include "game/garage/UpgradeCarScript.h"

#include <cstdio>

// The struct is filled by position, so the strings must keep the order of its members. It is built
// on the first call and lives until the program ends, so the returned reference stays valid.
const UpgradeShop::Keys& UpgradeCarScript::keys() const {
    static const Keys k{"EngineDbCar", "EngineNo", "EngineNom", "CrntEngineCar",
                        "SetDefaultEngine"};
    return k;
}

// Scales the bar's fill for display: 0.35 reads "3.50".
std::string UpgradeCarScript::Readout(float fill) const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(fill * 10.0f));
    return buffer;
}

void UpgradeCarScript::EngineBtn_Click() {
    OpenPage();
}
// Buttons count from 1 and levels from 0, so this one selects the stock part and button 12 selects
// level 11.
void UpgradeCarScript::EngineUpgradeBtnClick_1() {
    LevelClick(0);
}
void UpgradeCarScript::EngineUpgradeBtnClick_2() {
    LevelClick(1);
}
void UpgradeCarScript::EngineUpgradeBtnClick_3() {
    LevelClick(2);
}
void UpgradeCarScript::EngineUpgradeBtnClick_4() {
    LevelClick(3);
}
void UpgradeCarScript::EngineUpgradeBtnClick_5() {
    LevelClick(4);
}
void UpgradeCarScript::EngineUpgradeBtnClick_6() {
    LevelClick(5);
}
void UpgradeCarScript::EngineUpgradeBtnClick_7() {
    LevelClick(6);
}
void UpgradeCarScript::EngineUpgradeBtnClick_8() {
    LevelClick(7);
}
void UpgradeCarScript::EngineUpgradeBtnClick_9() {
    LevelClick(8);
}
void UpgradeCarScript::EngineUpgradeBtnClick_10() {
    LevelClick(9);
}
void UpgradeCarScript::EngineUpgradeBtnClick_11() {
    LevelClick(10);
}
void UpgradeCarScript::EngineUpgradeBtnClick_12() {
    LevelClick(11);
}
void UpgradeCarScript::BuyBtn_Click() {
    Buy();
}
void UpgradeCarScript::EngineInstallBtn_Click() {
    Install();
}
void UpgradeCarScript::EngineBackBtn_Click() {
    Back();
}
// Buy and Install call this by name after a short delay, so the name must match the last string in
// keys().
void UpgradeCarScript::SetDefaultEngine() {
    SetDefault();
}

void UpgradeCarScript::Reflect(kestrel::Reflector& r) {
    ReflectShared(r);
    KESTREL_FIELD(Engine_PurchaseText);
    // The base class leaves these two values out of ReflectShared, so that each page can list them
    // under its own names.
    r.field("EngineCounter", counter_);
    r.field("EngineUpgradeVal", upgradeVal_);
    KESTREL_METHOD(EngineBtn_Click);
    KESTREL_METHOD(EngineUpgradeBtnClick_1);
    KESTREL_METHOD(EngineUpgradeBtnClick_2);
    KESTREL_METHOD(EngineUpgradeBtnClick_3);
    KESTREL_METHOD(EngineUpgradeBtnClick_4);
    KESTREL_METHOD(EngineUpgradeBtnClick_5);
    KESTREL_METHOD(EngineUpgradeBtnClick_6);
    KESTREL_METHOD(EngineUpgradeBtnClick_7);
    KESTREL_METHOD(EngineUpgradeBtnClick_8);
    KESTREL_METHOD(EngineUpgradeBtnClick_9);
    KESTREL_METHOD(EngineUpgradeBtnClick_10);
    KESTREL_METHOD(EngineUpgradeBtnClick_11);
    KESTREL_METHOD(EngineUpgradeBtnClick_12);
    KESTREL_METHOD(BuyBtn_Click);
    KESTREL_METHOD(EngineInstallBtn_Click);
    KESTREL_METHOD(EngineBackBtn_Click);
    KESTREL_METHOD(SetDefaultEngine);
}
