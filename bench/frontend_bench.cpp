// Frame time of the desktop front-end on a mission-like scene at 1280×720: terrain, water, a
// road with traffic, trees, an excavator and a truck, fog and a sun, with a mission HUD of
// buttons, gauges and texts over it. Drawn on a private Xvfb display (Mesa llvmpipe) with vsync
// off; the camera orbits so culling and the draw order change from frame to frame.
//
// Run at each quality level the game uses (the argument: 0 low, 1 medium, 2 high), which sets
// the 3D view's resolution, multisampling, shadows and detail. Reports the median and
// 99th-percentile frame time (counters median_ms, p99_ms, median_fps), the scene buffer's size
// and samples, the shadow casters and the GPU memory held (gpu_mb).
//
// BM_Level1Frame draws the game's own level 1 (scene 2, built as the game builds it, the truck
// standing at the start under the chase camera, the mission HUD over it), the physics running;
// BM_BusiestSceneFrame the same for the busiest scene (build index 19, the city's traffic).
// Both report how often the shadow map was kept from the frame before (shadow_kept).
// Goals on llvmpipe, machine idle: low ≥ 90 fps, medium ≥ 60, high ≥ 40 (median).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_cache.h"
#include "engine/render/renderer.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/ui.h"
#include "frontend/frontend.h"
#include "frontend/virtual_display.h"
#include "scenes/scenes.h"
#include "services/ads/ad_service_pump.h"
#include "services/ads/ads.h"
#include "services/rewind/time_rewind.h"

