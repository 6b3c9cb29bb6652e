// The quality level's scene buffer: its size and samples from the window and the level, and the
// front-end drawing the 3D view into it (scaled up) while the UI stays at the window's size.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "frontend/frontend.h"
#include "frontend/image.h"
#include "frontend/render_quality.h"
#include "window_fixture.h"

namespace kestrel::frontend {
namespace {

// One row of the size table. The level may lie outside the known range, maxSamples is the most the
// driver offers, and expected holds width, height and samples in that order.
struct BufferCase {
    const char* what;
    int windowWidth, windowHeight, level, maxSamples;
    SceneBufferSize expected;
};

// Matching has to go by the renderer's own name: the Radeon string also mentions LLVM, as llvmpipe
// does, and yet is hardware.
TEST(SceneBufferTest, SoftwareRenderersAreKnownByTheirName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Apple Software Renderer", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

// The rows pin down a scale of 0.6 at low, 0.85 at medium and 1 at high, rounded to the nearest
// pixel: 1001 x 333 at low is 600.6 x 199.8, so 601 x 200. A side never drops below 1, even for an
// empty or negative window. Only high multisamples, with 4 samples or the driver's limit if that
// is lower, and a limit of 1 counts as none.
TEST(SceneBufferTest, SizeAndSamplesFromWindowLevelAndDriver) {
    const BufferCase cases[] = {
        {"low", 1280, 720, 0, 8, {768, 432, 0}},
        {"medium", 1280, 720, 1, 8, {1088, 612, 0}},
        {"high", 1280, 720, 2, 8, {1280, 720, 4}},
        {"levels above high draw as high", 1280, 720, 5, 8, {1280, 720, 4}},
        {"high without multisampling", 1280, 720, 2, 0, {1280, 720, 0}},
        {"high with one sample at most", 1280, 720, 2, 1, {1280, 720, 0}},
        {"high with two samples at most", 1280, 720, 2, 2, {1280, 720, 2}},
        {"below the lowest level clamps", 1280, 720, -3, 8, {768, 432, 0}},
        {"above the highest level clamps", 1280, 720, 99, 8, {1280, 720, 4}},
        {"odd window at low rounds", 1001, 333, 0, 8, {601, 200, 0}},
        {"odd window at medium rounds", 999, 541, 1, 8, {849, 460, 0}},
        {"1x1 at low", 1, 1, 0, 8, {1, 1, 0}},
        {"2x1 at low", 2, 1, 0, 8, {1, 1, 0}},
        {"3x2 at medium", 3, 2, 1, 8, {3, 2, 0}},
        {"empty window", 0, 0, 0, 8, {1, 1, 0}},
        {"negative size", -5, 10, 1, 8, {1, 9, 0}},
    };
    for (const BufferCase& c : cases) {
        const SceneBufferSize got =
            SceneBufferFor(c.windowWidth, c.windowHeight, c.level, c.maxSamples);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
        EXPECT_EQ(got.samples, c.expected.samples) << c.what;
    }
}

// Tiny windows are where rounding could push a side to 0 or past the window. The heights step by 7
// to keep the sweep short while still covering 0 and odd and even sizes.
TEST(SceneBufferTest, EveryLevelFitsEverySmallWindowAndNoLowerLevelDrawsMore) {
    for (int w = 0; w <= 40; ++w) {
        for (int h = 0; h <= 40; h += 7) {
            // Starts again from zero for each window size, so level 0 is compared with nothing and
            // each later level with the one below it.
            SceneBufferSize previous{0, 0, 0};
            for (int level = 0; level < kQualityLevelCount; ++level) {
                const SceneBufferSize b = SceneBufferFor(w, h, level, 16);
                const std::string where =
                    std::to_string(w) + "x" + std::to_string(h) + " level " + std::to_string(level);
                EXPECT_GE(b.width, 1) << where;
                EXPECT_GE(b.height, 1) << where;
                // An empty window still gets a 1 x 1 buffer, so the upper bound is at least 1 as
                // well.
                EXPECT_LE(b.width, std::max(w, 1)) << where;
                EXPECT_LE(b.height, std::max(h, 1)) << where;
                EXPECT_GE(b.width, previous.width) << where;
                EXPECT_GE(b.height, previous.height) << where;
                previous = b;
            }
        }
    }
}

// A real window on a private Xvfb display: the level is changed between frames of one open
// front-end, as the settings panel would.
class SceneQualityWindowTest : public OnVirtualDisplay<640, 360> {
protected:
    static constexpr int kWidth = kDisplayWidth;
    static constexpr int kHeight = kDisplayHeight;

    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which
    // therefore has to cope with a front-end that never opened. The quality level is global and
    // not set here; each test picks its own before it renders.
    void SetUp() override {
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        Platform::Set(std::make_unique<FakePlatform>());
        ASSERT_TRUE(frontend_.Open(WindowOptions()));
        world_.MakeCurrent();
        BuildWorld();
    }
    // The front-end closes before the world and the platform it worked with are taken away.
    void TearDown() override {
        frontend_.Close();
        world_.Clear();
        UiInput::Reset();
        Platform::Set(nullptr);
    }

    /// A blue clear colour, a white box in the middle of the view and a white UI panel from
    /// x = 50 to 100 and y = 50 to 80 (the canvas halves its 1280×720 layout in this window).
    void BuildWorld() {
        GameObject* cam = world_.CreateGameObject("Main Camera");
        // Ten units back on the z axis with the default rotation, so the box at the origin falls
        // on the centre pixel.
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.2f, 0.4f, 0.8f, 1.0f);

        MeshLibrary::GetOrCreate("quality_box", [] { return MeshBuilder::Box({2, 2, 2}); });
        Material* white = MaterialLibrary::GetOrCreate(
            "quality_white", [] { return Material("quality_white", ShaderKind::Unlit); });
        // Set outside the creating function, so the colour also holds when the library already has
        // a material of this name.
        white->color = Color::white();
        GameObject* box = world_.CreateGameObject("Box");
        box->AddComponent<MeshFilter>("quality_box");
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(white);

        GameObject* canvas = world_.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* panel = world_.CreateGameObject("Panel", canvas->transform());
        auto* rt = panel->AddComponent<RectTransform>();
        // The pivot is left alone, unlike in a centred button, so (100, 100) is the panel's
        // lower-left corner. In layout units it spans x 100 to 200 and y 100 to 160, which halves
        // to the pixels given above.
        rt->SetAnchorPoint({0, 0}, {100, 60}, {100, 100});
        panel->AddComponent<Image>()->color = Color::white();
    }

    // Takes y from the bottom, as the UI does, while the frame's rows start at the top: At(frame,
    // 0, 0) reads row 359 of 360, which begins at byte 359 * 640 * 4 = 919040. Alpha is left out.
    // The point must lie inside the frame, as nothing checks it.
    static std::array<int, 3> At(const RgbaImage& frame, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(frame.height - 1 - y) *
                                   static_cast<std::size_t>(frame.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    }

    World world_;
    Frontend frontend_;
};

// Renders the same world at each level in one open window and checks both the reported buffer size
// and the pixels of the final frame. The frame keeps the window's size throughout; only the buffer
// behind the 3D view changes.
TEST_F(SceneQualityWindowTest, LowDrawsTheSceneSmallerAndScaledUpWhileTheUiStaysSharp) {
    struct LevelCase {
        int level;
        int sceneWidth, sceneHeight;
    };
    // 640 x 360 times 0.6 is 384 x 216, and times 0.85 is 544 x 306. Low comes again after high,
    // so the buffer has to shrink as well as grow.
    const LevelCase cases[] = {{0, 384, 216}, {1, 544, 306}, {2, 640, 360}, {0, 384, 216}};
    // The camera's clear colour in bytes: 0.2, 0.4 and 0.8 times 255. Scaling up a flat colour
    // leaves it as it was, so the comparison can be exact.
    const std::array<int, 3> sky{51, 102, 204};
    const std::array<int, 3> white{255, 255, 255};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        QualitySettings::SetQualityLevel(c.level);
        frontend_.Render(world_, 0.0);
        const FrontendStats& stats = frontend_.stats();
        EXPECT_EQ(stats.sceneWidth, c.sceneWidth);
        EXPECT_EQ(stats.sceneHeight, c.sceneHeight);
        // At high the count depends on the driver, which may offer no multisampling; below high it
        // must be 0 everywhere.
        if (c.level < 2)
            EXPECT_EQ(stats.sceneSamples, 0);
        else
            EXPECT_TRUE(stats.sceneSamples == 0 || stats.sceneSamples == 4) << stats.sceneSamples;

        const RgbaImage frame = frontend_.CaptureFrame();
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        // The scene fills the whole window, in its place.
        EXPECT_EQ(At(frame, kWidth / 2, kHeight / 2), white);
        // The corners catch a scene that was copied at its own small size and not stretched: at
        // low it would cover only 384 x 216 of the window.
        EXPECT_EQ(At(frame, kWidth - 1, kHeight - 1), sky);
        EXPECT_EQ(At(frame, 0, 0), sky);
        EXPECT_EQ(At(frame, kWidth - 1, 0), sky);
        // Across the panel's edge every pixel is the sky or the panel, nothing in between.
        for (int x = 40; x < 60; ++x) {
            // Row 65 is the middle of the panel's height, and its left edge is at x = 50. Had the
            // UI been drawn into the small buffer too, scaling would leave mixed colours around
            // that edge.
            EXPECT_EQ(At(frame, x, 65), x < 50 ? sky : white) << "x " << x;
        }
    }
}

// Rebuilding the buffer every frame would look right on screen but waste time, so this counts
// builds instead of looking at pixels.
TEST_F(SceneQualityWindowTest, TheSceneBufferIsMadeAgainOnlyWhenTheLevelChanges) {
    QualitySettings::SetQualityLevel(0);
    frontend_.Render(world_, 0.0);
    // The count is only compared with itself later, so builds made while opening or in the first
    // frame don't matter.
    const int afterFirst = frontend_.stats().sceneBufferBuilds;
    frontend_.Render(world_, 0.0);
    frontend_.Render(world_, 0.0);
    EXPECT_EQ(frontend_.stats().sceneBufferBuilds, afterFirst);
    QualitySettings::SetQualityLevel(1);
    frontend_.Render(world_, 0.0);
    frontend_.Render(world_, 0.0);
    // Two frames at the new level, but a single build: the second one reuses what the first one
    // made.
    EXPECT_EQ(frontend_.stats().sceneBufferBuilds, afterFirst + 1);
}

}  // namespace
}  // namespace kestrel::frontend

