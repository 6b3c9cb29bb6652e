#include "game/localization/LanguageLabel.h"

#include "engine/ui/graphic.h"
#include "game/localization/GameLanguage.h"
#include "game/localization/LanguageChanger.h"
#include "game/mission/PlayerPrefManager.h"

void LanguageLabel::Start() {
    LanguageSelection();
}

void LanguageLabel::Update() {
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
    // 1.
    const int language = PlayerPrefManager::GetLangauge();
    switch (language) {
        case GameLanguage::English:  // 2.
            label->font = Eng_Font ? Eng_Font : ArlFont;
            label->text = EnglishText;
            return;
        // 3.
        case GameLanguage::Chinese:
            label->font = ArlFont;
            label->text = ChineseText;
            return;
        case GameLanguage::German:
            label->font = ArlFont;
            label->text = GermanText;
            return;
        case GameLanguage::Spanish:
            label->font = ArlFont;
            label->text = SpaininshText;
            return;
        case GameLanguage::French:
            label->font = ArlFont;
            label->text = FrenchText;
            return;
        case GameLanguage::Hindi:
            label->font = ArlFont;
            label->text = HindiText;
            return;
        case GameLanguage::Japanese:
            label->font = ArlFont;
            label->text = JapeneseText;
            return;
        default:  // 4. Any other value changes nothing.
            return;
    }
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
