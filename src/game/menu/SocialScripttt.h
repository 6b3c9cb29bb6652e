#pragma once
/// The menu's outbound buttons: the maker's social, web, developer and privacy pages and this
/// game's store page. Instagram, Twitter and LinkedIn have no address and do nothing; the
/// store links exist on Android only, and on iOS the rate button asks for the review prompt.

#include "engine/engine.h"

class SocialScripttt : public kestrel::Behaviour {
    KESTREL_COMPONENT(SocialScripttt)
public:
    SocialScripttt() = default;
    SocialScripttt(const SocialScripttt&) = default;

    void FBLikeBtn_Click();
    void WebsiteBtn_Click();
    void InstagramBtn_Click();
    void TwitterBtn_Click();
    void LinkedInBtn_Click();
    void MoreGamesBtn_Click();
    void RateUsBtn_Click();
    void PrivacyPolicyBtn_Click();

    void Reflect(kestrel::Reflector& r) override;
};