namespace kestrel::frontend {
namespace {

// The quality levels' shadows: a box over lit ground in a low sun throws a shadow on the ground
// at medium and high, none at low; a point in the open stays as bright at every level.
class SceneShadowWindowTest : public OnVirtualDisplay<640, 360> {
protected:
    // Builds a box floating over a plane, under one sun. The render settings are global, so they
    // return to their defaults both here and in TearDown.
    void SetUp() override {
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        Platform::Set(std::make_unique<FakePlatform>());
        ASSERT_TRUE(frontend_.Open(WindowOptions()));
        world_.MakeCurrent();
        RenderSettings::Reset();
        GameObject* cam = world_.CreateGameObject("Main Camera");
        // On the shadow's side, looking back at the box.
        cam->transform()->SetPosition({0.0f, 14.0f, 14.0f});
        // From this side the box never hides its shadow: the sight line to the shaded point runs
        // from z = 14 to z = 1.8, while the box ends at z = 1.
        cam->transform()->LookAt(Vector3{0.0f, 0.0f, 1.0f});
        camera_ = cam->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = world_.CreateGameObject("Sun");
        sun->transform()->SetEulerAngles({60.0f, 0.0f, 0.0f});  // shadows fall towards +z
        sun->AddComponent<Light>();
        Material* white = MaterialLibrary::GetOrCreate(
            "shadow_white", [] { return Material("shadow_white", ShaderKind::Lit); });
        white->color = Color(0.5f, 0.5f, 0.5f, 1.0f);  // lit, but short of white
        MeshLibrary::GetOrCreate("shadow_ground", [] { return MeshBuilder::Plane(40, 40, 4); });
        MeshLibrary::GetOrCreate("shadow_box", [] { return MeshBuilder::Box({2, 2, 2}); });
        GameObject* ground = world_.CreateGameObject("Ground");
        ground->AddComponent<MeshFilter>("shadow_ground");
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
        GameObject* box = world_.CreateGameObject("Box");
        // With its centre at 3, the box's underside is at y = 2, clear of the ground, so the
        // shadow is thrown well to one side of it.
        box->transform()->SetPosition({0.0f, 3.0f, 0.0f});
        box->AddComponent<MeshFilter>("shadow_box");
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    }
    void TearDown() override {
        frontend_.Close();
        world_.Clear();
        Platform::Set(nullptr);
        RenderSettings::Reset();
    }

