// Golden-image tests: a small scene with 3D objects, UI widgets and a line of text in each of
// the seven interface languages, drawn through the real window and GL path on a private Xvfb
// display (Mesa llvmpipe) and compared with the committed images in goldens/.
//
// Regenerate the goldens with scripts/goldens.sh (it runs these tests with
// KESTREL_UPDATE_GOLDENS=1). A failing comparison writes the frame and a difference image next
// to the test's temporary files and names them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "frontend/ad_overlay.h"
#include "frontend/frontend.h"
#include "frontend/image.h"
#include "window_fixture.h"

namespace kestrel::frontend {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Per-pixel: a channel may differ this much before the pixel counts as different; at most
// kMaxDifferentShare of the pixels may, and the mean difference stays under kMaxMean.
constexpr int kPixelThreshold = 40;
constexpr double kMaxDifferentShare = 0.004;
constexpr double kMaxMean = 1.0;

std::filesystem::path GoldenDir() {
    return std::filesystem::path(KESTREL_SOURCE_DIR) / "tests/frontend/goldens";
}

std::filesystem::path TempDir() {
    const char* env = std::getenv("KESTREL_TEST_TMP");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    return dir;
}

Material* SharedMaterial(const std::string& name, Color color, const std::string& texture = "",
                         Vector2 scale = Vector2::one(), Vector2 offset = Vector2::zero(),
                         ShaderKind shader = ShaderKind::Lit) {
    // Set up in place: replacing a library material would leave renderers pointing at the old.
    Material* m = MaterialLibrary::GetOrCreate(name, [&] { return Material(name, shader); });
    m->shader = shader;
    m->color = color;
    m->mainTexture = texture;
    m->mainTextureScale = scale;
    m->mainTextureOffset = offset;
    return m;
}

GameObject* MeshObject(World& world, const std::string& name, const std::string& mesh,
                       const std::function<Mesh()>& make, Vector3 position, Material* material,
                       Transform* parent = nullptr) {
    MeshLibrary::GetOrCreate(mesh, make);
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

/// An element of `size` whose centre sits at `position` from the anchor point.
RectTransform* UiElement(World& world, const std::string& name, Transform* parent, Vector2 anchor,
                         Vector2 size, Vector2 position) {
    GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorPoint(anchor, size, position);
    rt->pivot = {0.5f, 0.5f};
    return rt;
}

Image* AddImage(RectTransform* rt, Color color, Sprite sprite = {}) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* AddText(RectTransform* rt, const std::string& text, int size, Color color,
              TextAnchor alignment = TextAnchor::MiddleLeft) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    return t;
}

/// The 3D part: ground, water, a yellow machine, a few shapes, a see-through box.
void BuildWorld(World& world) {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.72f, 0.80f, 0.88f, 1.0f);
    RenderSettings::fogStartDistance = 20.0f;
    RenderSettings::fogEndDistance = 0.0f;  // ends at the far plane

    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0.0f, 5.0f, -12.0f});
    cam->transform()->LookAt(Vector3{0.0f, 1.0f, 2.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->farClipPlane = 70.0f;
    camera->clearFlags = CameraClearFlags::Skybox;

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>()->intensity = 1.0f;

    Material* grass =
        SharedMaterial("golden_grass", Color(0.75f, 0.9f, 0.6f, 1.0f), "grass", {10.0f, 10.0f});
    MeshObject(
        world, "Ground", "golden_ground", [] { return MeshBuilder::Plane(80, 80, 4); }, {0, 0, 20},
        grass);
    // Hills behind the scene: a heightfield large enough to be drawn in culled pieces.
    MeshBuilder::Heightfield hills;
    hills.resolution = 65;
    hills.size = {60.0f, 9.0f, 24.0f};
    for (int z = 0; z < 65; ++z) {
        for (int x = 0; x < 65; ++x) {
            hills.heights.push_back(0.5f + 0.5f * std::sin(x * 0.25f) * std::sin(z * 0.2f + 0.4f));
        }
    }
    MeshObject(
        world, "Hills", "golden_hills", [&] { return MeshBuilder::Terrain(hills, 8.0f); },
        {-30.0f, -1.0f, 26.0f},
        SharedMaterial("golden_hills", Color(0.7f, 0.85f, 0.55f, 1.0f), "grass"));
    Material* water = SharedMaterial("golden_water", Color(0.55f, 0.75f, 1.0f, 1.0f), "water_waves",
                                     {1, 1}, {0.25f, 0.1f});
    MeshObject(
        world, "Water", "golden_water", [] { return MeshBuilder::WaterSurface(10, 6); },
        {-7, 0.05f, 4}, water);

    Material* yellow = SharedMaterial("golden_yellow", Color(0.98f, 0.75f, 0.1f, 1.0f));
    Material* dark = SharedMaterial("golden_dark", Color(0.2f, 0.2f, 0.22f, 1.0f));
    GameObject* body = MeshObject(
        world, "Body", "golden_body",
        [] {
            return MeshBuilder::Box({2.4f, 1.2f, 3.2f});
        },
        {1.5f, 1.1f, 2.0f}, yellow);
    body->transform()->SetEulerAngles({0.0f, 25.0f, 0.0f});
    for (float x : {-1.3f, 1.3f}) {
        MeshObject(
            world, "Track", "golden_track",
            [] {
                return MeshBuilder::Box({0.6f, 0.7f, 3.6f});
            },
            {x, -0.6f, 0.0f}, dark, body->transform());
    }
    GameObject* arm = MeshObject(
        world, "Arm", "golden_arm",
        [] {
            return MeshBuilder::Box({0.35f, 0.35f, 3.0f});
        },
        {0.4f, 1.0f, 2.2f}, yellow, body->transform());
    arm->transform()->SetLocalEulerAngles({-30.0f, 0.0f, 0.0f});

    MeshObject(
        world, "Drum", "golden_cylinder", [] { return MeshBuilder::Cylinder(0.7f, 1.6f); },
        {-3.0f, 0.8f, 1.0f}, SharedMaterial("golden_red", Color(0.85f, 0.2f, 0.15f, 1)));
    MeshObject(
        world, "Ball", "golden_sphere", [] { return MeshBuilder::Sphere(0.8f); },
        {-1.2f, 0.8f, -2.5f}, SharedMaterial("golden_blue", Color(0.2f, 0.45f, 0.9f, 1)));
    MeshObject(
        world, "Cone", "golden_cone", [] { return MeshBuilder::Cone(0.6f, 1.5f); },
        {4.5f, 0.0f, -1.0f}, SharedMaterial("golden_orange", Color(1.0f, 0.5f, 0.1f, 1)));
    GameObject* arrow = MeshObject(
        world, "Arrow", "golden_arrow", [] { return MeshBuilder::Arrow(2.0f); },
        {-5.0f, 0.3f, -3.0f},
        SharedMaterial("golden_arrow", Color(0.3f, 1.0f, 0.4f, 1), "arrow_stripes", {1, 1}, {0, 0},
                       ShaderKind::Unlit));
    arrow->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    MeshObject(
        world, "Glass", "golden_glass",
        [] {
            return MeshBuilder::Box({1.5f, 1.5f, 1.5f});
        },
        {3.5f, 0.75f, 6.0f},
        SharedMaterial("golden_glass", Color(0.6f, 0.9f, 1.0f, 0.45f), "", {1, 1}, {0, 0},
                       ShaderKind::Transparent));
    // Far away: fades into the fog.
    MeshObject(
        world, "FarBox", "golden_far",
        [] {
            return MeshBuilder::Box({6, 6, 6});
        },
        {8.0f, 3.0f, 50.0f}, dark);
}

/// The UI: a language panel, a button, a slider, a scrollbar, a focused input field, a radial
/// timer and a small second camera view.
void BuildUi(World& world) {
    GameObject* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    RectTransform* panel = UiElement(world, "Panel", root, {0, 1}, {470, 430}, {250, -240});
    AddImage(panel, Color(0.05f, 0.08f, 0.12f, 0.72f), Sprite::RoundedRect("panel", 18));
    const char* lines[] = {
        "English: Start the mission",       "中文：开始任务，直到完成",
        "Deutsch: Mission starten – Größe", "Español: ¡Comenzar la misión!",
        "Français : Démarrer la mission",   "हिन्दी: मिशन शुरू करें",
        "日本語：ミッションを開始する",
    };
    for (int i = 0; i < 7; ++i) {
        RectTransform* rt = UiElement(world, "Line" + std::to_string(i), panel->transform(), {0, 1},
                                      {440, 50}, {235, -40.0f - 52.0f * i});
        AddText(rt, lines[i], 26, Color::white());
    }

    RectTransform* buttonRect = UiElement(world, "PlayButton", root, {1, 0}, {260, 84}, {-170, 70});
    Image* buttonImage =
        AddImage(buttonRect, Color(0.15f, 0.65f, 0.25f, 1.0f), Sprite::RoundedRect("btn", 20));
    auto* button = buttonRect->gameObject()->AddComponent<Button>();
    button->targetGraphic = buttonImage;
    RectTransform* label =
        UiElement(world, "Label", buttonRect->transform(), {0.5f, 0.5f}, {260, 84}, {0, 0});
    Text* labelText = AddText(label, "<b>PLAY</b> <color=#FFE040>x2</color>", 34, Color::white(),
                              TextAnchor::MiddleCenter);
    labelText->fontStyle = FontStyle::Bold;

    RectTransform* disabledRect =
        UiElement(world, "Disabled", root, {1, 0}, {260, 84}, {-170, 170});
    Image* disabledImage =
        AddImage(disabledRect, Color(0.15f, 0.45f, 0.85f, 1.0f), Sprite::RoundedRect("btn", 20));
    auto* disabled = disabledRect->gameObject()->AddComponent<Button>();
    disabled->targetGraphic = disabledImage;
    disabled->SetInteractable(false);
    AddText(UiElement(world, "Label", disabledRect->transform(), {0.5f, 0.5f}, {260, 84}, {0, 0}),
            "Garage", 30, Color::white(), TextAnchor::MiddleCenter);

    // Slider: background, fill, handle.
    RectTransform* sliderRect = UiElement(world, "Slider", root, {0.5f, 0}, {360, 24}, {60, 60});
    AddImage(sliderRect, Color(0.1f, 0.1f, 0.1f, 0.8f), Sprite::RoundedRect("bar", 12));
    RectTransform* fill = UiElement(world, "Fill", sliderRect->transform(), {0, 0}, {0, 0}, {0, 0});
    fill->StretchToParent();
    AddImage(fill, Color(1.0f, 0.7f, 0.1f, 1.0f), Sprite::RoundedRect("fill", 12));
    RectTransform* handle =
        UiElement(world, "Handle", sliderRect->transform(), {0, 0.5f}, {40, 16}, {0, 0});
    AddImage(handle, Color::white(), Sprite::Circle("knob"));
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetValue(0.65f);

    // Scrollbar used as a gauge.
    RectTransform* barRect = UiElement(world, "Gauge", root, {0.5f, 0}, {360, 20}, {60, 110});
    AddImage(barRect, Color(0.1f, 0.1f, 0.1f, 0.8f));
    RectTransform* barHandle =
        UiElement(world, "Handle", barRect->transform(), {0, 0}, {0, 0}, {0, 0});
    AddImage(barHandle, Color(0.3f, 0.85f, 1.0f, 1.0f));
    auto* scrollbar = barRect->gameObject()->AddComponent<Scrollbar>();
    scrollbar->handleRect = barHandle;
    scrollbar->SetSize(0.4f);
    scrollbar->SetValue(1.0f);

    // A focused input field: the caret shows after the text.
    RectTransform* fieldRect =
        UiElement(world, "NameField", root, {0.5f, 1}, {300, 56}, {150, -50});
    AddImage(fieldRect, Color(1, 1, 1, 0.92f), Sprite::RoundedRect("field", 8));
    RectTransform* fieldTextRect =
        UiElement(world, "Text", fieldRect->transform(), {0.5f, 0.5f}, {276, 56}, {0, 0});
    Text* fieldText = AddText(fieldTextRect, "", 28, Color(0.1f, 0.1f, 0.1f, 1));
    auto* field = fieldRect->gameObject()->AddComponent<InputField>();
    field->textComponent = fieldText;
    field->SetText("KESTREL-07");
    field->ActivateInputField();

    // A radial timer: a dim ring with two thirds filled clockwise from the top.
    RectTransform* timerBack = UiElement(world, "TimerBack", root, {1, 1}, {110, 110}, {-80, -80});
    AddImage(timerBack, Color(0, 0, 0, 0.5f), Sprite::Circle("ring"));
    RectTransform* timerRect = UiElement(world, "Timer", root, {1, 1}, {96, 96}, {-80, -80});
    Image* timer = AddImage(timerRect, Color(0.95f, 0.3f, 0.2f, 1.0f), Sprite::Circle("ring"));
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->fillOrigin = FillOrigin::Origin2;
    timer->SetFillAmount(0.66f);
    AddText(UiElement(world, "Time", timerRect->transform(), {0.5f, 0.5f}, {96, 96}, {0, 0}),
            "0:42", 26, Color::white(), TextAnchor::MiddleCenter);

    // A horizontal fill bar and a textured image.
    RectTransform* fuel = UiElement(world, "Fuel", root, {1, 1}, {200, 22}, {-140, -160});
    AddImage(fuel, Color(0.1f, 0.1f, 0.1f, 0.7f));
    RectTransform* fuelFill = UiElement(world, "FuelFill", root, {1, 1}, {200, 22}, {-140, -160});
    Image* fuelImage = AddImage(fuelFill, Color(0.3f, 0.9f, 0.3f, 1.0f));
    fuelImage->type = ImageType::Filled;
    fuelImage->fillMethod = FillMethod::Horizontal;
    fuelImage->SetFillAmount(0.3f);
    RectTransform* tex = UiElement(world, "Checker", root, {1, 1}, {64, 64}, {-80, -230});
    AddImage(tex, Color::white(), Sprite::FromTexture("checker", "checker"));
    // Nine slices: the rounded corners keep their size on a wide banner; a tiled strip.
    Sprite banner = Sprite::FromTexture("banner", "round_rect");
    banner.border = Vector4(20, 20, 20, 20);
    RectTransform* bannerRect = UiElement(world, "Banner", root, {0.5f, 0}, {420, 60}, {60, 190});
    Image* bannerImage = AddImage(bannerRect, Color(0.9f, 0.35f, 0.6f, 0.9f), banner);
    bannerImage->type = ImageType::Sliced;
    AddText(UiElement(world, "Label", bannerRect->transform(), {0.5f, 0.5f}, {400, 60}, {0, 0}),
            "Level 7 — 3 stars", 28, Color::white(), TextAnchor::MiddleCenter);
    RectTransform* strip = UiElement(world, "Strip", root, {1, 1}, {192, 24}, {-170, -280});
    Image* stripImage = AddImage(strip, Color::white(), Sprite::FromTexture("tiles", "checker"));
    stripImage->type = ImageType::Tiled;
}

class GoldenTest : public OnVirtualDisplay<kWidth, kHeight> {
protected:
    void SetUp() override {
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        auto fake = std::make_unique<FakePlatform>();
        platform_ = fake.get();
        Platform::Set(std::move(fake));
        ASSERT_TRUE(frontend_.Open(WindowOptions()));
        ASSERT_EQ(frontend_.drawableWidth(), kWidth);
        ASSERT_EQ(frontend_.drawableHeight(), kHeight);
        UiInput::Reset();
    }

    void TearDown() override {
        SetAdScreenSource(nullptr);
        frontend_.Close();
        world_.Clear();
        UiInput::Reset();
        Platform::Set(nullptr);
        RenderSettings::Reset();
    }

    void ExpectMatchesGolden(const std::string& name) {
        frontend_.Render(world_, 0.25);
        const RgbaImage frame = frontend_.CaptureFrame();
        ASSERT_FALSE(frame.empty());
        const std::filesystem::path golden = GoldenDir() / (name + ".png");
        if (std::getenv("KESTREL_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(GoldenDir());
            ASSERT_TRUE(WritePng(golden.string(), frame));
            std::printf("wrote %s\n", golden.c_str());
            return;
        }
        const std::optional<RgbaImage> expected = ReadPng(golden.string());
        ASSERT_TRUE(expected.has_value()) << "no golden " << golden << "; run scripts/goldens.sh";
        const ImageDifference d = CompareImages(frame, *expected, kPixelThreshold);
        const double share = static_cast<double>(d.pixelsOverThreshold) /
                             (static_cast<double>(frame.width) * frame.height);
        const bool ok = d.sameSize && share <= kMaxDifferentShare && d.meanDifference <= kMaxMean;
        if (!ok) {
            const std::filesystem::path actual = TempDir() / (name + ".actual.png");
            const std::filesystem::path diff = TempDir() / (name + ".diff.png");
            WritePng(actual.string(), frame);
            if (d.sameSize)
                WritePng(diff.string(), d.diff);
            ADD_FAILURE() << name << " differs from its golden: " << d.pixelsOverThreshold
                          << " pixels over " << kPixelThreshold << " (" << share * 100.0
                          << "%), mean " << d.meanDifference << "; frame " << actual
                          << ", difference " << diff;
        }
    }

    /// The pixel at (x, y) from the bottom-left of the last frame, as 0–255 RGB.
    std::array<int, 3> PixelAt(float x, float y) {
        const RgbaImage frame = frontend_.CaptureFrame();
        const int px = static_cast<int>(x);
        const int row = frame.height - 1 - static_cast<int>(y);
        const std::size_t i =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width) +
             static_cast<std::size_t>(px)) *
            4;
        return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    }
    static std::array<int, 3> Rgb(const Color& c) {
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }

    FakePlatform* platform_ = nullptr;
    World world_;
    Frontend frontend_;
};

