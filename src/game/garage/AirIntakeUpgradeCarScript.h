#pragma once
/// The air-intake page of the garage: twelve air-intake levels per truck, compared on bars with the
/// installed one, bought (which installs them) or re-installed. Its installed level changes
/// nothing in a mission (the level is only stored). Keys: "AirIntakeDbCar" + t, "AirIntakeDbCar" +
/// t + "AirIntakeNo" + c, "AirIntakeDbCar" + t + "AirIntakeNom" + c, "CrntAirIntakeCar" + t (see
/// UpgradeShop). Readout: fill × 10, no decimals, then "mph" (2mph).

#include "game/garage/UpgradeShop.h"

class AirIntakeUpgradeCarScript : public UpgradeShop {
    KESTREL_COMPONENT(AirIntakeUpgradeCarScript)
public:
    AirIntakeUpgradeCarScript() = default;
    AirIntakeUpgradeCarScript(const AirIntakeUpgradeCarScript&) = default;

    kestrel::Ref<kestrel::Text> AirIntake_PurchaseText;

    void AirIntakeBtn_Click();
    void AirIntakeUpgradeBtnClick_1();
    void AirIntakeUpgradeBtnClick_2();
    void AirIntakeUpgradeBtnClick_3();
    void AirIntakeUpgradeBtnClick_4();
    void AirIntakeUpgradeBtnClick_5();
    void AirIntakeUpgradeBtnClick_6();
    void AirIntakeUpgradeBtnClick_7();
    void AirIntakeUpgradeBtnClick_8();
    void AirIntakeUpgradeBtnClick_9();
    void AirIntakeUpgradeBtnClick_10();
    void AirIntakeUpgradeBtnClick_11();
    void AirIntakeUpgradeBtnClick_12();
    void BuyBtn_Click();
    void AirIntakeInstallBtn_Click();
    void AirIntakeBackBtn_Click();
    /// Main bar = the tapped level's stored fill, downgrade bar = the installed fill.
    void SetDefaultAirIntake();

    std::string Readout(float fill) const override;
    void Reflect(kestrel::Reflector& r) override;

protected:
    const Keys& keys() const override;
    kestrel::Ref<kestrel::Text>& PurchaseText() override { return AirIntake_PurchaseText; }
};
