// The ad layer's layout, without GL: the full-screen overlay's texts and close button on
// screens of every shape, banner strips at their anchors (bottom-left origin), and what counts
// as a click on the close button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ad_overlay.h"

namespace kestrel::frontend {
namespace {

// Builds overlay input for the layout tests. The title follows the kind: RewardedVideo gets the
// rewarded title, and any other kind falls through to the interstitial one. Visibility defaults to
// true, so only a test for a hidden ad has to pass the last argument.
AdOverlay Overlay(AdOverlay::Kind kind, int secondsLeft, bool visible = true) {
    AdOverlay o;
    o.kind = kind;
    o.title = kind == AdOverlay::Kind::RewardedVideo ? StandInAdService::kRewardedTitle
                                                     : StandInAdService::kInterstitialTitle;
    o.secondsLeft = secondsLeft;
    o.visible = visible;
    return o;
}

// Edges are inclusive, so a rect counts as inside itself and may touch the outer border. The
// banner and button checks can therefore accept a box flush with its container.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() &&
           inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

TEST(AdOverlayLayoutTest, TextsSayWhatTheAdIsAndHowLongItRuns) {
    struct Case {
        AdOverlay::Kind kind;
        int secondsLeft;
        std::string_view heading;
        std::string countdown;
    };
    // The wording depends on both kind and seconds: an interstitial counts down to closing, a
    // rewarded video to its reward. At 0 seconds the rewarded text switches to "Reward earned"
    // instead of showing "0 s".
    const Case cases[] = {
        {AdOverlay::Kind::Interstitial, 3, kInterstitialHeading, "Closes in 3 s"},
        {AdOverlay::Kind::Interstitial, 1, kInterstitialHeading, "Closes in 1 s"},
        {AdOverlay::Kind::RewardedVideo, 5, kRewardedHeading, "Reward in 5 s"},
        {AdOverlay::Kind::RewardedVideo, 0, kRewardedHeading, "Reward earned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " " + std::to_string(c.secondsLeft));
        const AdOverlay overlay = Overlay(c.kind, c.secondsLeft);
        const AdOverlayLayout l = LayoutAdOverlay(overlay, 1280, 720);
        ASSERT_TRUE(l.visible);
        EXPECT_EQ(l.heading.text, c.heading);
        EXPECT_EQ(l.title.text, overlay.title);
        EXPECT_EQ(l.countdown.text, c.countdown);
        EXPECT_EQ(l.closeLabel.text, "Close");
    }
    // The loop compares headings with the same constants the layout is expected to use, so a
    // changed constant would still pass there. This line pins the actual wording.
    EXPECT_EQ(kRewardedHeading, "Rewarded video — watch to the end to earn your reward");
}

TEST(AdOverlayLayoutTest, CoversTheScreenWithTheCloseButtonInTheTopRightCorner) {
    struct Size {
        int width;
        int height;
    };
    // Landscape and portrait phones, desktop windows, a tiny window.
    const Size sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {720, 1280},
                          {800, 480},  {480, 800},   {320, 240}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const AdOverlayLayout l =
            LayoutAdOverlay(Overlay(AdOverlay::Kind::RewardedVideo, 5), s.width, s.height);
        ASSERT_TRUE(l.visible);
        // Built from the integer size so that the exact comparison below also proves the overlay's
        // origin is (0, 0).
        const Rect screen(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
        EXPECT_EQ(l.screen, screen);
        EXPECT_EQ(l.backdrop.a, 1.0f) << "the game must not show through";

        const Rect& close = l.closeButton;
        EXPECT_TRUE(Inside(close, screen));
        // The 48-pixel minimum is absolute and does not scale with the screen: at 320x240 the
        // button must still take at least 48 of the 240 pixels of height.
        EXPECT_GE(close.width, 48.0f);
        EXPECT_GE(close.height, 48.0f);
        EXPECT_GT(close.center().x, screen.width * 0.5f);
        EXPECT_GT(close.center().y, screen.height * 0.5f) << "bottom-left origin: top is high y";
        // The label is laid out in the button's own rect, so the drawn text and the clickable area
        // cannot drift apart.
        EXPECT_EQ(l.closeLabel.box, close);

        // Nothing else sits on the button, and everything is on screen.
        for (const Rect& other : {l.panel, l.heading.box, l.title.box, l.countdown.box}) {
            EXPECT_FALSE(other.Overlaps(close));
            EXPECT_TRUE(Inside(other, screen));
        }
        EXPECT_TRUE(Inside(l.heading.box, l.panel));
        EXPECT_TRUE(Inside(l.title.box, l.panel));
        EXPECT_FALSE(l.title.box.Overlaps(l.heading.box));
        EXPECT_GT(l.heading.pixelSize, l.title.pixelSize);
    }
}

TEST(AdOverlayLayoutTest, NothingWhenNoAdIsUpOrTheScreenHasNoArea) {
    EXPECT_FALSE(
        LayoutAdOverlay(Overlay(AdOverlay::Kind::Interstitial, 3, false), 1280, 720).visible);
    // Either dimension being zero is enough to hide the overlay, so width and height are each
    // zeroed alone while the ad itself stays visible.
    EXPECT_FALSE(LayoutAdOverlay(Overlay(AdOverlay::Kind::Interstitial, 3), 0, 720).visible);
    EXPECT_FALSE(LayoutAdOverlay(Overlay(AdOverlay::Kind::Interstitial, 3), 1280, 0).visible);
}

TEST(AdBannerLayoutTest, StripsSitAtTheirAnchorFromTheBottomLeft) {
    struct Case {
        AdPosition position;
        Rect expected;
    };
    // A 320 × 50 banner on a 1280 × 720 screen.
    const Case cases[] = {
        {AdPosition::Top, {480, 670, 320, 50}},       {AdPosition::Bottom, {480, 0, 320, 50}},
        {AdPosition::Center, {480, 335, 320, 50}},    {AdPosition::TopLeft, {0, 670, 320, 50}},
        {AdPosition::TopRight, {960, 670, 320, 50}},  {AdPosition::BottomLeft, {0, 0, 320, 50}},
        {AdPosition::BottomRight, {960, 0, 320, 50}},
    };
    // The expected values follow from the free space: 1280 - 320 = 960 for right, half of that,
    // 480, for centred, and 720 - 50 = 670 for top. Centre height is 670 / 2 = 335.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        const auto strip = LayoutBannerStrip({c.position, 320, 50}, 1280, 720);
        ASSERT_TRUE(strip.has_value());
        EXPECT_EQ(strip->rect, c.expected);
        EXPECT_EQ(strip->label.text, kBannerLabel);
        EXPECT_TRUE(Inside(strip->label.box, strip->rect));
        EXPECT_GE(strip->label.pixelSize, 10.0f);
        // With the lower bound above, the text size for these 50-pixel strips must lie between 10
        // and 50, so it stays readable without outgrowing the strip.
        EXPECT_LE(strip->label.pixelSize, strip->rect.height);
    }
}

TEST(AdBannerLayoutTest, FullWidthFillsTheBottomAndOversizeIsCutToTheScreen) {
    const auto full = LayoutBannerStrip({AdPosition::Bottom, 1280, 90}, 1280, 720);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->rect, Rect(0, 0, 1280, 90));

