/*
 * Decides at the start, from the stored agreement, whether the privacy dialogue is shown, and
 * records the agreement when the player gives it.
 */
#include "game/menu/PrivacyPolicy.h"

#include "engine/store/player_prefs.h"
#include "game/config/OutboundLinks.h"
#include "game/menu/MenuObjects.h"

using MenuObjects::SetShown;

void PrivacyPolicy::Start() {
    // Until accepted once.
    SetShown(privacyPolicyDialogue, kestrel::PlayerPrefs::GetInt("PolicyCheckDB") != 1);
}

void PrivacyPolicy::AgreeBtnClicked() {
    SetShown(privacyPolicyDialogue, false);
    kestrel::PlayerPrefs::SetInt("PolicyCheckDB", 1);
}

// Leaves the dialogue and the stored agreement alone: opening the policy does not count as
// agreeing.
void PrivacyPolicy::ShowPrivacyClicked() {
    OutboundLinks::Open(OutboundLinks::Current().privacyPolicy);
}

void PrivacyPolicy::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(privacyPolicyDialogue);
    KESTREL_METHOD(AgreeBtnClicked);
    KESTREL_METHOD(ShowPrivacyClicked);
}
