#pragma once
/// The animated cross-promotion button. Each time it is enabled it plays its appear animation
/// and shows the next of two promoted games, A and B in turn across visits and restarts
/// ("CrossPromoDB"), with a click action that opens the pictured game's store page only.
///
/// The click action is a code listener of the button on its own object, replaced at every
/// enabling; the scene gives that button no persistent listener of its own.

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class CrossPromoAnimScripttt : public kestrel::Behaviour {
    KESTREL_COMPONENT(CrossPromoAnimScripttt)
public:
    CrossPromoAnimScripttt() = default;
    CrossPromoAnimScripttt(const CrossPromoAnimScripttt&) = default;

    /// The pictures of promoted games A and B.
    kestrel::Sprite GameA_Sprite;
    kestrel::Sprite GameB_Sprite;

    void OnEnable() override;

    /// Ends the appear animation: the button rests at full size.
    void AnimatorFalseCall();
    /// Open promoted game A's / B's store page.
    void Game_link1();
    void Game_link2();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Shows `picture`; a press then opens the page `link` opens.
    void ShowGame(const kestrel::Sprite& picture, void (CrossPromoAnimScripttt::*link)());

    // Found on its own object when enabled.
    kestrel::Ref<kestrel::Animator> anim;
    kestrel::Ref<kestrel::Button> btn;
    kestrel::Ref<kestrel::Image> img;
};
