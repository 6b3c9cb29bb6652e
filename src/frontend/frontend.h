#pragma once
/// The desktop front-end: an SDL2 window with an OpenGL 3.3 core context, the renderer of the
/// 3D view and the UI, text in the game's seven languages, input from keyboard, mouse, touch,
/// game controllers and the accelerometer, sound output and screenshots. It is the only code
/// that touches SDL, GL, FreeType and HarfBuzz; their headers stay behind this one.
///
/// The app's loop, once per frame:
///
///     Frontend fe;
///     if (!fe.Open(options)) return 1;             // logged
///     while (running) {
///         FrameEvents ev = fe.PumpEvents(InputState::Get());
///         if (ev.quitRequested) break;
///         if (ev.wentToBackground) { world.SetApplicationPaused(true); PlayerPrefs::Save(); }
///         if (ev.cameToForeground) world.SetApplicationPaused(false);
///         InputState::Get().NextFrame(dt);
///         UiInput::ProcessInputState();
///         world.Frame(dt);
///         fe.Render(world);                         // draws, then shows the frame
///         if (frame == screenshotFrame) fe.Screenshot(path);
///     }
///     fe.Close();
///
/// F11 toggles fullscreen and F12 saves a screenshot into the screenshot folder; both keys
/// still reach the game as keys. Open() installs the sound backend (Audio::SetBackend) and
/// tells a DesktopPlatform (or FakePlatform) the drawable size (again on every resize);
/// Close() puts the silent backend back.
///
/// Without a screen (CI, screenshots from scripts), start a VirtualDisplay
/// (virtual_display.h) before Open(): the window then lives on a private Xvfb display.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/image.h"
#include "frontend/text_shaper.h"

namespace kestrel {
class World;
class InputState;
}  // namespace kestrel

namespace kestrel::frontend {

struct FrontendOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    std::string title = "Kestrel";
    /// Sound output; off for tests and benchmarks.
    bool audio = true;
    /// The sound output device by SDL's name (empty: the system's default) and a volume
    /// (0..1) over everything the game plays.
    std::string audioDevice;
    float volume = 1.0f;
    /// Controller layout files in SDL's gamecontrollerdb.txt format, read when they exist
    /// (controller_db.h).
    std::vector<std::string> controllerMappingFiles;
    /// Where F12 writes its screenshots.
    std::string screenshotDirectory = ".";
    FontPaths fonts;
    FontPaths boldFonts{"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf",
                        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};
    /// The interface language index (0–6) that picks CJK glyph forms; by default the game's
    /// stored "Language".
    std::function<int()> languageIndex;
    /// Waits for the GPU after each pass of a frame and times it (FrontendStats::passMs); for
    /// finding where a frame's time goes (the benchmark's KESTREL_BENCH_PASSES), it costs
    /// frame time.
    bool timePasses = false;
};

/// What happened to the window since the last pump.
struct FrameEvents {
    /// The window was closed (or the system asked the app to quit).
    bool quitRequested = false;
    /// Focus lost or minimised: the app goes to the background.
    bool wentToBackground = false;
    /// Focus back or restored.
    bool cameToForeground = false;
    bool inBackground = false;
    /// F12 was pressed: the next Render saves a screenshot.
    bool screenshotRequested = false;
};

struct FrontendStats {
    int cameras = 0;
    int drawCalls = 0;
    int uiDrawCalls = 0;
    int culled = 0;
    /// The buffer the last frame's 3D view was drawn into (the quality level's share of the
    /// window, scaled up to it) and its multisampling samples (0 for none).
    int sceneWidth = 0;
    int sceneHeight = 0;
    int sceneSamples = 0;
    /// How often a scene buffer of its own was made (the level or the window size changed).
    int sceneBufferBuilds = 0;
    /// Objects drawn into the sun's shadow map in the last frame (0 without shadows).
    int shadowCasters = 0;
    /// 1 when the frame kept the shadow map of the frame before (nothing moved), else 0.
    int shadowMapsKept = 0;
    /// Particles drawn in the main view (dust, rain).
    int particles = 0;
    /// Triangles drawn in the main view and into the shadow map in the last frame.
    int triangles = 0;
    int shadowTriangles = 0;
    /// GPU memory held after the last frame, bytes: the scene's meshes, textures and shadow
    /// map, the UI's textures and glyph atlas, and the frame and scene buffers.
    std::size_t gpuBytes = 0;
    /// With FrontendOptions::timePasses, the last frame's passes until the GPU was done, ms:
    /// the sun's shadow map, the 3D view (without the shadow map), its scaling up into the
    /// frame, the UI, and the copy to the window with the swap.
    struct PassTimes {
        double shadow = 0.0, scene = 0.0, upscale = 0.0, ui = 0.0, present = 0.0;
    } passMs;
};

class Frontend {
public:
    Frontend();
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    /// Opens the window and GL context, loads fonts and shaders, opens sound. False (with a
    /// "[frontend] ..." line) when any required part fails; sound and bold fonts are optional.
    bool Open(const FrontendOptions& options = FrontendOptions{});
    bool isOpen() const;

    /// Reads every pending window event into `input` (keys, pointer, touches, controllers,
    /// sensors) and reports the window's own events.
    FrameEvents PumpEvents(InputState& input);

    /// Draws the world's cameras, its UI, the ads of the installed ad-screen source
    /// (ad_overlay.h) and the activity indicator, then shows the frame. The 3D view is drawn at
    /// the size and multisampling of the quality level current at this frame (render_quality.h)
    /// and scaled up to the window; the UI is drawn at the window's full size.
    void Render(World& world);
    /// The same with a given clock for the caret blink and the spinner (reproducible frames).
    void Render(World& world, double uiSeconds);

    /// Saves the last rendered frame as a PNG; false (logged) when it cannot.
    bool Screenshot(const std::string& path);
    /// The last rendered frame, top row first.
    RgbaImage CaptureFrame();

    /// Waits until the GPU has finished every frame handed to it (benchmarks).
    void WaitForGpu();

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    int drawableWidth() const;
    int drawableHeight() const;
    /// The window's size in window coordinates (what a window manager sets), 0 × 0 closed.
    void WindowSize(int& width, int& height) const;
    const FrontendStats& stats() const;

    /// Closes sound, GL and the window. Safe to call twice.
    void Close();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::frontend
