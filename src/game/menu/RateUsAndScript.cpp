#include "game/menu/RateUsAndScript.h"

#include "engine/platform/platform.h"
#include "game/config/OutboundLinks.h"
#include "game/menu/iOSReviewRequest.h"

using kestrel::RuntimePlatform;

void RateUsAndScript::RateUsBtn_Click() {
    const RuntimePlatform platform = kestrel::Application::platform();
    if (platform == RuntimePlatform::Android)
        OutboundLinks::Open(OutboundLinks::Current().gameStorePage);
    else if (platform == RuntimePlatform::IPhonePlayer)
        iOSReviewRequest::Request();
    // On every platform.
    if (RateUSPanel)
        RateUSPanel->SetActive(false);
}

void RateUsAndScript::RateUsBtn_Cross_Click() {
    if (RateUSPanel)
        RateUSPanel->SetActive(false);
}

void RateUsAndScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(RateUSPanel);
    KESTREL_METHOD(RateUsBtn_Click);
    KESTREL_METHOD(RateUsBtn_Cross_Click);
}
