/*
 * Checks how marked-up UI text is split into the plain string to draw and the colours laid over
 * it. ParseRichText removes the tags it understands and keeps everything else as typed, and
 * ColorAt then answers for a position in the plain text, not in the source with its tags.
 */
#include "frontend/rich_text.h"

#include <gtest/gtest.h>

namespace kestrel::frontend {
namespace {

TEST(RichTextTest, KnownTagsAreRemoved) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // A known tag with an unusable value stays whole, and its closing tag stays with it.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<size=40>Big</size>", "Big"},
        {"<color=#FF0000>red</color>!", "red!"},
        {"<color=red>red</color>", "red"},
        {"<color=\"#00FF00\">q</color>", "q"},
        // Not tags: kept as typed.
        {"a < b > c", "a < b > c"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"<unknown>x", "<unknown>x"},
        {"1 <3", "1 <3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text).plain, c.plain) << c.text;
}

TEST(RichTextTest, ColoursCoverTheirTextInnermostFirst) {
    const RichText r = ParseRichText("a<color=#00FF00>b<color=#0000FF>c</color>d</color>e");
    ASSERT_EQ(r.plain, "abcde");
    EXPECT_FALSE(r.ColorAt(0).has_value());
    EXPECT_EQ(r.ColorAt(1), Color(0, 1, 0, 1));
    EXPECT_EQ(r.ColorAt(2), Color(0, 0, 1, 1));
    EXPECT_EQ(r.ColorAt(3), Color(0, 1, 0, 1));
    EXPECT_FALSE(r.ColorAt(4).has_value());
}

TEST(RichTextTest, UnclosedColourRunsToTheEnd) {
    const RichText r = ParseRichText("<color=#FFFFFF80>fade");
    EXPECT_EQ(r.plain, "fade");
    ASSERT_TRUE(r.ColorAt(3).has_value());
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(r.ColorAt(3)->a, 128.0f / 255.0f, 1e-4f);
}

}  // namespace
}  // namespace kestrel::frontend
