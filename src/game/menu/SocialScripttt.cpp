/*
 * Forwards menu clicks: the page buttons read their address from OutboundLinks::Current() at the
 * moment of the click, and rating goes through a static helper, so no rate panel object is needed.
 */
#include "game/menu/SocialScripttt.h"

#include "game/config/OutboundLinks.h"
#include "game/menu/RateUsAndScript.h"

void SocialScripttt::FBLikeBtn_Click() {
    OutboundLinks::Open(OutboundLinks::Current().socialPage);
}

void SocialScripttt::WebsiteBtn_Click() {
    OutboundLinks::Open(OutboundLinks::Current().website);
}

void SocialScripttt::InstagramBtn_Click() {}

void SocialScripttt::TwitterBtn_Click() {}

void SocialScripttt::LinkedInBtn_Click() {}

// Uses OpenOnAndroid where the other page buttons use Open, so keep that call when changing the
// link.
void SocialScripttt::MoreGamesBtn_Click() {
    OutboundLinks::OpenOnAndroid(OutboundLinks::Current().developerPage);
}

void SocialScripttt::RateUsBtn_Click() {
    RateUsAndScript::RateThisGame();
}

void SocialScripttt::PrivacyPolicyBtn_Click() {
    OutboundLinks::Open(OutboundLinks::Current().privacyPolicy);
}

// The empty handlers are registered too.
void SocialScripttt::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(FBLikeBtn_Click);
    KESTREL_METHOD(WebsiteBtn_Click);
    KESTREL_METHOD(InstagramBtn_Click);
    KESTREL_METHOD(TwitterBtn_Click);
    KESTREL_METHOD(LinkedInBtn_Click);
    KESTREL_METHOD(MoreGamesBtn_Click);
    KESTREL_METHOD(RateUsBtn_Click);
    KESTREL_METHOD(PrivacyPolicyBtn_Click);
}