TEST_F(GoldenTest, MissionSceneWithUiAndSevenLanguages) {
    world_.MakeCurrent();
    BuildWorld(world_);
    BuildUi(world_);
    platform_->startActivityIndicator();
    ExpectMatchesGolden("mission_ui_languages");
}

// Rain falling around the main camera (an emitter on its child, as the follow camera's rain
// object has) and a dust emitter beside the road, after a second of frames: the streaks thin
// and soft at their sides, the puffs soft discs lit by the sky, none drawn in front of nearer
// objects.
TEST_F(GoldenTest, RainAroundTheCameraAndDustPuffs) {
    world_.MakeCurrent();
    BuildWorld(world_);
    GameObject* rain = world_.CreateGameObject("RainCam", Camera::main()->transform());
    ParticleEmitter::MakeRain(*rain->AddComponent<ParticleEmitter>());
    GameObject* dust = world_.CreateGameObject("Dust");
    dust->transform()->SetPosition({-3.0f, 0.3f, -2.0f});
    auto* puffs = dust->AddComponent<ParticleEmitter>();
    ParticleEmitter::MakeDust(*puffs);
    puffs->rate = 30.0f;
    for (int i = 0; i < 60; ++i) {
        world_.Frame(1.0f / 60.0f);
        frontend_.Render(world_, 0.25);
    }
    EXPECT_GT(frontend_.stats().particles, 300);
    ExpectMatchesGolden("rain_dust");
}