    // Both dimensions exceed the screen, so the strip becomes 1280x720. No free space is left, and
    // even a top-right anchor ends at (0, 0), not at a negative offset.
    const auto big = LayoutBannerStrip({AdPosition::TopRight, 2000, 900}, 1280, 720);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->rect, Rect(0, 0, 1280, 720));

    // A banner or a screen without area gives an empty optional, not a zero-sized rect, so callers
    // have to check before using the result.
    EXPECT_FALSE(LayoutBannerStrip({AdPosition::Bottom, 0, 50}, 1280, 720).has_value());
    EXPECT_FALSE(LayoutBannerStrip({AdPosition::Bottom, 320, 50}, 0, 0).has_value());
}

TEST(AdLayerLayoutTest, BannersUnderTheOverlay) {
    AdScreen screen;
    screen.overlay = Overlay(AdOverlay::Kind::Interstitial, 2);
    // The second banner has no area and must be dropped, leaving the bottom one at index 0.
    screen.banners = {{AdPosition::Bottom, 1280, 90}, {AdPosition::Top, 0, 0}};
    const AdLayerLayout l = LayoutAdLayer(screen, 1280, 720);
    // Fatal on purpose: indexing banners[0] below would be out of range if the list came back
    // empty.
    ASSERT_EQ(l.banners.size(), 1u) << "a banner without area is not drawn";
    EXPECT_EQ(l.banners[0].rect, Rect(0, 0, 1280, 90));
    EXPECT_TRUE(l.overlay.visible);
}

TEST(AdCloseButtonTest, APressThatStartsAndEndsOnTheButtonIsAClick) {
    using Kind = InputState::PointerEvent::Kind;
    const Rect button(1100, 640, 150, 56);
    const Vector2 on = button.center();
    const Vector2 off{200, 200};
    struct Step {
        Kind kind;
        int pointer;
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clickAfterStep;  // -1: never
    };
    // clickAfterStep is the zero-based index of the step whose Feed call reports the click. In the
    // last case pointer 1 is released over the button at step 2 without a click, because the press
    // there belongs to pointer 0, whose release at step 3 counts.
    const Case cases[] = {
        {"down and up on it", {{Kind::Down, -1, on}, {Kind::Up, -1, on}}, 1},
        {"slides off, back on, up",
         {{Kind::Down, 0, on}, {Kind::Move, 0, off}, {Kind::Move, 0, on}, {Kind::Up, 0, on}},
         3},
        {"starts elsewhere", {{Kind::Down, -1, off}, {Kind::Move, -1, on}, {Kind::Up, -1, on}}, -1},
        {"ends elsewhere", {{Kind::Down, -1, on}, {Kind::Up, -1, off}}, -1},
        {"cancelled", {{Kind::Down, 0, on}, {Kind::Cancel, 0, on}, {Kind::Up, 0, on}}, -1},
        {"up without a down", {{Kind::Up, -1, on}}, -1},
        {"another finger's up",
         {{Kind::Down, 0, on}, {Kind::Down, 1, off}, {Kind::Up, 1, on}, {Kind::Up, 0, on}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press is remembered between Feed calls, so each case needs its own object; otherwise
        // an unfinished press could leak into the next case.
        AdCloseButton close;
        int clickedAt = -1;
        for (int i = 0; i < static_cast<int>(c.steps.size()); ++i) {
            const Step& s = c.steps[static_cast<std::size_t>(i)];
            if (close.Feed({s.kind, s.pointer, s.at}, button)) {
                // A later click would overwrite the recorded index, so a second one is reported
                // here before the final comparison.
                EXPECT_EQ(clickedAt, -1) << "clicked twice";
                clickedAt = i;
            }
        }
        EXPECT_EQ(clickedAt, c.clickAfterStep);
    }
}

}  // namespace
}  // namespace kestrel::frontend
