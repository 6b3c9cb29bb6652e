/*
 * Checks language indices, maps device languages to them and seeds the stored choice.
 * ApplyFirstRunDefault passes the device language through FromSystemLanguage and saves the result
 * with PlayerPrefManager, guarded by a preference key.
 */
#include "game/localization/GameLanguage.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "game/mission/PlayerPrefManager.h"

namespace GameLanguage {

bool IsLanguage(int index) {
    // Count is one past the last index: 6 passes, while 7 and -1 fail. InLanguage relies on this
    // before it indexes its array.
    return index >= English && index < Count;
}

int FromSystemLanguage(kestrel::SystemLanguage language) {
    using kestrel::SystemLanguage;
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return Chinese;
        case SystemLanguage::German:
            return German;
        case SystemLanguage::Spanish:
            return Spanish;
        case SystemLanguage::French:
            return French;
        case SystemLanguage::Japanese:
            return Japanese;
        default:
            return English;
    }
}

// When the guard key is already set, `systemLanguage` keeps the value the caller passed in.
void ApplyFirstRunDefault(kestrel::SystemLanguage& systemLanguage) {
    // Once only.
    if (kestrel::PlayerPrefs::GetInt("SetDefaultLangDB") != 0)
        return;
    // The device language, by the table.
    systemLanguage = kestrel::Application::systemLanguage();
    const int index = FromSystemLanguage(systemLanguage);
    // It becomes the interface language, and the default is not applied again.
    PlayerPrefManager::SetLanguage(index);
    // From here on a later call returns early and cannot overwrite the player's own choice.
    kestrel::PlayerPrefs::SetInt("SetDefaultLangDB", 1);
    kestrel::Debug::Log("Device language " + std::string(kestrel::LanguageName(systemLanguage)) +
                        ": interface language " + std::to_string(index));
}

}  // namespace GameLanguage