TEST_F(GoldenTest, CamerasByDepthWithViewportsAndClearColours) {
    world_.MakeCurrent();
    BuildWorld(world_);
    // A second camera on top, in the lower-right quarter, clearing to a solid colour.
    // It looks down at the ground's edge, so half of its view is its clear colour.
    GameObject* top = world_.CreateGameObject("TopCamera");
    top->transform()->SetPosition({-38.0f, 25.0f, 2.0f});
    top->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = top->AddComponent<Camera>();
    camera->depth = 1.0f;
    camera->rect = Rect(0.62f, 0.05f, 0.34f, 0.4f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.1f, 0.15f, 1.0f);
    camera->orthographic = true;
    camera->orthographicSize = 9.0f;
    // A disabled camera draws nothing.
    GameObject* off = world_.CreateGameObject("OffCamera");
    auto* offCamera = off->AddComponent<Camera>();
    offCamera->depth = 5.0f;
    offCamera->clearFlags = CameraClearFlags::SolidColor;
    offCamera->backgroundColor = Color::magenta();
    offCamera->SetEnabled(false);
    ExpectMatchesGolden("cameras_viewports");
}

TEST_F(GoldenTest, TextAlignmentWrappingBestFitAndTruncation) {
    world_.MakeCurrent();
    GameObject* cam = world_.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.16f, 0.18f, 0.22f, 1.0f);
    GameObject* canvasObject = world_.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    // The nine anchors, each in an outlined box.
    const TextAnchor anchors[] = {
        TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
        TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
        TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
    for (int i = 0; i < 9; ++i) {
        const Vector2 centre{-500.0f + 130.0f * (i % 3), 250.0f - 110.0f * (i / 3)};
        AddImage(UiElement(world_, "Box", root, {0.5f, 0.5f}, {124, 104}, centre),
                 Color(1, 1, 1, 0.12f));
        AddText(UiElement(world_, "Anchor", root, {0.5f, 0.5f}, {124, 104}, centre), "Ag", 24,
                Color(1.0f, 0.85f, 0.3f, 1.0f), anchors[i]);
    }

    // Wrapped paragraphs: English at spaces, Japanese between characters, Hindi at spaces.
    struct Paragraph {
        const char* text;
        Vector2 centre;
        TextAnchor anchor;
        float spacing;
    };
    const Paragraph paragraphs[] = {
        {"Drive the excavator to the sand pit, fill the bucket and bring three loads to the "
         "hole by the road.",
         {40, 230},
         TextAnchor::UpperLeft,
         1.0f},
        {"ショベルカーで砂場へ行き、バケットに砂を入れて、道のそばの穴まで三回運んでください。",
         {40, 60},
         TextAnchor::UpperCenter,
         1.0f},
        {"खुदाई मशीन को रेत के गड्ढे तक ले जाएँ और तीन बार रेत लाएँ।",
         {40, -110},
         TextAnchor::UpperRight,
         1.3f},
    };
    for (const Paragraph& p : paragraphs) {
        RectTransform* rt =
            UiElement(world_, "Paragraph", root, {0.5f, 0.5f}, {420, 150}, p.centre);
        AddImage(rt, Color(1, 1, 1, 0.08f));
        Text* t = AddText(rt, p.text, 26, Color::white(), p.anchor);
        t->lineSpacing = p.spacing;
    }

    // Best fit shrinks a long label into its box; a short one grows to the largest size.
    RectTransform* fitLong =
        UiElement(world_, "FitLong", root, {0.5f, 0.5f}, {300, 50}, {450, 250});
    AddImage(fitLong, Color(0.2f, 0.6f, 1.0f, 0.3f));
    Text* longText = AddText(fitLong, "Watch a video to revive your truck", 40, Color::white(),
                             TextAnchor::MiddleCenter);
    longText->horizontalOverflow = HorizontalWrapMode::Overflow;
    longText->resizeTextForBestFit = true;
    longText->resizeTextMinSize = 8;
    longText->resizeTextMaxSize = 40;
    RectTransform* fitShort =
        UiElement(world_, "FitShort", root, {0.5f, 0.5f}, {300, 70}, {450, 170});
    AddImage(fitShort, Color(0.2f, 0.6f, 1.0f, 0.3f));
    Text* shortText = AddText(fitShort, "OK", 12, Color::white(), TextAnchor::MiddleCenter);
    shortText->resizeTextForBestFit = true;
    shortText->resizeTextMinSize = 10;
    shortText->resizeTextMaxSize = 48;

    // Truncate keeps the lines that fit (the first always); Overflow shows them all.
    for (int i = 0; i < 2; ++i) {
        RectTransform* rt =
            UiElement(world_, "Clip", root, {0.5f, 0.5f}, {140, 70}, {380.0f + 150.0f * i, 30});
        AddImage(rt, Color(1, 0.4f, 0.4f, 0.3f));
        Text* t =
            AddText(rt, "one two three four five six", 24, Color::white(), TextAnchor::UpperLeft);
        t->verticalOverflow = i == 0 ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow;
    }

    // A label scaled up by its transform draws its text larger too.
    RectTransform* scaled = UiElement(world_, "Scaled", root, {0.5f, 0.5f}, {120, 40}, {380, -190});
    scaled->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});
    AddImage(scaled, Color(0.3f, 1.0f, 0.5f, 0.3f));
    AddText(scaled, "×1.5", 24, Color::white(), TextAnchor::MiddleCenter);

    // Rich text with colours, a size tag and bold.
    AddText(UiElement(world_, "Rich", root, {0.5f, 0.5f}, {560, 50}, {380, -270}),
            "<b>Cash</b> <color=#50FF50>+500</color> <size=30>and</size> <color=yellow>3 "
            "stars</color>",
            28, Color::white(), TextAnchor::MiddleCenter);
    ExpectMatchesGolden("text_layout");
}

