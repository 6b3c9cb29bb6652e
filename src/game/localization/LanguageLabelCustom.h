#pragma once
/// A translatable label that follows the language each time its object is enabled: English
/// text for English (and for a stored index outside 1–6) with the font left as it is, the
/// other six in the engine's built-in font.

#include <string>

#include "engine/engine.h"
#include "engine/ui/font.h"

class LanguageLabelCustom : public kestrel::Behaviour {
    KESTREL_COMPONENT(LanguageLabelCustom)
public:
    LanguageLabelCustom() = default;
    LanguageLabelCustom(const LanguageLabelCustom&) = default;

    std::string EnglishText;
    std::string ChineseText;
    std::string GermanText;
    std::string SpainishText;
    std::string FrenchText;
    std::string IndianText;
    std::string JapaneseText;
    /// Replaced by the built-in font whenever a non-English language is shown.
    kestrel::Font ArlFont;

    void OnEnable() override;

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The string of language 0–6; English for any other index.
    const std::string& TextOf(int language) const;
};
