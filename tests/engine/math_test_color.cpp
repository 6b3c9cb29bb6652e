// Colours and their hex strings (stored paint and plate colours), and the game's random numbers.

#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace kestrel {
namespace {

// Checks colours as floats, as bytes and as hex strings, converting in both directions, and then
// the seeded random numbers. Parsing needs a leading '#' that formatting does not write, so the
// round-trip tests add it themselves. The random generator is reached through static calls and its
// state is shared, so each random test seeds it before drawing and does not depend on which tests
// ran earlier.
struct HexCase {
    Color color;
    const char* rgb;
    const char* rgba;
};

TEST(ColorTest, HexRoundsEachChannelToNearestAndClamps) {
    // Each channel is clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5, then 128, which
    // is 80 in hex. A NaN channel must come out as 00.
    const std::vector<HexCase> cases = {
        {Color(0.5f, 0.5f, 0.5f, 0.5f), "808080", "80808080"},
        {Color(1.2f, -0.1f, 0.0f, 2.0f), "FF0000", "FF0000FF"},
        {Color(1.0f, 128.0f / 255.0f, 0.0f), "FF8000", "FF8000FF"},
        {Color(0.25f, 0.002f, 0.998f, 0.0f), "4001FE", "4001FE00"},  // 63.75, 0.51, 254.49
        {Color::clear(), "000000", "00000000"},
        {Color::white(), "FFFFFF", "FFFFFFFF"},
        {Color::yellow(), "FFEB04", "FFEB04FF"},
        {Color(std::nanf(""), 0.1f, 0.2f, 0.3f), "001A33", "001A334D"},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
    }
}

struct ParseCase {
    const char* text;
    Color expected;
};

TEST(ColorTest, ParsesLongAndShortFormsInEitherCase) {
    // In the short forms each digit is doubled, so 8 becomes 88, not 80. When the alpha digits are
    // left out, alpha is 1.
    const std::vector<ParseCase> cases = {
        {"#FF8000FF", Color(1.0f, 128 / 255.0f, 0.0f, 1.0f)},
        {"#ff8000", Color(1.0f, 128 / 255.0f, 0.0f, 1.0f)},
        {"#aBcDeF80", Color(0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0x80 / 255.0f)},
        {"#F80", Color(1.0f, 0x88 / 255.0f, 0.0f, 1.0f)},
        {"#f808", Color(1.0f, 0x88 / 255.0f, 0.0f, 0x88 / 255.0f)},
        {"#00000000", Color::clear()},
    };
    for (const ParseCase& c : cases) {
        // No row expects magenta, so a parser that returns true without writing the colour fails.
        Color out = Color::magenta();
        EXPECT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(ColorTest, MalformedStringsAreRejectedAndLeaveTheColourAlone) {
    // Signs, spaces and 0x are listed because the strtol family accepts them, while here only hex
    // digits may follow the '#'. The last entry holds a NUL character, so its length 7 is passed
    // explicitly. Its literal is split because \0 would otherwise take the following zeros into
    // the same octal escape.
    const std::vector<std::string> bad = {"",
                                          "FF0000",
                                          "#GG0000",
                                          "#12345",
                                          "#",
                                          "#1234567",
                                          "#FF00001",
                                          "#FF 000",
                                          " #FF0000",
                                          "#FF0000 ",
                                          "#+F0000",
                                          "#-10000",
                                          "#0x1234",
                                          "red",
                                          "##FF0000",
                                          "#FF0000FF00",
                                          "#12",
                                          std::string("#FF\0"
                                                      "000",
                                                      7)};
    for (const std::string& text : bad) {
        // Four different values, so a partial write to any single channel shows up.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << '"' << text << '"';
    }
}

TEST(ColorTest, StoredStringsSurviveParseAndFormat) {
    for (const std::string stored : {"FF8000FF", "00000000", "12ABEF7F", "808080FF", "01FE7F80"}) {
        Color c;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + stored, c));
        // A byte divided by 255 and multiplied back lands close enough to the same integer that
        // rounding restores it. Truncating could lose one.
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c), stored);
    }
    for (const std::string stored : {"FFFFFF", "000000", "7F3A01"}) {
        Color c;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + stored, c));
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c), stored);
        EXPECT_EQ(c.a, 1.0f);
    }
    // Every byte value comes back as itself.
    for (int v = 0; v < 256; ++v) {
        // Red counts up while blue counts down, and the two are never equal, so swapped channels
        // would be noticed.
        const Color32 c32(static_cast<std::uint8_t>(v), 0, static_cast<std::uint8_t>(255 - v), 255);
        EXPECT_EQ(Color32::FromColor(c32.ToColor()), c32) << v;
    }
}

TEST(ColorTest, ConstructionLerpAndOperators) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), -1.0f), Color::clear());
    // Multiplication goes channel by channel: red's zero green and blue cancel yellow's.
    EXPECT_EQ(Color::red() * Color::yellow(), Color::red());
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Sums are not clamped, so the three opaque alphas add up to 3.
    EXPECT_EQ(Color::red() + Color::green() + Color::blue(), Color(1, 1, 1, 3));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color32::FromColor(Color(0.5f, 1.5f, -1.0f, 1.0f)), Color32(128, 255, 0, 255));
}

TEST(RandomTest, SameSeedSameSequence) {
    // Mixes integer, unit and float draws, so the test also covers how each kind advances the
    // shared generator.
    const auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::value());
            out.push_back(Random::Range(-5.0f, 5.0f));
        }
        return out;
    };
    Random::InitState(42);
    const std::vector<float> first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    Random::InitState(7);
    Random::value();
    // This is a copy of the generator after one draw. Restoring it must replay the sequence from
    // that point, not from the seed.
    const std::mt19937 saved = Random::GetState();
    const std::vector<float> afterSave = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), afterSave);
}

TEST(RandomTest, RangesStayInBounds) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The integer range leaves out its upper end, while the float range below may include it.
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // 500 draws over five values should reach each one, and the fixed seed keeps the outcome
    // repeatable.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // The width of this range does not fit in an int, so computing max - min in int would
    // overflow.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

}  // namespace
}  // namespace kestrel
