#pragma once
/// The translatable texts of the bulldozer missions (blade controls, hints, messages,
/// objectives) in the seven interface languages, kept beside the scenes' common table
/// (SceneStrings).

#include <span>
#include <string_view>

#include "game/localization/MenuStrings.h"

namespace kestrel::scenes::BladeStrings {

/// The label of that key; an unknown key is logged and shows "?".
const LabelTexts& Get(std::string_view key);
/// Every key with its texts (tests check that every language is filled in).
std::span<const MenuLabel> All();

}  // namespace kestrel::scenes::BladeStrings
