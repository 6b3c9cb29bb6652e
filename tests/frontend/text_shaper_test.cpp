/*
 * Follows text through the steps that turn it into placed glyphs: splitting into runs by script,
 * choosing a CJK face, shaping with fallback between fonts, rasterizing, and breaking and aligning
 * lines. The first two steps are plain functions tested from tables; the rest needs a loaded
 * FontSet, which the fixtures share within a suite. Offsets into the text, such as run bounds and
 * line starts, count UTF-8 bytes, not characters, so most CJK and Devanagari expectations move in
 * steps of three.
 */
#include "frontend/text_shaper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrel::frontend {
namespace {

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits or underscores. Each run holds its first byte, the byte after its last, and its script.
struct RunCase {
    const char* name;
    std::string text;
    std::vector<ScriptRun> runs;
};

class ScriptRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(ScriptRunsTest, SplitsByScript) {
    EXPECT_EQ(SplitScriptRuns(GetParam().text), GetParam().runs);
}

// Worked example: "Hello " takes 6 bytes and the two Han characters 3 each, giving runs 0 to 6 and
// 6 to 12. Digits and spaces have no script of their own, so "12" after Hindi stays in the
// Devanagari run.
INSTANTIATE_TEST_SUITE_P(
    Mixed, ScriptRunsTest,
    ::testing::Values(
        RunCase{"Empty", "", {}}, RunCase{"Latin", "Hello", {{0, 5, ScriptClass::Latin}}},
        RunCase{"DigitsOnlyAreLatin", "123", {{0, 3, ScriptClass::Latin}}},
        // The space rides with the run before it.
        RunCase{
            "LatinThenHan", "Hello 世界", {{0, 6, ScriptClass::Latin}, {6, 12, ScriptClass::Cjk}}},
        // Leading punctuation joins the first run; kana and Han are one CJK run.
        RunCase{"BracketedJapanese", "「スタート開始」", {{0, 24, ScriptClass::Cjk}}},
        RunCase{"DevanagariWords", "नमस्ते दुनिया", {{0, 37, ScriptClass::Devanagari}}},
        RunCase{"LatinDevanagariDigits",
                "Level खेलें 12",
                {{0, 6, ScriptClass::Latin}, {6, 24, ScriptClass::Devanagari}}},
        RunCase{
            "ThreeScripts",
            "A世b",
            {{0, 1, ScriptClass::Latin}, {1, 4, ScriptClass::Cjk}, {4, 5, ScriptClass::Latin}}}),
    [](const auto& info) { return info.param.name; });

struct FaceCase {
    const char* name;
    std::string text;
    TextLanguage language;
    FontId face;
};

class CjkFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(CjkFaceTest, PicksFaceByContentAndLanguage) {
    EXPECT_EQ(CjkFaceFor(GetParam().text, GetParam().language), GetParam().face);
}

// The language only settles text made of Han alone. Kana always means the Japanese face and Hangul
// the Korean one, whatever the interface language; Han in an English interface gets the simplified
// Chinese face.
INSTANTIATE_TEST_SUITE_P(
    Faces, CjkFaceTest,
    ::testing::Values(
        FaceCase{"HanInChinese", "设置", TextLanguage::Chinese, FontId::CjkSimplifiedChinese},
        FaceCase{"HanInJapanese", "設定", TextLanguage::Japanese, FontId::CjkJapanese},
        FaceCase{"HanInEnglish", "世界", TextLanguage::English, FontId::CjkSimplifiedChinese},
        FaceCase{"KanaWinsOverChinese", "こんにちは世界", TextLanguage::Chinese,
                 FontId::CjkJapanese},
        FaceCase{"Hangul", "안녕", TextLanguage::English, FontId::CjkKorean}),
    [](const auto& info) { return info.param.name; });

// Loads the fonts once per suite, not per test. LayoutTest inherits the same static pointer and
// runs the load and the release again for itself, which is why the pointer is cleared after the
// delete. If loading fails it stays null, and SetUp then fails each test before its body can use
// it.
class ShapingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = FontSet::Load().release(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(fonts_, nullptr) << "the Noto fonts are not installed"; }

    // Glyphs that belong together share a cluster value, so the size of the set is the number of
    // units that the shaper kept whole.
    static std::set<std::uint32_t> Clusters(const std::vector<ShapedGlyph>& glyphs) {
        std::set<std::uint32_t> out;
        for (const ShapedGlyph& g : glyphs)
            out.insert(g.cluster);
        return out;
    }
    // Glyph 0 is the font's own "missing character" glyph.
    static bool AnyNotdef(const std::vector<ShapedGlyph>& glyphs) {
        for (const ShapedGlyph& g : glyphs) {
            if (g.glyph == 0)
                return true;
        }
        return false;
    }