    /// Brightness (r + g + b) of the frame where the world point shows.
    int BrightnessAt(const RgbaImage& frame, Vector3 world) {
        const Vector3 v = camera_->WorldToViewportPoint(world);
        const int x = static_cast<int>(v.x * static_cast<float>(frame.width));
        const int y = static_cast<int>((1.0f - v.y) * static_cast<float>(frame.height));
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2];
    }

    World world_;
    Frontend frontend_;
    Camera* camera_ = nullptr;
};

// Compares two ground points of the same frame, one under the box's shadow and one in the open, so
// the test needs no absolute brightness.
TEST_F(SceneShadowWindowTest, MediumAndHighDrawTheSunsShadowLowDoesNot) {
    // The box's shadow lands about 1.7 m beyond it (its centre 3 m up, the sun 60° high).
    const Vector3 shaded{0.0f, 0.0f, 1.8f};
    // The shadow is as wide as the box, x from -1 to 1, so x = 6 is well outside it. Along z it
    // reaches from about 0.2 to 3.3, with the shaded point well inside.
    const Vector3 open{6.0f, 0.0f, 1.8f};
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        QualitySettings::SetQualityLevel(level);
        frontend_.Render(world_, 0.0);
        const RgbaImage frame = frontend_.CaptureFrame();
        ASSERT_FALSE(frame.empty());
        const int inShadow = BrightnessAt(frame, shaded);
        const int inOpen = BrightnessAt(frame, open);
        if (level == 0) {
            EXPECT_EQ(frontend_.stats().shadowCasters, 0);
            // Both points lie on the same flat, evenly lit plane, so without shadows they may
            // differ only by rounding: 6 in the sum is 2 per channel.
            EXPECT_NEAR(inShadow, inOpen, 6);
        } else {
            // The ground and the box are the two renderers in the scene, and both have to count as
            // casters.
            EXPECT_GE(frontend_.stats().shadowCasters, 2);
            // The shadow need not be black, since other light may still reach the ground; it must
            // be more than a quarter darker. With 400 in the open, the shaded point has to stay
            // below 300.
            EXPECT_LT(inShadow, inOpen * 3 / 4) << "open " << inOpen;
        }
        EXPECT_GT(frontend_.stats().gpuBytes, 0u);
    }
}

}  // namespace
}  // namespace kestrel::frontend
