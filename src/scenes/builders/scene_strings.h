#pragma once
/// The texts of the mission scenes' translatable labels (HUD, dialogues, objectives) in the
/// seven interface languages, beside the menu's own table (MenuStrings). A builder copies a row
/// into the LanguageLabel it puts on a Text.

#include <span>
#include <string_view>

#include "game/localization/MenuStrings.h"

namespace kestrel::scenes::MissionStrings {

/// The label of that key; an unknown key is logged and shows "?".
const LabelTexts& Get(std::string_view key);
/// Every key with its texts (tests check that every language is filled in).
std::span<const MenuLabel> All();

}  // namespace kestrel::scenes::MissionStrings
