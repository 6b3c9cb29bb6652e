#pragma once
/// The texts of the scenes' own translatable labels (the mission HUD, dialogues and objectives,
/// and the few menu notices the menu's table has no row for) in the seven interface languages,
/// beside the menu's table (MenuStrings). A builder copies a row into the LanguageLabel it puts
/// on a Text.

#include <span>
#include <string_view>

#include "game/localization/MenuStrings.h"

namespace kestrel::scenes::SceneStrings {

/// The label of that key; an unknown key is logged and shows "?".
const LabelTexts& Get(std::string_view key);
/// Every key with its texts (tests check that every language is filled in).
std::span<const MenuLabel> All();

}  // namespace kestrel::scenes::SceneStrings
