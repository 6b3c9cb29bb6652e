/*
 * Puts the stored language's string and font on the Text beside it. Start applies them once, and
 * Update repeats that while LanguageChanger::isCheck is up, so a step in the selector reaches the
 * label without a direct call.
 */
#include "game/localization/LanguageLabel.h"

#include "engine/ui/graphic.h"
#include "game/localization/GameLanguage.h"
#include "game/localization/LanguageChanger.h"
#include "game/mission/PlayerPrefManager.h"

void LanguageLabel::Start() {
    LanguageSelection();
}

void LanguageLabel::Update() {
    // The flag stays up after the last step until a LanguageChanger starts again.
    if (LanguageChanger::isCheck)
        LanguageSelection();
}

void LanguageLabel::LanguageSelection() {
    kestrel::Text* label = GetComponent<kestrel::Text>();
    if (!label) {
        kestrel::Debug::LogWarning("[lang] LanguageLabel on " + gameObject()->name +
                                   " has no Text to show");
        return;
    }
    // The stored interface language and its text.
    const int language = PlayerPrefManager::GetLangauge();
    // The strings are picked by position, so their order must match the GameLanguage indices: 3
    // gives SpaininshText, 6 gives JapeneseText.
    const std::string* text = GameLanguage::InLanguage<std::string>(
        language, {&EnglishText, &ChineseText, &GermanText, &SpaininshText, &FrenchText, &HindiText,
                   &JapeneseText});
    // Any other value changes nothing.
    if (!text)
        return;
    if (language == GameLanguage::English) {
        // Eng_Font, or ArlFont when it is empty.
        label->font = Eng_Font ? Eng_Font : ArlFont;
    } else {
        // Every other language: ArlFont.
        label->font = ArlFont;
    }
    // Reached only with a valid index, so font and text change together or not at all.
    label->text = *text;
}

void LanguageLabel::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(EnglishText);
    KESTREL_FIELD(ChineseText);
    KESTREL_FIELD(GermanText);
    KESTREL_FIELD(SpaininshText);
    KESTREL_FIELD(FrenchText);
    KESTREL_FIELD(HindiText);
    KESTREL_FIELD(JapeneseText);
    r.field("ArlFont", ArlFont.name);  // fonts are reflected by their names
    r.field("Eng_Font", Eng_Font.name);
    KESTREL_METHOD(LanguageSelection);
}
