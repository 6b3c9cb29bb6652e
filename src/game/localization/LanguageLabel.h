#pragma once
/// A translatable label: shows the string of the current language on the Text of its own
/// object, in `Eng_Font` for English and `ArlFont` for the other six. Applied on the first
/// frame, and every frame while the player is changing the language (LanguageChanger::isCheck).

#include <string>

#include "engine/engine.h"
#include "engine/ui/font.h"

class LanguageLabel : public kestrel::Behaviour {
    KESTREL_COMPONENT(LanguageLabel)
public:
    LanguageLabel() = default;
    LanguageLabel(const LanguageLabel&) = default;

    std::string EnglishText;
    std::string ChineseText;
    std::string GermanText;
    std::string SpaininshText;
    std::string FrenchText;
    std::string HindiText;
    std::string JapeneseText;
    /// The font of the six non-English languages (every engine font covers Latin, CJK and
    /// Devanagari; the built-in one is the usual choice).
    kestrel::Font ArlFont = kestrel::Font::Default();
    /// The English font; when empty, English uses ArlFont too.
    kestrel::Font Eng_Font;

    void Start() override;
    void Update() override;

    /// Applies the stored language to the label; a stored index outside 0–6 changes nothing.
    void LanguageSelection();

    void Reflect(kestrel::Reflector& r) override;
};
