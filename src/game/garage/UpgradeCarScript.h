#pragma once
/// The engine page of the garage: twelve engine levels per truck, compared on bars with the
/// installed one, bought (which installs them) or re-installed. Its installed level changes
/// engine torque in a mission. Keys: "EngineDbCar" + t, "EngineDbCar" + t + "EngineNo" + c,
/// "EngineDbCar" + t + "EngineNom" + c, "CrntEngineCar" + t (see UpgradeShop). Readout: fill × 10,
/// two decimals (fill 0.20 reads 2.00).

#include "game/garage/UpgradeShop.h"

class UpgradeCarScript : public UpgradeShop {
    KESTREL_COMPONENT(UpgradeCarScript)
public:
    UpgradeCarScript() = default;
    UpgradeCarScript(const UpgradeCarScript&) = default;

    kestrel::Ref<kestrel::Text> Engine_PurchaseText;

    void EngineBtn_Click();
    void EngineUpgradeBtnClick_1();
    void EngineUpgradeBtnClick_2();
    void EngineUpgradeBtnClick_3();
    void EngineUpgradeBtnClick_4();
    void EngineUpgradeBtnClick_5();
    void EngineUpgradeBtnClick_6();
    void EngineUpgradeBtnClick_7();
    void EngineUpgradeBtnClick_8();
    void EngineUpgradeBtnClick_9();
    void EngineUpgradeBtnClick_10();
    void EngineUpgradeBtnClick_11();
    void EngineUpgradeBtnClick_12();
    void BuyBtn_Click();
    void EngineInstallBtn_Click();
    void EngineBackBtn_Click();
    /// Main bar = the tapped level's stored fill, downgrade bar = the installed fill.
    void SetDefaultEngine();

    std::string Readout(float fill) const override;
    void Reflect(kestrel::Reflector& r) override;

protected:
    const Keys& keys() const override;
    kestrel::Ref<kestrel::Text>& PurchaseText() override { return Engine_PurchaseText; }
};