    static FontSet* fonts_;
};
FontSet* ShapingTest::fonts_ = nullptr;

TEST_F(ShapingTest, DevanagariSyllablesAreClustersWithReorderedVowelSigns) {
    // कि ता ब: five code points, three syllables; the i-sign is drawn before its consonant.
    const auto word = fonts_->Shape("किताब", 32.0f, TextLanguage::Hindi);
    const auto ka = fonts_->Shape("क", 32.0f, TextLanguage::Hindi);
    EXPECT_FALSE(AnyNotdef(word));
    EXPECT_EQ(Clusters(word).size(), 3u);
    for (const ShapedGlyph& g : word)
        EXPECT_EQ(g.font, FontId::Devanagari);
    ASSERT_GE(word.size(), 2u);
    ASSERT_EQ(ka.size(), 1u);
    // The vowel sign comes second in the text but first in the glyphs, and still carries the
    // cluster of the syllable's start.
    EXPECT_EQ(word[0].cluster, 0u);
    EXPECT_NE(word[0].glyph, ka[0].glyph);
    // The consonant shaped alone serves as the reference for finding it again inside the word.
    EXPECT_EQ(word[1].glyph, ka[0].glyph);
}

TEST_F(ShapingTest, HanGetsTheGlyphFormOfItsLanguage) {
    // 直 is drawn differently in Japanese and in Chinese.
    const auto ja = fonts_->Shape("直", 32.0f, TextLanguage::Japanese);
    const auto zh = fonts_->Shape("直", 32.0f, TextLanguage::Chinese);
    ASSERT_EQ(ja.size(), 1u);
    ASSERT_EQ(zh.size(), 1u);
    EXPECT_EQ(ja[0].font, FontId::CjkJapanese);
    EXPECT_EQ(zh[0].font, FontId::CjkSimplifiedChinese);
    EXPECT_NE(ja[0].glyph, zh[0].glyph);
}

TEST_F(ShapingTest, NotdefClustersFallBackToTheNextFont) {
    // The ideographic full stop has no script of its own, so it stays in the Latin run, whose
    // face lacks it; the CJK face draws it.
    const auto glyphs = fonts_->Shape("OK。", 32.0f, TextLanguage::English);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FALSE(AnyNotdef(glyphs));
    EXPECT_EQ(glyphs[0].font, FontId::Latin);
    EXPECT_EQ(glyphs[2].font, FontId::CjkSimplifiedChinese);
    // The glyph from the other font must continue the line, not start again at its own origin.
    EXPECT_GT(glyphs[2].x, glyphs[1].x);
}

TEST_F(ShapingTest, CharacterNoFontHasStaysNotdefAndKeepsItsNeighbours) {
    // The literal is split because b is also a hex digit: joined up, the last escape would swallow
    // it.
    const auto glyphs = fonts_->Shape(
        "a\xEE\x80\x80"
        "b",
        32.0f, TextLanguage::English);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_NE(glyphs[0].glyph, 0u);
    EXPECT_EQ(glyphs[1].glyph, 0u);
    EXPECT_NE(glyphs[2].glyph, 0u);
    // The missing character still takes up room, so its neighbours don't slide together.
    EXPECT_LT(glyphs[0].x, glyphs[1].x);
    EXPECT_LT(glyphs[1].x, glyphs[2].x);
}

TEST_F(ShapingTest, InvalidUtf8IsShapedAsReplacement) {
    const auto glyphs = fonts_->Shape(
        "a\xFF"
        "b",
        32.0f, TextLanguage::English);
    // The broken byte counts as one character and doesn't swallow the b after it.
    EXPECT_EQ(glyphs.size(), 3u);
}

TEST_F(ShapingTest, RasterizesVisibleGlyphAndBlankSpace) {
    const auto glyphs = fonts_->Shape("A ", 24.0f, TextLanguage::English);
    ASSERT_EQ(glyphs.size(), 2u);
    const GlyphBitmap a = fonts_->Rasterize(glyphs[0].font, glyphs[0].glyph, 24);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 10);
    // One byte of coverage per pixel, with no padding at the row ends.
    EXPECT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
    const GlyphBitmap space = fonts_->Rasterize(glyphs[1].font, glyphs[1].glyph, 24);
    EXPECT_EQ(space.pixels.size(), 0u);
}

// Lays out at 20 pixels in a box 200 high. Tests derive their box widths from Width(), so they
// hold whatever the installed font's exact metrics are.
class LayoutTest : public ShapingTest {
protected:
    TextLayout Layout(const std::string& text, float width,
                      HorizontalAlign h = HorizontalAlign::Left, bool wrap = true,
                      TextLanguage language = TextLanguage::English) {
        LayoutOptions o;
        o.pixelSize = 20.0f;
        o.boxWidth = width;
        o.boxHeight = 200.0f;
        o.horizontal = h;
        o.wrap = wrap;
        o.language = language;
        return LayoutText(*fonts_, text, o);
    }
    // Measures in a box far too wide to wrap, so the result is the text's natural width on one
    // line.
    float Width(const std::string& text) { return Layout(text, 10000.0f).width; }
};

