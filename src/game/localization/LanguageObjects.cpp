/*
 * Turns two objects on and off as opposites each frame: a "LanguageSet" of 0 shows the English
 * one, another value the Chinese.
 */
#include "game/localization/LanguageObjects.h"

#include "engine/store/player_prefs.h"

void LanguageObjects::Update() {
    const bool chinese = kestrel::PlayerPrefs::GetInt("LanguageSet") != 0;
    if (English_Object)
        English_Object->SetActive(!chinese);
    if (Chinese_Object)
        Chinese_Object->SetActive(chinese);
}

void LanguageObjects::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(English_Object);
    KESTREL_FIELD(Chinese_Object);
}
