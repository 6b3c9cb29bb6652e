#pragma once
/// The one lookup every mission string table (SceneStrings, BladeStrings, ExcavatorStrings,
/// HaulStrings, RockStrings) answers its Get() with.

#include <span>
#include <string_view>

#include "game/localization/MenuStrings.h"

namespace kestrel::scenes {

/// The texts of that key in the table; an unknown key is reported to onMissing (each table
/// logs its own line) and shows "?" in every language.
const LabelTexts& LookupLabel(std::span<const MenuLabel> table, std::string_view key,
                              void (*onMissing)(std::string_view key));

}  // namespace kestrel::scenes