TEST_F(LayoutTest, WrapsAtSpaces) {
    // The extra pixel keeps rounding from breaking a line that fits exactly.
    const float fits = Width("one two") + 1.0f;
    const TextLayout layout = Layout("one two three", fits);
    EXPECT_EQ(layout.lineStarts, (std::vector<std::size_t>{0, 8}));
    EXPECT_LE(layout.width, fits);
}

TEST_F(LayoutTest, NoWrapKeepsOneLine) {
    const TextLayout layout = Layout("one two three", 10.0f, HorizontalAlign::Left, false);
    EXPECT_EQ(layout.lineStarts.size(), 1u);
}

TEST_F(LayoutTest, LongWordOverflowsItsOwnLine) {
    const TextLayout layout = Layout("a extraordinarily b", Width("a") + 1.0f);
    // The 15-letter word starts at 2 and is too wide, but isn't cut; "b" begins the next line at 2
    // + 15 + 1 = 18.
    EXPECT_EQ(layout.lineStarts, (std::vector<std::size_t>{0, 2, 18}));
}

TEST_F(LayoutTest, NewlinesStartParagraphs) {
    const TextLayout layout = Layout("a\nb\n\nc", 1000.0f);
    // The empty paragraph is a line of its own, starting at 4 on the second of the two newlines.
    // Newlines produce no glyphs, so only the three letters remain, with y growing downwards.
    EXPECT_EQ(layout.lineStarts, (std::vector<std::size_t>{0, 2, 4, 5}));
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_LT(layout.glyphs[0].y, layout.glyphs[1].y);
    EXPECT_LT(layout.glyphs[1].y, layout.glyphs[2].y);
}

TEST_F(LayoutTest, CjkBreaksBetweenIdeographsButNotBeforeClosingPunctuation) {
    // Room for three ideographs: "你好。" must stay together, the full stop never starts a line.
    const float three = Width("你好世") + 1.0f;
    const TextLayout layout =
        Layout("你好。世界", three, HorizontalAlign::Left, true, TextLanguage::Chinese);
    EXPECT_EQ(layout.lineStarts, (std::vector<std::size_t>{0, 9}));
    // Nor does a small kana: with room for two, "バケット" keeps "ケッ" together.
    const float two = Width("バケ") + 1.0f;
    const TextLayout kana =
        Layout("バケット", two, HorizontalAlign::Left, true, TextLanguage::Japanese);
    // "バケ" would fit, but then "ッ" would start a line, so "ケ" moves down with it: breaks at bytes
    // 3 and 9.
    EXPECT_EQ(kana.lineStarts, (std::vector<std::size_t>{0, 3, 9}));
    const TextLayout plain =
        Layout("你好世界你好", three, HorizontalAlign::Left, true, TextLanguage::Chinese);
    // Without such characters the line simply fills up: three ideographs of 3 bytes each.
    EXPECT_EQ(plain.lineStarts, (std::vector<std::size_t>{0, 9}));
}

TEST_F(LayoutTest, AlignmentPlacesTheLineInTheBox) {
    const float w = Width("Play");
    const TextLayout left = Layout("Play", 300.0f, HorizontalAlign::Left);
    const TextLayout centre = Layout("Play", 300.0f, HorizontalAlign::Center);
    const TextLayout right = Layout("Play", 300.0f, HorizontalAlign::Right);
    ASSERT_FALSE(left.glyphs.empty());
    // Comparing with the left-aligned glyph cancels any offset it has of its own, leaving just the
    // shift: half the free width for centre, all of it for right.
    EXPECT_NEAR(centre.glyphs[0].x - left.glyphs[0].x, (300.0f - w) / 2.0f, 0.01f);
    EXPECT_NEAR(right.glyphs[0].x - left.glyphs[0].x, 300.0f - w, 0.01f);
}

TEST_F(LayoutTest, VerticalMiddleCentresTheLines) {
    // Filled in by hand because Layout() fixes the box height and offers no vertical alignment.
    LayoutOptions o;
    o.pixelSize = 20.0f;
    o.boxWidth = 300.0f;
    o.boxHeight = 100.0f;
    o.vertical = VerticalAlign::Middle;
    const TextLayout layout = LayoutText(*fonts_, "Hi", o);
    ASSERT_FALSE(layout.glyphs.empty());
    const float top = layout.glyphs[0].y - fonts_->ascender() * 20.0f;
    EXPECT_NEAR(top, (100.0f - layout.height) / 2.0f, 0.01f);
}

}  // namespace
}  // namespace kestrel::frontend
