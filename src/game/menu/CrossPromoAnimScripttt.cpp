#include "game/menu/CrossPromoAnimScripttt.h"

#include "engine/store/player_prefs.h"
#include "game/config/OutboundLinks.h"

namespace {
constexpr float kAppearSeconds = 0.3f;
}  // namespace

void CrossPromoAnimScripttt::OnEnable() {
    kestrel::Debug::Log("anim calll");
    // Its own animator, button and image; the appear animation runs.
    anim = GetComponent<kestrel::Animator>();
    btn = GetComponent<kestrel::Button>();
    img = GetComponent<kestrel::Image>();
    if (anim)
        anim->SetEnabled(true);
    // Game A, then B next time; any other value keeps picture and click action.
    const int next = kestrel::PlayerPrefs::GetInt("CrossPromoDB");
    if (next == 0) {
        ShowGame(GameA_Sprite, &CrossPromoAnimScripttt::Game_link1);
        kestrel::PlayerPrefs::SetInt("CrossPromoDB", 1);
    } else if (next == 1) {
        ShowGame(GameB_Sprite, &CrossPromoAnimScripttt::Game_link2);
        kestrel::PlayerPrefs::SetInt("CrossPromoDB", 0);
    }
    // The animation stops after 0.3 s, at full size.
    Invoke("AnimatorFalseCall", kAppearSeconds);
}

void CrossPromoAnimScripttt::ShowGame(const kestrel::Sprite& picture,
                                      void (CrossPromoAnimScripttt::*link)()) {
    if (img)
        img->sprite = picture;
    if (!btn)
        return;
    // Replaces the click action of an earlier enabling. Through a handle: the button may
    // outlive this behaviour.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([self = kestrel::Ref<CrossPromoAnimScripttt>(this), link] {
        if (self)
            (self.get()->*link)();
    });
}

void CrossPromoAnimScripttt::AnimatorFalseCall() {
    kestrel::Debug::Log("anim calll222");
    if (anim)
        anim->SetEnabled(false);
    transform()->SetLocalScale(kestrel::Vector3(1.0f, 1.0f, 1.0f));
}

void CrossPromoAnimScripttt::Game_link1() {
    OutboundLinks::Open(OutboundLinks::Current().promotedGameA);
}

void CrossPromoAnimScripttt::Game_link2() {
    OutboundLinks::Open(OutboundLinks::Current().promotedGameB);
}

void CrossPromoAnimScripttt::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    r.field("GameA_Sprite", GameA_Sprite.name);  // sprites are reflected by their names
    r.field("GameB_Sprite", GameB_Sprite.name);
    KESTREL_FIELD(anim);
    KESTREL_FIELD(btn);
    KESTREL_FIELD(img);
    KESTREL_METHOD(AnimatorFalseCall);
    KESTREL_METHOD(Game_link1);
    KESTREL_METHOD(Game_link2);
}