namespace {

using namespace kestrel;

Material* Mat(const std::string& name, Color c, const std::string& texture = "",
              Vector2 scale = Vector2::one(), ShaderKind shader = ShaderKind::Lit) {
    Material* m = MaterialLibrary::GetOrCreate(name, [&] { return Material(name, shader); });
    m->shader = shader;
    m->color = c;
    m->mainTexture = texture;
    m->mainTextureScale = scale;
    return m;
}

GameObject* Part(World& w, const std::string& mesh, const std::function<Mesh()>& make, Vector3 pos,
                 Material* m, Transform* parent = nullptr) {
    MeshLibrary::GetOrCreate(mesh, make);
    GameObject* go = w.CreateGameObject(mesh, parent);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

Transform* Vehicle(World& w, Vector3 pos, float yaw, Material* paint, Material* dark,
                   Material* glass) {
    GameObject* root = w.CreateGameObject("Vehicle");
    root->transform()->SetPosition(pos);
    root->transform()->SetEulerAngles({0, yaw, 0});
    Transform* t = root->transform();
    Part(
        w, "bench_cab",
        [] {
            return MeshBuilder::Box({2.2f, 1.6f, 2.0f});
        },
        {0, 1.6f, 1.2f}, paint, t);
    Part(
        w, "bench_bed",
        [] {
            return MeshBuilder::Box({2.4f, 1.0f, 4.0f});
        },
        {0, 1.3f, -1.8f}, paint, t);
    Part(
        w, "bench_window",
        [] {
            return MeshBuilder::Box({2.0f, 0.7f, 0.1f});
        },
        {0, 2.0f, 2.2f}, glass, t);
    for (float x : {-1.1f, 1.1f}) {
        for (float z : {1.4f, -1.0f, -2.8f}) {
            GameObject* wheel = Part(
                w, "bench_wheel", [] { return MeshBuilder::Cylinder(0.5f, 0.4f, 16); },
                {x, 0.5f, z}, dark, t);
            wheel->transform()->SetLocalEulerAngles({0, 0, 90});
        }
    }
    return t;
}

void BuildScene(World& w) {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.7f, 0.78f, 0.86f, 1);
    RenderSettings::fogStartDistance = 30.0f;
    RenderSettings::fogEndDistance = 0.0f;

    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 150.0f;
    camera->fieldOfView = 60.0f;
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({45, -30, 0});
    sun->AddComponent<Light>();

    MeshBuilder::Heightfield field;
    field.resolution = 129;
    field.size = {200, 12, 200};
    field.heights.resize(129 * 129);
    for (int z = 0; z < 129; ++z) {
        for (int x = 0; x < 129; ++x) {
            field.heights[static_cast<std::size_t>(z * 129 + x)] =
                0.25f + 0.2f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
        }
    }
    Part(
        w, "bench_terrain", [&] { return MeshBuilder::Terrain(field, 30.0f); }, {-100, -3.5f, -100},
        Mat("bench_grass", Color(0.8f, 0.95f, 0.7f, 1), "grass"));
    Part(
        w, "bench_road", [] { return MeshBuilder::Plane(8, 200, 1); }, {0, 0.02f, 0},
        Mat("bench_asphalt", Color::white(), "asphalt", {1, 25}));
    Part(
        w, "bench_water", [] { return MeshBuilder::WaterSurface(40, 40, 16); }, {-40, 0.1f, 30},
        Mat("bench_water", Color(0.6f, 0.8f, 1, 0.85f), "water_waves", {1, 1},
            ShaderKind::Transparent));
    Part(
        w, "bench_sand", [] { return MeshBuilder::Sphere(4.0f, 20, 10); }, {14, -1.0f, 10},
        Mat("bench_sandm", Color::white(), "sand", {3, 3}));

    Material* bark = Mat("bench_bark", Color(0.45f, 0.3f, 0.15f, 1));
    Material* leaves = Mat("bench_leaves", Color(0.2f, 0.55f, 0.2f, 1));
    for (int i = 0; i < 120; ++i) {
        const float a = static_cast<float>(i) * 2.399f;
        const float r = 15.0f + static_cast<float>(i % 40) * 2.0f;
        const Vector3 p{std::cos(a) * r, 0.0f, std::sin(a) * r};
        if (std::fabs(p.x) < 6.0f)
            continue;
        Part(
            w, "bench_trunk", [] { return MeshBuilder::Cylinder(0.25f, 2.0f, 10); },
            p + Vector3{0, 1, 0}, bark);
        Part(
            w, "bench_crown", [] { return MeshBuilder::Cone(1.4f, 3.5f, 14); },
            p + Vector3{0, 1.8f, 0}, leaves);
    }
    Material* concrete = Mat("bench_concrete", Color(0.75f, 0.75f, 0.72f, 1), "checker", {2, 2});
    for (int i = 0; i < 24; ++i) {
        const float z = -90.0f + static_cast<float>(i) * 8.0f;
        Part(
            w, "bench_building",
            [] {
                return MeshBuilder::Box({6, 8, 6});
            },
            {(i % 2 ? 12.0f : -12.0f), 4.0f, z}, concrete);
    }
    Material* dark = Mat("bench_dark", Color(0.15f, 0.15f, 0.15f, 1));
    Material* glass =
        Mat("bench_glass", Color(0.5f, 0.7f, 0.9f, 0.6f), "", {1, 1}, ShaderKind::Transparent);
    Vehicle(w, {2, 0, 0}, 0, Mat("bench_yellow", Color(1, 0.75f, 0.1f, 1)), dark, glass);
    const Color paints[] = {Color(0.8f, 0.1f, 0.1f, 1), Color(0.1f, 0.3f, 0.8f, 1),
                            Color(0.9f, 0.9f, 0.9f, 1), Color(0.1f, 0.6f, 0.3f, 1)};
    for (int i = 0; i < 10; ++i) {
        Vehicle(w, {(i % 2 ? 2.0f : -2.0f), 0, -70.0f + i * 15.0f}, i % 2 ? 0.0f : 180.0f,
                Mat("bench_paint" + std::to_string(i % 4), paints[i % 4]), dark, glass);
    }
    // Guidance arrows.
    Material* arrow =
        Mat("bench_arrow", Color(0.3f, 1, 0.4f, 1), "arrow_stripes", {1, 1}, ShaderKind::Unlit);
    for (int i = 0; i < 6; ++i) {
        Part(
            w, "bench_arrow", [] { return MeshBuilder::Arrow(2.5f); }, {0, 0.5f, 10.0f + i * 4.0f},
            arrow);
    }

    // The HUD.
    GameObject* canvasObject = w.CreateGameObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();
    auto element = [&](Vector2 anchor, Vector2 size, Vector2 pos, Color c, Sprite sprite) {
        GameObject* go = w.CreateGameObject("hud", root);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorPoint(anchor, size, pos);
        auto* image = go->AddComponent<Image>();
        image->color = c;
        image->sprite = std::move(sprite);
        return rt;
    };
    auto label = [&](RectTransform* parent, const std::string& text, int size) {
        GameObject* go = w.CreateGameObject("label", parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->StretchToParent();
        auto* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
    };
    const Color button(0, 0, 0, 0.45f);
    label(element({0, 0}, {130, 130}, {90, 90}, button, Sprite::Circle("c")), "BRAKE", 22);
    label(element({1, 0}, {150, 150}, {-100, 100}, button, Sprite::Circle("c")), "GAS", 26);
    label(element({1, 0}, {110, 110}, {-260, 80}, button, Sprite::Circle("c")), "手刹", 22);
    label(element({0, 0}, {110, 110}, {240, 80}, button, Sprite::RoundedRect("r", 16)), "◀", 40);
    label(element({0, 0}, {110, 110}, {370, 80}, button, Sprite::RoundedRect("r", 16)), "▶", 40);
    label(element({1, 1}, {90, 90}, {-60, -60}, button, Sprite::RoundedRect("r", 16)), "II", 34);
    label(element({0.5f, 1}, {260, 60}, {0, -45}, button, Sprite::RoundedRect("r", 20)),
          "Time 01:42", 30);
    label(element({0, 1}, {240, 56}, {140, -45}, button, Sprite::RoundedRect("r", 20)),
          "Cash 12500", 28);
    label(element({0.5f, 1}, {620, 70}, {0, -130}, Color(0, 0, 0, 0.35f), Sprite::Solid("s")),
          "लोड को गड्ढे में डालें — Drop the sand in the hole", 26);
    RectTransform* gauge = element({0, 1}, {240, 18}, {140, -95}, Color(0, 0, 0, 0.5f), {});
    GameObject* fillObject = w.CreateGameObject("fill", gauge->transform());
    auto* fillRect = fillObject->AddComponent<RectTransform>();
    fillRect->StretchToParent();
    auto* fill = fillObject->AddComponent<Image>();
    fill->color = Color(0.3f, 0.9f, 0.3f, 1);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.6f);
}

void BM_MissionFrame(benchmark::State& state) {
    Debug::SetEcho(false);
    auto display = frontend::VirtualDisplay::Start(1280, 720);
    if (!display) {
        state.SkipWithError("Xvfb could not start");
        return;
    }
    Platform::Set(std::make_unique<FakePlatform>());
    const int level = static_cast<int>(state.range(0));
    QualitySettings::SetQualityLevel(level);
    const char* const labels[] = {"low", "medium", "high"};
    state.SetLabel(labels[std::clamp(level, 0, 2)]);
    frontend::Frontend fe;
    frontend::FrontendOptions options;
    options.audio = false;
    options.vsync = false;
    options.resizable = false;
    options.languageIndex = [] { return 0; };
    if (!fe.Open(options)) {
        state.SkipWithError("the front-end could not open");
        return;
    }
    World world;
    world.MakeCurrent();
    BuildScene(world);
    Camera* camera = Camera::main();
    Transform* eye = camera->transform();

    std::vector<double> times;
    int frame = 0;
    auto place = [&] {
        const float a = static_cast<float>(frame) * 0.01f;
        eye->SetPosition({std::sin(a) * 14.0f, 7.0f, -std::cos(a) * 14.0f});
        eye->LookAt(Vector3{0, 1, 0});
        ++frame;
    };
    // Warm up: uploads, glyphs, shader compilation.
    for (int i = 0; i < 10; ++i) {
        place();
        fe.Render(world, 0.0);
    }
    fe.WaitForGpu();
    for (auto _ : state) {
        place();
        const auto start = std::chrono::steady_clock::now();
        fe.Render(world, frame / 60.0);
        fe.WaitForGpu();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        const double median = times[times.size() / 2];
        const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["median_fps"] = 1000.0 / median;
        state.counters["draw_calls"] = fe.stats().drawCalls;
        state.counters["scene_width"] = fe.stats().sceneWidth;
        state.counters["scene_height"] = fe.stats().sceneHeight;
        state.counters["samples"] = fe.stats().sceneSamples;
        state.counters["shadow_casters"] = fe.stats().shadowCasters;
        state.counters["gpu_mb"] = static_cast<double>(fe.stats().gpuBytes) / (1024.0 * 1024.0);
    }
    fe.Close();
    world.Clear();
    Platform::Set(nullptr);
}

/// A frame of the game's scene `buildIndex`, built as the game builds it, at the quality level
/// of the benchmark's argument.
void SceneFrame(benchmark::State& state, int buildIndex) {
    Debug::SetEcho(false);
    auto display = frontend::VirtualDisplay::Start(1280, 720);
    if (!display) {
        state.SkipWithError("Xvfb could not start");
        return;
    }
    InstallFakePlatform();
    Ads::InstallStandIn();
    PlayerPrefs::OpenInMemory();
    // A returning player who chose the steering wheel: the level opens without notices.
    PlayerPrefs::SetInt("PolicyCheckDB", 1);
    PlayerPrefs::SetInt("FTime", 1);
    PlayerPrefs::SetInt("cc", 1);
    const int level = static_cast<int>(state.range(0));
    QualitySettings::SetQualityLevel(level);
    const char* const labels[] = {"low", "medium", "high"};
    state.SetLabel(labels[std::clamp(level, 0, 2)]);
    frontend::Frontend fe;
    frontend::FrontendOptions options;
    options.audio = false;
    options.vsync = false;
    options.resizable = false;
    options.languageIndex = [] { return 0; };
    // KESTREL_BENCH_PASSES=1 waits for the GPU after each pass and reports each pass's median
    // (shadow_ms, scene_ms, upscale_ms, ui_ms, present_ms); the frame times then include the
    // waits, so compare them only with runs of the same mode.
    options.timePasses = std::getenv("KESTREL_BENCH_PASSES") != nullptr;
    if (!fe.Open(options)) {
        state.SkipWithError("the front-end could not open");
        return;
    }
    auto world = std::make_unique<World>();
    {
        auto pump = AdServicePump::Install(*world);
        auto physics = PhysicsWorld::Install(*world);
        auto rewind = TimeRewind::Install(*world);
        RegisterAllScenes();
        SceneManager::LoadScene(buildIndex);
        // The frame that builds the level, and its first drawing (uploads, look textures).
        const auto loadStart = std::chrono::steady_clock::now();
        world->Frame(1.0f / 60.0f);
        fe.Render(*world, 0.0);
        fe.WaitForGpu();
        const double firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
                .count();
        // Settles the truck on its wheels.
        for (int i = 0; i < 30; ++i) {
            world->Frame(1.0f / 60.0f);
            fe.Render(*world, 0.0);
        }
        fe.WaitForGpu();
        std::vector<double> times;
        std::array<std::vector<double>, 5> passes;
        int frame = 0;
        int kept = 0;
        int shadowTriangles = 0;  // the most of the frames that drew the shadow map
        for (auto _ : state) {
            world->Frame(1.0f / 60.0f);
            const auto start = std::chrono::steady_clock::now();
            fe.Render(*world, ++frame / 60.0);
            fe.WaitForGpu();
            const auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            kept += fe.stats().shadowMapsKept;
            shadowTriangles = std::max(shadowTriangles, fe.stats().shadowTriangles);
            const auto& p = fe.stats().passMs;
            for (auto [i, ms] :
                 {std::pair{0, p.shadow}, {1, p.scene}, {2, p.upscale}, {3, p.ui}, {4, p.present}})
                passes[static_cast<std::size_t>(i)].push_back(ms);
        }
        // KESTREL_BENCH_SHOTS=DIR keeps the last frame as DIR/frame_<index>_<quality>.png, to
        // look at what was measured.
        if (const char* shots = std::getenv("KESTREL_BENCH_SHOTS")) {
            fe.Screenshot(std::string(shots) + "/frame_" + std::to_string(buildIndex) + "_" +
                          labels[std::clamp(level, 0, 2)] + ".png");
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            const double median = times[times.size() / 2];
            state.counters["median_ms"] = median;
            state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
            state.counters["median_fps"] = 1000.0 / median;
            state.counters["first_frame_ms"] = firstFrameMs;
            state.counters["shadow_kept"] =
                static_cast<double>(kept) / static_cast<double>(times.size());
            state.counters["draw_calls"] = fe.stats().drawCalls;
            state.counters["scene_width"] = fe.stats().sceneWidth;
            state.counters["shadow_casters"] = fe.stats().shadowCasters;
            state.counters["triangles"] = fe.stats().triangles;
            state.counters["shadow_triangles"] = shadowTriangles;
            state.counters["gpu_mb"] = static_cast<double>(fe.stats().gpuBytes) / (1024.0 * 1024.0);
        }
        if (options.timePasses) {
            const char* const names[] = {"shadow_ms", "scene_ms", "upscale_ms", "ui_ms",
                                         "present_ms"};
            for (std::size_t i = 0; i < passes.size(); ++i) {
                std::sort(passes[i].begin(), passes[i].end());
                if (!passes[i].empty())
                    state.counters[names[i]] = passes[i][passes[i].size() / 2];
            }
        }
        fe.Close();
        world->Clear();
        rewind.reset();
        physics.reset();
        pump.reset();
    }
    world.reset();
    PlayerPrefs::Close();
    Platform::Set(nullptr);
}
void BM_Level1Frame(benchmark::State& state) {
    SceneFrame(state, 2);
}

/// The busiest scene built so far: the city crossing of build index 19, 30 cars in traffic.
void BM_BusiestSceneFrame(benchmark::State& state) {
    SceneFrame(state, 19);
}

// Start-up to the menu in the window, after the splash: the frame that builds the menu and
// its first drawing, once in a fresh front-end, as the game starts: the models read ahead on a
// thread from the start (GameHost), then the splash's frames, over which the front-end makes its
// shader code and textures and the splash has the menu's meshes and models made, which the
// front-end uploads. Counters: build_ms (the frame that builds the menu: its objects, Awake,
// Start, the first update) and draw_ms (its first drawing, until the GPU is done). Goal ≤ 20 ms.
void BM_MenuAfterSplash(benchmark::State& state) {
    Debug::SetEcho(false);
    auto display = frontend::VirtualDisplay::Start(1280, 720);
    if (!display) {
        state.SkipWithError("Xvfb could not start");
        return;
    }
    InstallFakePlatform();
    Ads::InstallStandIn();
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("PolicyCheckDB", 1);
    PlayerPrefs::SetInt("FTime", 1);
    PlayerPrefs::SetString("PlayDate", "01/01/2024 11:00:00");
    QualitySettings::SetQualityLevel(2);
    frontend::Frontend fe;
    frontend::FrontendOptions options;
    options.audio = false;
    options.vsync = false;
    options.resizable = false;
    options.languageIndex = [] { return 0; };
    if (!fe.Open(options)) {
        state.SkipWithError("the front-end could not open");
        return;
    }
    auto world = std::make_unique<World>();
    {
        auto pump = AdServicePump::Install(*world);
        auto physics = PhysicsWorld::Install(*world);
        auto rewind = TimeRewind::Install(*world);
        RegisterAllScenes();
        ModelCache::Preload();
        // The splash shows for a second in the game (60 frames with vsync); the front-end
        // makes its shader code and textures over those frames. Half of them here.
        SceneManager::LoadScene(0);
        for (int i = 0; i < 30; ++i) {
            world->Frame(1.0f / 60.0f);
            fe.Render(*world, i / 60.0);
        }
        fe.WaitForGpu();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            SceneManager::LoadScene(1);
            world->Frame(1.0f / 60.0f);
            const auto built = std::chrono::steady_clock::now();
            fe.Render(*world, 0.0);
            fe.WaitForGpu();
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            state.counters["build_ms"] =
                std::chrono::duration<double, std::milli>(built - start).count();
            state.counters["draw_ms"] =
                std::chrono::duration<double, std::milli>(end - built).count();
        }
        fe.Close();
        world->Clear();
        rewind.reset();
        physics.reset();
        pump.reset();
    }
    world.reset();
    PlayerPrefs::Close();
    Platform::Set(nullptr);
}
BENCHMARK(BM_MenuAfterSplash)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Level1Frame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestSceneFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
