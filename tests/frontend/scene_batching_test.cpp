// Draws of one mesh merged into instanced draws: each object keeps its own colour and place,
// and see-through ones still blend far to near.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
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
#include "frontend/frontend.h"
#include "frontend/image.h"
#include "window_fixture.h"

namespace kestrel::frontend {
namespace {

// A white view looking along +z from z = -10, into which each test puts unlit boxes of one shared
// mesh. Without lights or fog, a pixel shows exactly the material's colour or a blend of them, so
// it can be worked out by hand.
class SceneBatchingWindowTest : public OnVirtualDisplay<320, 180> {
protected:
    void SetUp() override {
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        Platform::Set(std::make_unique<FakePlatform>());
        // The level is global and may be left over from another test; high draws at the window's
        // full size, so no scaling blurs the pixels read back.
        QualitySettings::SetQualityLevel(2);
        ASSERT_TRUE(frontend_.Open(WindowOptions()));
        world_.MakeCurrent();
        RenderSettings::Reset();
        RenderSettings::fog = false;
        GameObject* cam = world_.CreateGameObject("Main Camera");
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::white();
        // At() relies on this angle: its 30 degrees are half of it.
        camera->fieldOfView = 60.0f;
        MeshLibrary::GetOrCreate("batching_box", [] { return MeshBuilder::Box(); });
    }
    void TearDown() override {
        frontend_.Close();
        world_.Clear();
        Platform::Set(nullptr);
    }

    // An unlit material of one colour. Its alpha alone decides whether the box is solid or
    // see-through, as nothing else differs between the two kinds here.
    Material* Flat(const std::string& name, Color c) {
        Material* m =
            MaterialLibrary::GetOrCreate(name, [&] { return Material(name, ShaderKind::Unlit); });
        m->color = c;
        return m;
    }
    void Box(Vector3 at, float size, Material* m) {
        GameObject* go = world_.CreateGameObject("Box");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(Vector3::one() * size);
        go->AddComponent<MeshFilter>("batching_box");
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
    /// The pixel where a point `depth` in front of the camera at (x, y) in the world shows.
    std::array<int, 3> At(const RgbaImage& frame, float x, float y, float depth) const {
        const float tanY = std::tan(30.0f * 3.14159265f / 180.0f);
        const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        const int px = static_cast<int>((0.5f + 0.5f * x / (depth * tanY * aspect)) * frame.width);
        const int py = static_cast<int>((0.5f - 0.5f * y / (depth * tanY)) * frame.height);
        const std::size_t i =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width) +
             static_cast<std::size_t>(px)) *
            4;
        return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    }
    // Allows 3 steps per channel, for rounding in blending and in the conversion to bytes.
    static bool Near(std::array<int, 3> a, std::array<int, 3> b) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > 3)
                return false;
        }
        return true;
    }

    World world_;
    Frontend frontend_;
};

// Five solid boxes in three materials and two see-through ones must come out as two draws. Colour
// therefore has to travel with each instance, and the pixels afterwards show that none was mixed
// up or moved.
TEST_F(SceneBatchingWindowTest, BoxesOfOneMeshAreOneDrawEachInItsOwnColour) {
    Material* red = Flat("batching_red", Color(1, 0, 0, 1));
    Material* green = Flat("batching_green", Color(0, 1, 0, 1));
    Material* blue = Flat("batching_blue", Color(0, 0, 1, 1));
    Material* row[] = {red, green, red, blue, green};
    // Centres at x = -4, -2, 0, 2 and 4 with size 1 leave gaps between the boxes, so each centre
    // shows one box only.
    for (int i = 0; i < 5; ++i)
        Box({-4.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f}, 1.0f, row[i]);
    // See-through, both the same surface: the far, larger blue one first, the red one over it.
    Box({0.0f, 2.5f, 2.0f}, 3.0f, Flat("batching_glass_blue", Color(0, 0, 1, 0.5f)));
    Box({0.0f, 2.5f, 0.0f}, 1.0f, Flat("batching_glass_red", Color(1, 0, 0, 0.5f)));

    frontend_.Render(world_, 0.0);
    // One draw for the solid boxes and one for the see-through pair, which need blending and so
    // can't share it.
    EXPECT_EQ(frontend_.stats().drawCalls, 2);
    const RgbaImage frame = frontend_.CaptureFrame();
    ASSERT_FALSE(frame.empty());
    const std::array<int, 3> colours[] = {
        {255, 0, 0}, {0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (int i = 0; i < 5; ++i) {
        // Depth 9.5 is the front face: the centre is 10 from the camera, less half the size.
        const auto seen = At(frame, -4.0f + 2.0f * static_cast<float>(i), 0.0f, 9.5f);
        EXPECT_TRUE(Near(seen, colours[i]))
            << "box " << i << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
    // Blue over white, then red over that: (0.75, 0.25, 0.5).
    const auto glass = At(frame, 0.0f, 2.5f, 9.5f);
    EXPECT_TRUE(Near(glass, {191, 64, 128})) << glass[0] << " " << glass[1] << " " << glass[2];
    // Only the far one above the near one's top.
    const auto far = At(frame, 0.0f, 3.7f, 10.5f);
    EXPECT_TRUE(Near(far, {128, 128, 255})) << far[0] << " " << far[1] << " " << far[2];
}

}  // namespace
}  // namespace kestrel::frontend