AdOverlay RewardedOverlay() {
    AdOverlay o;
    o.kind = AdOverlay::Kind::RewardedVideo;
    o.title = StandInAdService::kRewardedTitle;
    o.secondsLeft = 4;
    o.visible = true;
    return o;
}

TEST_F(GoldenTest, RewardedVideoCoversTheUiAndStaysUnderTheActivityIndicator) {
    world_.MakeCurrent();
    BuildWorld(world_);
    BuildUi(world_);
    AdScreen ads;
    ads.overlay = RewardedOverlay();
    ads.banners = {{AdPosition::Bottom, kWidth, 50}};  // under the overlay: not seen
    SetAdScreenSource([ads] { return ads; });
    platform_->startActivityIndicator();

    frontend_.Render(world_, 0.25);
    const AdOverlayLayout layout = LayoutAdOverlay(ads.overlay, kWidth, kHeight);
    // The green play button of the UI (bottom right) is under the ad's panel.
    EXPECT_EQ(PixelAt(kWidth - 170.0f, 70.0f), Rgb(layout.panelColor));
    EXPECT_EQ(PixelAt(layout.closeButton.x + 4.0f, layout.closeButton.center().y),
              Rgb(layout.closeColor));
    ExpectMatchesGolden("ad_rewarded_overlay");
}

