#pragma once
/// The texts of the container missions' own labels (buttons, objectives, failure reasons,
/// intro cards, messages) in the seven interface languages.

#include <span>
#include <string_view>

#include "game/localization/MenuStrings.h"

namespace kestrel::scenes::ContainerStrings {

/// The label of that key; an unknown key is logged and shows "?".
const LabelTexts& Get(std::string_view key);
/// Every key with its texts (tests check that every language is filled in).
std::span<const MenuLabel> All();

}  // namespace kestrel::scenes::ContainerStrings
