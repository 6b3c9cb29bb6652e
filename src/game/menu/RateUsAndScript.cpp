/*
 * Answers the two buttons of the rating panel: one starts the rating and then closes the panel,
 * the other only closes it.
 */
#include "game/menu/RateUsAndScript.h"

#include "engine/platform/platform.h"
#include "game/config/OutboundLinks.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/iOSReviewRequest.h"

using kestrel::RuntimePlatform;

// Android opens the store page and iOS makes a review request. Elsewhere nothing is opened, so the
// rating button just closes the panel.
void RateUsAndScript::RateThisGame() {
    const RuntimePlatform platform = kestrel::Application::platform();
    if (platform == RuntimePlatform::Android)
        OutboundLinks::Open(OutboundLinks::Current().gameStorePage);
    else if (platform == RuntimePlatform::IPhonePlayer)
        iOSReviewRequest::Request();
}

void RateUsAndScript::RateUsBtn_Click() {
    RateThisGame();
    // Then, on every platform.
    MenuObjects::SetShown(RateUSPanel, false);
}

void RateUsAndScript::RateUsBtn_Cross_Click() {
    MenuObjects::SetShown(RateUSPanel, false);
}

void RateUsAndScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(RateUSPanel);
    KESTREL_METHOD(RateUsBtn_Click);
    KESTREL_METHOD(RateUsBtn_Cross_Click);
}