TEST_F(GoldenTest, BannerStripsOverTheUiAtTheirAnchors) {
    world_.MakeCurrent();
    GameObject* cam = world_.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.16f, 0.18f, 0.22f, 1.0f);
    BuildUi(world_);
    AdScreen ads;
    ads.banners = {{AdPosition::Bottom, kWidth, 50}, {AdPosition::TopRight, 320, 50}};
    SetAdScreenSource([ads] { return ads; });

    frontend_.Render(world_, 0.25);
    const auto bottom = LayoutBannerStrip(ads.banners[0], kWidth, kHeight);
    ASSERT_TRUE(bottom.has_value());
    // Over the slider of the UI, at the left end of the strip away from its label.
    EXPECT_EQ(PixelAt(4.0f, 25.0f), Rgb(bottom->color));
    EXPECT_EQ(PixelAt(kWidth - 4.0f, kHeight - 25.0f), Rgb(bottom->color));
    ExpectMatchesGolden("ad_banners");
}

// The sun's shadow map is drawn again only when something in it changed: a still frame keeps
// it and looks the same, a caster moved (or the sun turned) draws it afresh.
TEST_F(GoldenTest, TheShadowMapIsKeptWhileNothingMoves) {
    world_.MakeCurrent();
    BuildWorld(world_);
    // The window's first frame makes the shader code after it (drawing specks into the map).
    frontend_.Render(world_, 0.0);
    frontend_.Render(world_, 0.0);
    ASSERT_GT(frontend_.stats().shadowCasters, 0) << "this test needs the shadows on";
    EXPECT_EQ(frontend_.stats().shadowMapsKept, 0);
    const RgbaImage drawn = frontend_.CaptureFrame();
    frontend_.Render(world_, 0.0);
    EXPECT_EQ(frontend_.stats().shadowMapsKept, 1);
    const ImageDifference still = CompareImages(drawn, frontend_.CaptureFrame(), 0);
    EXPECT_EQ(still.pixelsOverThreshold, 0u);

    Transform* body = nullptr;
    for (GameObject* go : world_.AllObjects()) {
        if (go->name == "Body")
            body = go->transform();
    }
    ASSERT_NE(body, nullptr);
    body->SetPosition(body->position() + Vector3(1.5f, 0.0f, 0.0f));
    frontend_.Render(world_, 0.0);
    EXPECT_EQ(frontend_.stats().shadowMapsKept, 0) << "a caster moved";
    const RgbaImage moved = frontend_.CaptureFrame();
    // A body trembling on its springs (half a millimetre) keeps the map.
    body->SetPosition(body->position() + Vector3(0.0f, 0.0005f, 0.0f));
    frontend_.Render(world_, 0.0);
    EXPECT_EQ(frontend_.stats().shadowMapsKept, 1);
    for (Light* light : Light::allLights())
        light->transform()->Rotate(Vector3(0.0f, 20.0f, 0.0f), Space::World);
    frontend_.Render(world_, 0.0);
    EXPECT_EQ(frontend_.stats().shadowMapsKept, 0) << "the sun turned";
    EXPECT_GT(CompareImages(moved, frontend_.CaptureFrame(), 8).pixelsOverThreshold, 100u);
}

