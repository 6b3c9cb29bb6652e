/*
 * Lays out the focus ring around one button at three screen heights and checks that its bars stay
 * clear of the button, while their joint bounds extend it equally on each side.
 */
#include "frontend/focus_ring.h"

#include <gtest/gtest.h>

namespace kestrel::frontend {
namespace {

// Strict comparisons: rectangles that only share an edge do not overlap, so a bar may touch the
// control.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(FocusRingTest, TheRingFramesTheControlFromOutsideAndScalesWithTheScreen) {
    const Rect button(100, 200, 300, 80);
    for (const int height : {360, 720, 2160}) {
        const std::vector<FocusBar> bars = LayoutFocusRing(button, height);
        // Must come before bars[0], which needs a non-empty list.
        ASSERT_EQ(bars.size(), 8u);
        Rect bounds = bars[0].rect;
        for (const FocusBar& bar : bars) {
            EXPECT_FALSE(Overlaps(bar.rect, button)) << "the ring hides the control";
            EXPECT_GT(bar.rect.width, 0.0f);
            EXPECT_GT(bar.rect.height, 0.0f);
            bounds = Rect::MinMaxRect(
                std::min(bounds.xMin(), bar.rect.xMin()), std::min(bounds.yMin(), bar.rect.yMin()),
                std::max(bounds.xMax(), bar.rect.xMax()), std::max(bounds.yMax(), bar.rect.yMax()));
        }
        // Closed on all four sides, a few pixels wide, wider on a taller screen.
        const float margin = button.xMin() - bounds.xMin();
        EXPECT_GE(margin, 3.0f);
        // The limit grows with height: 8 at 360, 12 at 720, 28 at 2160.
        EXPECT_LE(margin, 4.0f + height / 90.0f);
        EXPECT_FLOAT_EQ(bounds.xMax() - button.xMax(), margin);
        EXPECT_FLOAT_EQ(bounds.yMax() - button.yMax(), margin);
        EXPECT_FLOAT_EQ(button.yMin() - bounds.yMin(), margin);
    }
    // A control without area gets no bars.
    EXPECT_TRUE(LayoutFocusRing(Rect(), 720).empty());
}

}  // namespace
}  // namespace kestrel::frontend
