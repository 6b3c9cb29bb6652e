// Number-plate texts as players type them, in the seven interface languages' scripts: each
// shapes with real glyphs, and a character no font has is drawn with the fallback glyph while
// its neighbours stay in place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/text_shaper.h"

namespace kestrel::frontend {
namespace {

bool AnyNotdef(const std::vector<ShapedGlyph>& glyphs) {
    for (const ShapedGlyph& g : glyphs) {
        if (g.glyph == 0)
            return true;
    }
    return false;
}

TEST(PlateText, EveryLanguagesScriptShapesAndAMissingCharacterGetsTheFallbackGlyph) {
    const std::unique_ptr<FontSet> fonts = FontSet::Load();
    ASSERT_NE(fonts, nullptr) << "the Noto fonts are not installed";
    struct Case {
        const char* plate;
        TextLanguage language;
    };
    const Case cases[] = {
        {"KESTREL 2026", TextLanguage::English},   {"重型卡车 88", TextLanguage::Chinese},
        {"GROẞER LKW", TextLanguage::German},      {"CAMIÓN ÑANDÚ", TextLanguage::Spanish},
        {"ÇA ROULE", TextLanguage::French},        {"ट्रक १२३", TextLanguage::Hindi},
        {"トラック 東京", TextLanguage::Japanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate);
        const auto glyphs = fonts->Shape(c.plate, 18.0f, c.language);
        EXPECT_FALSE(glyphs.empty());
        EXPECT_FALSE(AnyNotdef(glyphs));
    }
    // A private-use character between two letters: one fallback glyph, the letters drawn.
    const auto glyphs = fonts->Shape("K\xEE\x80\x81Z", 18.0f, TextLanguage::English);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_NE(glyphs[0].glyph, 0u);
    EXPECT_EQ(glyphs[1].glyph, 0u);
    EXPECT_NE(glyphs[2].glyph, 0u);
}

}  // namespace
}  // namespace kestrel::frontend
