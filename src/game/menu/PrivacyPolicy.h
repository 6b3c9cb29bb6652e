#pragma once
/// The privacy notice: shown at every start of its scene until the player agrees once
/// ("PolicyCheckDB" = 1). It offers no refusal.

#include "engine/engine.h"

class PrivacyPolicy : public kestrel::Behaviour {
    KESTREL_COMPONENT(PrivacyPolicy)
public:
    PrivacyPolicy() = default;
    PrivacyPolicy(const PrivacyPolicy&) = default;

    kestrel::Ref<kestrel::GameObject> privacyPolicyDialogue;

    void Start() override;

    void AgreeBtnClicked();
    /// Opens the privacy-policy page.
    void ShowPrivacyClicked();

    void Reflect(kestrel::Reflector& r) override;
};