// The water's ripples move with its material's texture offset (what `WaterWavesMove` scrolls):
// another offset draws the surface's pattern elsewhere, an offset whole tens further draws the
// same pattern (the renderer drops whole repeats), and the offset moves nothing else.
TEST_F(GoldenTest, WaterPatternMovesWithTheTextureOffset) {
    world_.MakeCurrent();
    GameObject* cam = world_.CreateGameObject("Camera");
    cam->transform()->SetPositionAndRotation({0, 12, 0}, Quaternion::Euler(90, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    GameObject* sun = world_.CreateGameObject("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;
    Material* water = SharedMaterial("offset_water", Color(0.2f, 0.45f, 0.55f, 0.9f), "",
                                     Vector2::one(), Vector2::zero(), ShaderKind::Water);
    // Without a depth map the surface's height is its depth: 2 m of water.
    MeshObject(
        world_, "Water", "offset_water", [] { return MeshBuilder::WaterSurface(14, 20); },
        {-3, 2, 0}, water);
    // A ground box beside the water, which the offset must leave as it is.
    MeshObject(
        world_, "Bank", "offset_bank",
        [] {
            return MeshBuilder::Box({6, 1, 30});
        },
        {17, 0, 0}, SharedMaterial("offset_bank", Color(0.5f, 0.4f, 0.3f, 1.0f)));
    auto draw = [&](Vector2 offset) {
        water->mainTextureOffset = offset;
        frontend_.Render(world_, 0.0);
        return frontend_.CaptureFrame();
    };
    const RgbaImage still = draw({0.0f, 0.0f});
    const RgbaImage moved = draw({0.37f, 0.21f});
    const RgbaImage wrapped = draw({10.37f, -9.79f});
    const ImageDifference apart = CompareImages(still, moved, 8);
    EXPECT_GT(apart.pixelsOverThreshold, still.rgba.size() / 4 / 50)
        << "the ripples did not move with the offset";
    const ImageDifference same = CompareImages(moved, wrapped, 8);
    EXPECT_LT(same.pixelsOverThreshold, moved.rgba.size() / 4 / 1000);
    // The bank, at the right of the frame, is drawn alike in all three.
    const int x = kWidth - 40, y = kHeight / 2;
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(still.rgba[i + static_cast<std::size_t>(c)],
                  moved.rgba[i + static_cast<std::size_t>(c)]);
}

// Every UI icon, large on a tile and small in a bright tint, so a shape drawn wrong or missing
// (a name without a drawing leaves the tile empty) shows.
TEST_F(GoldenTest, IconsOnTilesAtTwoSizes) {
    world_.MakeCurrent();
    GameObject* cam = world_.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.16f, 0.18f, 0.22f, 1.0f);
    GameObject* canvasObject = world_.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();
    for (std::size_t i = 0; i < kIconNames.size(); ++i) {
        const float x = -540.0f + 150.0f * static_cast<float>(i % 8);
        const float y = 200.0f - 260.0f * static_cast<float>(i / 8);
        AddImage(UiElement(world_, "Tile", root, {0.5f, 0.5f}, {130, 130}, {x, y}),
                 Color(0.25f, 0.45f, 0.75f, 1.0f), Sprite::RoundedRect("tile", 16));
        AddImage(UiElement(world_, "Icon", root, {0.5f, 0.5f}, {96, 96}, {x, y}), Color::white(),
                 Sprite::FromTexture(kIconNames[i], kIconNames[i]));
        AddImage(UiElement(world_, "Small", root, {0.5f, 0.5f}, {40, 40}, {x, y - 100.0f}),
                 Color(1.0f, 0.8f, 0.15f, 1.0f), Sprite::FromTexture(kIconNames[i], kIconNames[i]));
    }
    ExpectMatchesGolden("icons");
}

}  // namespace
}  // namespace kestrel::frontend
