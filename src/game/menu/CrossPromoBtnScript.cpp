/*
 * Forwards button presses to the configured links through OpenOnAndroid. The addresses are read at
 * each press, and the third handler is empty, so its press has no effect.
 */
#include "game/menu/CrossPromoBtnScript.h"

#include "game/config/OutboundLinks.h"

void CrossPromoBtnScript::Game_1_Btn_Click() {
    OutboundLinks::OpenOnAndroid(OutboundLinks::Current().promotedGame1);
}

void CrossPromoBtnScript::Game_2_Btn_Click() {
    OutboundLinks::OpenOnAndroid(OutboundLinks::Current().promotedGame2);
}

void CrossPromoBtnScript::Game_3_Btn_Click() {}

void CrossPromoBtnScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(Game_1_Btn_Click);
    KESTREL_METHOD(Game_2_Btn_Click);
    KESTREL_METHOD(Game_3_Btn_Click);
}
