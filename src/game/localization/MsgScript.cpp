/*
 * Polls the stored language number on each update, so a change reaches the label without any
 * notification between objects.
 */
#include "game/localization/MsgScript.h"

#include "engine/store/player_prefs.h"

void MsgScript::Update() {
    if (!UILabel)
        return;
    UILabel->text = kestrel::PlayerPrefs::GetInt("LanguageSet") != 0 ? Chinese_Msg : English_Msg;
}

void MsgScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(English_Msg);
    KESTREL_FIELD(Chinese_Msg);
    KESTREL_FIELD(UILabel);
}
