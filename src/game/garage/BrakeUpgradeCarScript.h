#pragma once
/// The brake page of the garage: twelve brake levels per truck, compared on bars with the
/// installed one, bought (which installs them) or re-installed. Its installed level changes
/// brake torque in a mission. Keys: "BrakeDbCar" + t, "BrakeDbCar" + t + "BrakeNo" + c,
/// "BrakeDbCar" + t + "BrakeNom" + c, "CrntBrakeCar" + t (see UpgradeShop). Readout: fill × 10, two
/// decimals (2.00).

#include "game/garage/UpgradeShop.h"

class BrakeUpgradeCarScript : public UpgradeShop {
    KESTREL_COMPONENT(BrakeUpgradeCarScript)
public:
    BrakeUpgradeCarScript() = default;
    BrakeUpgradeCarScript(const BrakeUpgradeCarScript&) = default;

    kestrel::Ref<kestrel::Text> Brake_PurchaseText;

    void BrakeBtn_Click();
    void BrakeUpgradeBtnClick_1();
    void BrakeUpgradeBtnClick_2();
    void BrakeUpgradeBtnClick_3();
    void BrakeUpgradeBtnClick_4();
    void BrakeUpgradeBtnClick_5();
    void BrakeUpgradeBtnClick_6();
    void BrakeUpgradeBtnClick_7();
    void BrakeUpgradeBtnClick_8();
    void BrakeUpgradeBtnClick_9();
    void BrakeUpgradeBtnClick_10();
    void BrakeUpgradeBtnClick_11();
    void BrakeUpgradeBtnClick_12();
    void BuyBtn_Click();
    void BrakeInstallBtn_Click();
    void BrakeBackBtn_Click();
    /// Main bar = the tapped level's stored fill, downgrade bar = the installed fill.
    void SetDefaultBrake();

    std::string Readout(float fill) const override;
    void Reflect(kestrel::Reflector& r) override;

protected:
    const Keys& keys() const override;
    kestrel::Ref<kestrel::Text>& PurchaseText() override { return Brake_PurchaseText; }
};
