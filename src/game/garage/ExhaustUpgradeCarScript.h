#pragma once
/// The exhaust page of the garage: twelve exhaust levels per truck, compared on bars with the
/// installed one, bought (which installs them) or re-installed. Its installed level changes
/// top speed in a mission. Keys: "ExhaustDbCar" + t, "ExhaustDbCar" + t + "ExhaustNo" + c,
/// "ExhaustDbCar" + t + "ExhaustNom" + c, "CrntExhaustCar" + t (see UpgradeShop). Readout: fill ×
/// 1000, two decimals, then "mph" (200.00mph).

#include "game/garage/UpgradeShop.h"

class ExhaustUpgradeCarScript : public UpgradeShop {
    KESTREL_COMPONENT(ExhaustUpgradeCarScript)
public:
    ExhaustUpgradeCarScript() = default;
    ExhaustUpgradeCarScript(const ExhaustUpgradeCarScript&) = default;

    kestrel::Ref<kestrel::Text> Exhaust_PurchaseText;

    void ExhaustBtn_Click();
    void ExhaustUpgradeBtnClick_1();
    void ExhaustUpgradeBtnClick_2();
    void ExhaustUpgradeBtnClick_3();
    void ExhaustUpgradeBtnClick_4();
    void ExhaustUpgradeBtnClick_5();
    void ExhaustUpgradeBtnClick_6();
    void ExhaustUpgradeBtnClick_7();
    void ExhaustUpgradeBtnClick_8();
    void ExhaustUpgradeBtnClick_9();
    void ExhaustUpgradeBtnClick_10();
    void ExhaustUpgradeBtnClick_11();
    void ExhaustUpgradeBtnClick_12();
    void BuyBtn_Click();
    void ExhaustInstallBtn_Click();
    void ExhaustBackBtn_Click();
    /// Main bar = the tapped level's stored fill, downgrade bar = the installed fill.
    void SetDefaultExhaust();

    std::string Readout(float fill) const override;
    void Reflect(kestrel::Reflector& r) override;

protected:
    const Keys& keys() const override;
    kestrel::Ref<kestrel::Text>& PurchaseText() override { return Exhaust_PurchaseText; }
};
