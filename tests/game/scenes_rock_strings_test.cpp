// The rock missions' texts: every label in all seven languages, and every mission's objective,
// failure reason and intro card present.

#include <gtest/gtest.h>

#include <string>

#include "scenes/builders/rock_strings.h"

namespace {

using namespace kestrel::scenes;

TEST(RockStrings, EveryLabelHasAllSevenLanguages) {
    for (const MenuLabel& l : RockStrings::All()) {
        for (int language = 0; language < 7; ++language)
            EXPECT_FALSE(l.texts.In(language).empty()) << l.key << " in language " << language;
    }
}

TEST(RockStrings, EachRockMissionHasItsTexts) {
    for (int level : {13, 17, 21, 25, 28, 30}) {
        for (const char* kind : {"objective_level", "fail_level", "description_level"}) {
            const std::string key = kind + std::to_string(level);
            EXPECT_NE(RockStrings::Get(key).english, "?") << key;
        }
    }
}

}  // namespace
