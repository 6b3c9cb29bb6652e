// RectTransform layout and canvas scaling at the reference size and at other screen sizes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/fake_platform.h"
#include "engine/support/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kestrel::testing {
namespace {

// Adds a fake screen and one root canvas to the engine fixture. Tests change the screen size
// through `platform` and then read rectangles back, with y counted upwards from the bottom edge.
class LayoutTest : public EngineFixture {
protected:
    LayoutTest() {
        auto p = std::make_unique<FakePlatform>();
        // The raw pointer is taken before the move hands ownership to Platform. It is valid until
        // another platform is set.
        platform = p.get();
        Platform::Set(std::move(p));
        GameObject* root = Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    // Runs before the base destructor, so the platform is already gone when the world is cleared.
    ~LayoutTest() override { Platform::Set(nullptr); }

    // Builds an element from raw layout values. Where the two anchors are equal, `size` is the
    // element's size; where they differ on an axis, it is added to the span between them.
    RectTransform* Element(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 pos, Vector2 size) {
        GameObject* go = Create("E", parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }

    FakePlatform* platform = nullptr;
    Canvas* canvas = nullptr;
};

// Compares within a thousandth of a unit, as scaled positions do not come out exact in float
// arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    // The scale is the square root of the product of both ratios to 1280x720. For 2560x720 that is
    // sqrt(2 * 1) = 1.41421356, and for 640x1440 sqrt(0.5 * 2) = 1. A width of 0 has no usable
    // ratio and gives 1.
    struct Case {
        int w, h;
        float scale;
    };
    // 1279x720: sqrt(1279/1280 * 1) — just under 1, never exactly 1.
    const Case cases[] = {{1280, 720, 1.0f},        {1920, 1080, 1.5f}, {1279, 720, 0.99960928f},
                          {2560, 720, 1.41421356f}, {640, 1440, 1.0f},  {0, 720, 1.0f}};
    for (const Case& c : cases) {
        platform->setScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST_F(LayoutTest, AnchoredElementsLandOnTheSameScreenSpotsAtEachResolution) {
    GameObject* root = canvas->gameObject();
    // Bottom-left corner button, top-right corner button, centred panel, full-width bar.
    RectTransform* corner = Element(root, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50});
    // The pivot is the element's own top-right corner, so its left edge lies 10 + 80 = 90 units
    // from the right side. At 1920x1080 that is 1920 - 90 * 1.5 = 1785.
    RectTransform* topRight = Element(root, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40});
    RectTransform* centre =
        Element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Anchored across the full width, so -40 makes the bar 40 units narrower than the canvas. With
    // the pivot in the middle, 20 go from each side: 1240 wide at 1280.
    RectTransform* bar = Element(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60});

    struct Case {
        int w, h;
        float k;  // scale factor
    };
    for (const Case& c :
         {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}, Case{1279, 720, 0.99960928f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform->setScreenSize(c.w, c.h);
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), k = c.k;
        ExpectRect(corner->ScreenRect(), 20 * k, 30 * k, 100 * k, 50 * k);
        ExpectRect(topRight->ScreenRect(), W - 90 * k, H - 50 * k, 80 * k, 40 * k);
        ExpectRect(centre->ScreenRect(), W / 2 - 200 * k, H / 2 - 100 * k, 400 * k, 200 * k);
        ExpectRect(bar->ScreenRect(), 20 * k, H - 60 * k, W - 40 * k, 60 * k);
    }
}

TEST_F(LayoutTest, ChildLaysOutInsideItsParentAndFollowsItsScale) {
    RectTransform* panel =
        Element(canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Anchor and pivot are both the bottom-right corner, so the child's right edge is at 840 - 10
    // = 830 and its left edge at 780.
    RectTransform* child =
        Element(panel->gameObject(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20});
    // Panel spans 440..840 x 260..460 at 1280x720.
    ExpectRect(child->CanvasRect(), 840 - 10 - 50, 260 + 10, 50, 20);

    // Scaling the panel about its pivot (the screen centre) halves the child's offsets too.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    // Half of 400 x 200 about the centre (640, 360) spans 540..740 by 310..410. The child's offset
    // of 10 becomes 5 and its width 25, so it starts at 740 - 5 - 25 = 710.
    ExpectRect(panel->CanvasRect(), 540, 310, 200, 100);
    ExpectRect(child->CanvasRect(), 740 - 5 - 25, 310 + 5, 25, 10);

    // Scale 0 collapses the subtree (a pop-up before its appear animation).
    panel->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    // Even the centre of the collapsed rectangle must not count as a hit, so an unopened pop-up
    // takes no taps.
    EXPECT_FALSE(child->ContainsScreenPoint(child->CanvasRect().center()));
}

TEST_F(LayoutTest, OffsetsEditTheEdgesAndKeepTheOthers) {
    RectTransform* rt = Element(canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With stretched anchors the offsets are the distances from the canvas edges. The minimum
    // moves left and bottom to 10 and 20, then the maximum moves right and top to 1250 and 680,
    // which leaves 1240 x 660. The second call must not shift the edges set by the first.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->CanvasRect(), 10, 20, 1280 - 40, 720 - 60);
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
}

}  // namespace
}  // namespace kestrel::testing
