#pragma once
/// The texts of the menu's translatable labels in the seven interface languages, in one place
/// for the scene builder: it copies a row into the label behaviour it puts on a Text
/// (MenuStrings::Fill), so every label carries its own seven strings as the labels expect.
///
/// A "{n}" in a text stands for a number the builder puts in (a day or a level).

#include <span>
#include <string_view>

class LanguageLabel;
class LanguageLabelCustom;

/// One label's seven strings, in language index order.
struct LabelTexts {
    std::string_view english;
    std::string_view chinese;
    std::string_view german;
    std::string_view spanish;
    std::string_view french;
    std::string_view hindi;
    std::string_view japanese;

    /// The string of language index 0–6; English for any other index.
    std::string_view In(int language) const;
};

struct MenuLabel {
    std::string_view key;
    LabelTexts texts;
};

namespace MenuStrings {

/// Every menu label, keyed by a short English name ("play", "daily_reward", ...).
std::span<const MenuLabel> All();
/// The label of that key, or nullptr (logged) when there is none.
const LabelTexts* Find(std::string_view key);
/// The selector's language names, each in its own language.
const LabelTexts& LanguageNames();

/// Copies the texts into a label behaviour's seven string fields.
void Fill(LanguageLabel& label, const LabelTexts& texts);
void Fill(LanguageLabelCustom& label, const LabelTexts& texts);

}  // namespace MenuStrings
