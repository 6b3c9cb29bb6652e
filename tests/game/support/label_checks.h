#pragma once
/// A check the scene builders' label tables share.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "game/localization/GameLanguage.h"
#include "game/localization/MenuStrings.h"

namespace kestrel::testing {

/// Every label of `labels` has a key of its own and a text in each of the seven languages, and
/// the scripts that cannot read as English (Chinese, Hindi, Japanese) were not left in English.
inline void ExpectEveryLabelTranslated(std::span<const MenuLabel> labels) {
    std::set<std::string_view> keys;
    for (const MenuLabel& label : labels) {
        SCOPED_TRACE(std::string(label.key));
        EXPECT_TRUE(keys.insert(label.key).second) << "duplicate key";
        for (int l = 0; l < GameLanguage::Count; ++l)
            EXPECT_FALSE(label.texts.In(l).empty()) << "language " << l;
        for (int l : {GameLanguage::Chinese, GameLanguage::Hindi, GameLanguage::Japanese})
            EXPECT_NE(label.texts.In(l), label.texts.english) << "language " << l;
    }
}

}  // namespace kestrel::testing
