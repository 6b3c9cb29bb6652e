/*
 * Moves one index through the languages and keeps the visible name, the buttons and the stored
 * preference in step with it. Start loads the index from the preference, and the two step methods
 * change it by one and save it. Both statics are shared by all selectors, and LanguageLabel polls
 * isCheck.
 */
#include "game/localization/LanguageChanger.h"

#include <cstddef>

#include "game/localization/GameLanguage.h"
#include "game/mission/PlayerPrefManager.h"

int LanguageChanger::i = 0;
bool LanguageChanger::isCheck = false;

KESTREL_STATIC_FIELD(LanguageChanger, i);
KESTREL_STATIC_FIELD(LanguageChanger, isCheck);

namespace {
constexpr int kFirst = GameLanguage::English;
constexpr int kLast = GameLanguage::Japanese;
}  // namespace

void LanguageChanger::SetLangShown(int index, bool shown) {
    // A stored language outside 0–6 (or a short list) names no object.
    if (index < 0 || static_cast<std::size_t>(index) >= langs.size())
        return;
    if (langs[static_cast<std::size_t>(index)])
        langs[static_cast<std::size_t>(index)]->SetActive(shown);
}

void LanguageChanger::Start() {
    isCheck = false;
    i = PlayerPrefManager::GetLangauge();
    // The other entries are not touched.
    SetLangShown(i, true);
    if (prevBtn)
        prevBtn->SetInteractable(i != kFirst);
    if (nextBtn)
        nextBtn->SetInteractable(i != kLast);
}

void LanguageChanger::NextLang() {
    // From 5, object 5 is hidden, i becomes 6 and object 6 is shown, then nextBtn is disabled. At
    // 6 nothing moves, but the language is still stored.
    if (i < kLast) {
        SetLangShown(i, false);
        i += 1;
        SetLangShown(i, true);
        if (prevBtn)
            prevBtn->SetInteractable(true);
    }
    if (nextBtn)
        nextBtn->SetInteractable(i != kLast);
    // LanguageLabel reads the stored value, not `i`, so its refresh depends on this write.
    PlayerPrefManager::SetLanguage(i);
    isCheck = true;
}

void LanguageChanger::PeviousLang() {
    // From 1 the index drops to 0 and prevBtn is disabled below.
    if (i > kFirst) {
        SetLangShown(i, false);
        i -= 1;
        SetLangShown(i, true);
        if (nextBtn)
            nextBtn->SetInteractable(true);
    }
    if (prevBtn)
        prevBtn->SetInteractable(i != kFirst);
    PlayerPrefManager::SetLanguage(i);
    isCheck = true;
}

void LanguageChanger::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(nextBtn);
    KESTREL_FIELD(prevBtn);
    KESTREL_FIELD(langs);
    KESTREL_METHOD(NextLang);
    KESTREL_METHOD(PeviousLang);
}
