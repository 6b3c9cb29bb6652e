/*
 * Applies the stored language once per enable and does no work per frame. A language changed while
 * the object stays enabled therefore shows at its next enable.
 */
#include "game/localization/LanguageLabelCustom.h"

#include "engine/ui/graphic.h"
#include "game/localization/GameLanguage.h"
#include "game/mission/PlayerPrefManager.h"

// Picks by position, so the list must follow the GameLanguage order: 5 gives IndianText. The
// result refers to a member string and is valid only as long as this label.
const std::string& LanguageLabelCustom::TextOf(int language) const {
    const std::string* text = GameLanguage::InLanguage<std::string>(
        language, {&EnglishText, &ChineseText, &GermanText, &SpainishText, &FrenchText, &IndianText,
                   &JapaneseText});
    return text ? *text : EnglishText;
}

void LanguageLabelCustom::OnEnable() {
    kestrel::Text* label = GetComponent<kestrel::Text>();
    if (!label) {
        kestrel::Debug::LogWarning("[lang] LanguageLabelCustom on " + gameObject()->name +
                                   " has no Text to show");
        return;
    }
    const int language = PlayerPrefManager::GetLangauge();
    // Indices 1 to 6 enter here; 0, 7 or -1 take the English branch.
    if (language >= GameLanguage::Chinese && language <= GameLanguage::Japanese) {
        // Chinese to Japanese: the built-in font and that language's text.
        ArlFont = kestrel::Font::GetBuiltinResource(kestrel::Font::kBuiltinName);
        label->font = ArlFont;
        label->text = TextOf(language);
    } else {
        // English and anything outside 1–6: the font stays.
        label->text = EnglishText;
    }
}

void LanguageLabelCustom::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(EnglishText);
    KESTREL_FIELD(ChineseText);
    KESTREL_FIELD(GermanText);
    KESTREL_FIELD(SpainishText);
    KESTREL_FIELD(FrenchText);
    KESTREL_FIELD(IndianText);
    KESTREL_FIELD(JapaneseText);
    // Once a non-English language has been shown, this is the built-in font's name.
    r.field("ArlFont", ArlFont.name);
}
