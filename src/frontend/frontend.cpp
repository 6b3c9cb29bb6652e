/*
 * Runs the game's SDL window with its OpenGL 3.3 context, input devices and sound output, and
 * draws each frame. Open builds these in order, and Close takes down whatever exists, so it also
 * cleans up after an Open that fails partway. In between, PumpEvents turns SDL's queue into mapper
 * events for InputState, and Render draws the scene, then the UI, into an off-screen frame that is
 * copied to the window. Size and quality changes only take hold when Render next calls
 * EnsureTargets. Screenshots read the off-screen frame, not the window.
 */
#include "frontend/frontend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "frontend/ad_overlay.h"
#include "frontend/audio_output.h"
#include "frontend/controller_db.h"
#include "frontend/gl_program.h"
#include "frontend/input_mapping.h"
#include "frontend/render_quality.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_renderer.h"

namespace kestrel::frontend {

namespace {

// Milliseconds a frame may spend making textures ahead of use while the splash shows.
constexpr double kTextureWarmMsPerFrame = 8.0;
// Milliseconds a frame may spend uploading the library's meshes while the splash shows.
constexpr double kMeshWarmMsPerFrame = 4.0;
// The scene the app starts with (GameHost::Launch): the splash.
constexpr int kSplashBuildIndex = 0;

// Local time to the second, then the milliseconds padded to three digits (7 becomes 007), so two
// pictures taken within one second still get different names.
std::string ScreenshotName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    char name[64];
    std::snprintf(name, sizeof name, "kestrel-%s-%03d.png", stamp, static_cast<int>(ms));
    return name;
}

// The size setter is reached through the concrete platform types, so a platform of any other type
// is not told the size.
void TellPlatformScreenSize(int width, int height) {
    PlatformServices& platform = Platform::Get();
    if (auto* desktop = dynamic_cast<DesktopPlatform*>(&platform)) {
        desktop->setScreenSize(width, height);
    } else if (auto* fake = dynamic_cast<FakePlatform*>(&platform)) {
        fake->setScreenSize(width, height);
    }
}

/// A frame buffer with a colour and a depth render buffer.
struct RenderTarget {
    GlFramebuffer framebuffer;
    GlRenderbuffer color;
    GlRenderbuffer depth;
    int width = 0, height = 0, samples = 0;

    // Compares with the size and samples that were asked for. A released target never fits,
    // because its framebuffer handle is empty.
    bool Fits(int w, int h, int s) const {
        return framebuffer && width == w && height == h && samples == s;
    }

    /// False, with nothing held, when the driver cannot make it complete.
    bool Make(int w, int h, int s) {
        // The old buffers go first, so a failed Make also loses what the target held before.
        Release();
        GLuint fb[1];
        glGenFramebuffers(1, fb);
        framebuffer.reset(fb[0]);
        GLuint rb[2];
        glGenRenderbuffers(2, rb);
        color.reset(rb[0]);
        depth.reset(rb[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, color.get());
        // Zero samples gives ordinary single-sampled storage, so this one call serves both kinds
        // of target.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  color.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depth.get());
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Make leaves the window's framebuffer bound, so a caller must bind its own target again
        // before drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            return false;
        }
        // Recorded only on success: after a failure the sizes stay 0, Fits is false and
        // TargetBytes counts nothing.
        width = w;
        height = h;
        samples = s;
        return true;
    }

    void Release() {
        framebuffer.reset();
        color.reset();
        depth.reset();
        width = height = samples = 0;
    }
};

/// Bytes of a target's colour and depth buffers (4 each per sample).
std::size_t TargetBytes(const RenderTarget& target) {
    // Widened before multiplying so that large targets do not overflow int. 1280x720 without
    // multisampling is 7,372,800 bytes, with 4 samples four times that; a released target gives 0.
    return static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 8 *
           static_cast<std::size_t>(std::max(target.samples, 1));
}

}  // namespace

// All state behind Frontend. The window pointer decides whether it is open; the other handles and
// flags tell Close what there is to undo.
struct Frontend::Impl {
    FrontendOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    bool audioInitialised = false;
    int width = 0, height = 0;  // drawable pixels
    // Remembered so that a run of events with one meaning, such as focus lost and then minimised,
    // is reported as a single change.
    bool background = false;
    // Set by F12 in PumpEvents and used up by the next Render, once there is a finished picture to
    // save.
    bool screenshotPending = false;
    // In SDL's millisecond ticks, while lastPump is in performance counter units; the two must not
    // be mixed.
    Uint64 openedAt = 0;
    Uint64 lastPump = 0;

    // The finished frame at the window's size: the scene (drawn here directly when it needs
    // neither a smaller size nor multisampling), then the UI over it. Screenshots read it.
    RenderTarget frame;
    // The scene's own buffer at the quality level's size and samples, when that differs from
    // the frame; scaled up (or resolved) into the frame before the UI is drawn.
    RenderTarget sceneTarget;
    SceneBufferSize sceneSize;
    bool sceneSeparate = false;
    // The most samples SceneBufferFor may choose from. It falls to 0 for good, until the next
    // Open, once the driver refuses a multisampled buffer.
    int maxSamples = 0;
    // Whether the frame holds a drawn picture. It turns false when the frame buffer is made again,
    // because new storage has undefined contents that CaptureFrame must not hand out.
    bool rendered = false;
    // Whether the scene's programs were drawn once (after the first frame).
    bool warmed = false;
    bool texturesWarmed = false;
    // Whether the first frame showed the splash; the library's meshes are uploaded ahead while
    // it still shows.
    std::optional<bool> startedWithSplash;

    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    InputMapper mapper;
    // Keyed by instance id, which is what SDL's removal event carries; device indices shift as
    // devices come and go.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    SDL_Sensor* accelerometer = nullptr;
    SdlAudioBackend* audio = nullptr;  // owned by Audio (installed backend)
    FrontendStats stats;

    /// Makes the frame buffer and the scene buffer fit the window and the quality level; the
    /// buffers are made again only when one of those changed.
    bool EnsureTargets(int qualityLevel) {
        // The frame never has samples of its own, because glReadPixels cannot read a multisampled
        // framebuffer and CaptureFrame reads this one directly.
        if (!frame.Fits(width, height, 0)) {
            if (!frame.Make(width, height, 0)) {
                Debug::LogError("[frontend] cannot make a " + std::to_string(width) + "x" +
                                std::to_string(height) + " frame buffer");
                return false;
            }
            rendered = false;
        }
        SceneBufferSize want = SceneBufferFor(width, height, qualityLevel, maxSamples);
        // A refused multisampled buffer is not fatal. Clearing maxSamples as well as this request
        // keeps later frames from trying, failing and warning again.
        if (want.samples > 0 && !EnsureSceneTarget(want)) {
            Debug::LogWarning("[frontend] no " + std::to_string(want.samples) +
                              "x multisampling on this driver; the scene is drawn without");
            maxSamples = 0;
            want.samples = 0;
        }
        // In a 1280x720 window, a wanted 1280x720 with 0 samples is drawn straight into the frame.
        // A wanted 960x540, or 1280x720 with 4 samples, needs the separate buffer.
        sceneSeparate = want.width != width || want.height != height || want.samples > 0;
        if (!sceneSeparate) {
            // Frees the buffer's memory as soon as the quality level or window size no longer
            // calls for it.
            sceneTarget.Release();
        } else if (!EnsureSceneTarget(want)) {
            Debug::LogError("[frontend] cannot make a " + std::to_string(want.width) + "x" +
                            std::to_string(want.height) + " scene buffer");
            return false;
        }
        // Stored only once the targets match it, since Render takes its viewport and blit sizes
        // from here.
        sceneSize = want;
        return true;
    }

    // Keeps a buffer that already fits, so calling this every frame costs a comparison;
    // sceneBufferBuilds counts the real rebuilds.
    bool EnsureSceneTarget(const SceneBufferSize& want) {
        if (sceneTarget.Fits(want.width, want.height, want.samples))
            return true;
        if (!sceneTarget.Make(want.width, want.height, want.samples))
            return false;
        ++stats.sceneBufferBuilds;
        return true;
    }

    // The window size is in window units and the drawable size in pixels. On a high-DPI screen a
    // 1280x720 window may have 2560x1440 pixels, so the mapper is given both. The buffers are left
    // alone here; the next EnsureTargets sees the new size.
    void UpdateSizes() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &width, &height);
        mapper.SetViewSize(ww, wh, width, height);
        TellPlatformScreenSize(width, height);
    }

    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex))
            return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL also sends an added event for controllers that were present at start, which Open's
        // own loop has opened already. SDL counts opens, so closing this second handle leaves the
        // first one working.
        if (controllers.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        controllers[id] = pad;
        Debug::Log(std::string("[frontend] game controller: ") + SDL_GameControllerName(pad));
    }

    // Takes the first accelerometer that opens and tells the mapper whether there is one at all.
    void OpenAccelerometer() {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer = SDL_SensorOpen(i);
                if (accelerometer)
                    break;
            }
        }
        mapper.SetHasAccelerometer(accelerometer != nullptr);
    }

    // The app's callback wins over the stored preference. Render asks every frame, so a language
    // change shows in the next picture.
    TextLanguage Language() const {
        const int index =
            options.languageIndex ? options.languageIndex() : PlayerPrefs::GetInt("Language");
        return TextLanguageFromIndex(index);
    }
};

Frontend::Frontend() : impl_(std::make_unique<Impl>()) {}
// Close has to run before the members are destroyed, because the renderers and targets must delete
// their GL objects while the context still exists.
Frontend::~Frontend() {
    Close();
}

bool Frontend::isOpen() const {
    return impl_->window != nullptr;
}

bool Frontend::Open(const FrontendOptions& options) {
    // Opening an open window succeeds but ignores the new options.
    if (isOpen())
        return true;
    Impl& f = *impl_;
    f.options = options;

    // Touches stay touches and the mouse stays the mouse; a window losing focus stays up.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Face buttons are reported by the letter printed on them, not by their position on the pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) !=
        0) {
        Debug::LogError(std::string("[frontend] SDL cannot start: ") + SDL_GetError());
        return false;
    }
    f.videoInitialised = true;

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to our own frame buffer

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Keeps a zero, negative or huge requested size usable: 0 becomes 64.
    const int w = std::clamp(options.width, 64, 16384);
    const int h = std::clamp(options.height, 64, 16384);
    f.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!f.window) {
        Debug::LogError(std::string("[frontend] cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    f.context = SDL_GL_CreateContext(f.window);
    if (!f.context) {
        Debug::LogError(std::string("[frontend] no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    // Epoxy gives the version as major times ten plus minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        Debug::LogError("[frontend] OpenGL 3.3 is needed; this context has " +
                        std::to_string(epoxy_gl_version()));
        Close();
        return false;
    }
    // Missing vsync is worth a warning but does not stop the start; a failure to turn it off is
    // ignored.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Debug::LogWarning("[frontend] no vsync on this display");
    }

    // The regular fonts are required. The bold set is passed to the UI renderer even when its load
    // gave nothing.
    std::unique_ptr<FontSet> regular = FontSet::Load(options.fonts);
    if (!regular) {
        Debug::LogError("[frontend] no font could be loaded");
        Close();
        return false;
    }
    std::unique_ptr<FontSet> bold = FontSet::Load(options.boldFonts);
    f.scene = std::make_unique<SceneRenderer>();
    f.ui = std::make_unique<UiRenderer>();
    if (!f.scene->Init() || !f.ui->Init(std::move(regular), std::move(bold))) {
        Debug::LogError("[frontend] the renderer cannot start on this GL driver");
        Close();
        return false;
    }

    f.scene->Prepare(SceneQualityFor(QualitySettings::GetQualityLevel()));

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // On a software renderer the limit is set to 0, so the scene is drawn without multisampling
    // whatever the driver offers.
    f.maxSamples = rendererName != nullptr && IsSoftwareRenderer(rendererName)
                       ? 0
                       : static_cast<int>(maxSamples);
    // Must come before EnsureTargets, which makes the buffers from the width and height read here.
    f.UpdateSizes();
    if (!f.EnsureTargets(QualitySettings::GetQualityLevel())) {
        Close();
        return false;
    }

    // The mappings go in before the devices are opened, because OpenController passes over any
    // joystick SDL has no mapping for.
    LoadControllerMappings(options.controllerMappingFiles);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        f.OpenController(i);
    f.OpenAccelerometer();
    InputState::Get().SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    InputState::Get().SetMousePresent(true);
    // SDL sends text events only while text input is on; Close turns it off again.
    SDL_StartTextInput();

    // Sound is optional: if the subsystem or the device fails to open, the game runs on in silence
    // and Open still succeeds.
    if (options.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            f.audioInitialised = true;
            if (std::unique_ptr<SdlAudioBackend> backend =
                    SdlAudioBackend::Open(44100, options.audioDevice, options.volume)) {
                // Audio takes ownership below, so this plain pointer is only borrowed, and Close
                // must clear it together with the backend.
                f.audio = backend.get();
                // The listener may have been paused or turned down before this backend existed, so
                // its state is copied over before the backend goes into use.
                backend->SetListenerPaused(AudioListener::IsPaused());
                backend->SetListenerVolume(AudioListener::volume());
                Audio::SetBackend(std::move(backend));
            }
        } else {
            Debug::LogWarning(std::string("[audio] no sound: ") + SDL_GetError());
        }
    }

    // Both clocks start after the slow loading, so UI time begins near 0 and the first frame's
    // time step does not include the start-up.
    f.openedAt = SDL_GetTicks64();
    f.lastPump = SDL_GetPerformanceCounter();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Debug::Log(std::string("[frontend] ") + std::to_string(f.width) + "x" +
               std::to_string(f.height) + " on " + (renderer ? renderer : "?"));
    return true;
}

// Empties SDL's queue, then closes the input frame once. Everything that arrives between two calls
// belongs to one frame.
FrameEvents Frontend::PumpEvents(InputState& input) {
    FrameEvents out;
    Impl& f = *impl_;
    // Without a window the caller is told to quit, so a loop that waits for quitRequested still
    // ends.
    if (!isOpen()) {
        out.quitRequested = true;
        return out;
    }
    auto toBackground = [&] {
        if (f.background)
            return;
        // Keys let go while another window has the focus send no key-up here, so everything held
        // is released now; otherwise a key could stay down after the return.
        f.background = true;
        out.wentToBackground = true;
        f.mapper.ReleaseAll(input);
    };
    auto toForeground = [&] {
        if (!f.background)
            return;
        f.background = false;
        out.cameToForeground = true;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                toBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                toForeground();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        toBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        toForeground();
                        break;
                    // SDL sends this for resizes by the player and by the program alike.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        f.UpdateSizes();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // Repeats are skipped, or holding F11 would flip the mode over and over. Both F11
                // and F12 still go on to the mapper like any other key.
                if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    SetFullscreen(!fullscreen());
                }
                if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
                    f.screenshotPending = true;
                    out.screenshotRequested = true;
                }
                f.mapper.Apply(KeyEvent{e.key.keysym.scancode, down, e.key.repeat != 0}, input);
                break;
            }
            case SDL_TEXTINPUT:
                f.mapper.Apply(TextEvent{e.text.text}, input);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A mouse event that SDL derived from a touch would count the same finger twice.
                // The hints set in Open turn these off, and the checks here and below drop any
                // that still come.
                if (e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                f.mapper.Apply(MouseButtonEvent{e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                                static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)},
                               input);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                f.mapper.Apply(MouseMotionEvent{static_cast<float>(e.motion.x),
                                                static_cast<float>(e.motion.y)},
                               input);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                // With flipped ("natural") scrolling SDL reports the opposite sign; this turns it
                // back, so a flipped -1 counts as 1.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                f.mapper.Apply(MouseWheelEvent{e.wheel.preciseX * flip, e.wheel.preciseY * flip},
                               input);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchEvent t;
                t.kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                         : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                                  : TouchEvent::Kind::Move;
                t.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                // Finger positions are fractions of the window from 0 to 1, unlike the mouse's
                // window units.
                t.x = e.tfinger.x;
                t.y = e.tfinger.y;
                // Some systems list a touch device only after its first use, so Open may have
                // found none; a finger event proves there is one.
                input.SetTouchSupported(true);
                f.mapper.Apply(t, input);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In the added events `which` is a device index; in the removed, axis and button
                // events it is an instance id.
                f.OpenController(e.cdevice.which);
                break;
            case SDL_JOYDEVICEADDED:
                // This event comes for every joystick, also those with a layout, which the
                // controller event above handles.
                if (!SDL_IsGameController(e.jdevice.which))
                    LogJoystickWithoutLayout(e.jdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = f.controllers.find(e.cdevice.which);
                // A controller that was never opened has no entry, and its removal is ignored.
                if (it != f.controllers.end()) {
                    SDL_GameControllerClose(it->second);
                    f.controllers.erase(it);
                    f.mapper.Apply(ControllerRemovedEvent{e.cdevice.which}, input);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // Scales SDL's 16-bit value so that 32767 becomes 1 and 16384 about 0.5.
                const float v = static_cast<float>(e.caxis.value) / 32767.0f;
                f.mapper.Apply(ControllerAxisEvent{e.caxis.axis, v, e.caxis.which}, input);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                f.mapper.Apply(
                    ControllerButtonEvent{e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN},
                    input);
                break;
            case SDL_SENSORUPDATE:
                // Other sensors may report too; only the one opened at start counts.
                if (f.accelerometer && e.sensor.which == SDL_SensorGetInstanceID(f.accelerometer)) {
                    f.mapper.Apply(
                        AccelerometerEvent{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]},
                        input);
                }
                break;
            default:
                break;
        }
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    // Seconds since the last call, about 0.0167 at 60 frames a second. The difference is taken in
    // 64-bit integers first, so a large counter value costs no precision.
    const float dt = static_cast<float>(static_cast<double>(now - f.lastPump) /
                                        static_cast<double>(SDL_GetPerformanceFrequency()));
    f.lastPump = now;
    // Must follow the event loop, so that the mapper closes the frame with all of its events
    // applied.
    f.mapper.EndFrame(dt, input);
    if (auto* desktop = dynamic_cast<DesktopPlatform*>(&Platform::Get())) {
        desktop->reapFinishedOpeners();
    }
    if (f.audio)
        f.audio->Collect();
    // One call can report both going to the background and coming back; this tells which state
    // held at the end.
    out.inBackground = f.background;
    return out;
}

// Runs the UI on the time since Open, in seconds (2500 ms gives 2.5). The other overload lets the
// caller set that time itself.
void Frontend::Render(World& world) {
    if (!isOpen())
        return;
    Render(world, static_cast<double>(SDL_GetTicks64() - impl_->openedAt) / 1000.0);
}

// Draws one frame in a fixed order: scene, scaling or resolving, UI, any pending screenshot, copy
// to the window, and last the warming of resources for later frames. It draws nothing when the
// window is closed or the buffers cannot be made.
void Frontend::Render(World& world, double uiSeconds) {
    Impl& f = *impl_;
    // The quality level is read every frame: a change shows from the next one.
    if (!isOpen() || !f.EnsureTargets(QualitySettings::GetQualityLevel()))
        return;
    const SceneBufferSize scene = f.sceneSize;
    f.scene->SetQuality(SceneQualityFor(QualitySettings::GetQualityLevel()));
    f.scene->SetTimePasses(f.options.timePasses);
    // With pass timing: waits for the GPU, then the ms since the last mark.
    auto mark = std::chrono::steady_clock::now();
    // glFinish stalls the CPU until the GPU is idle, which slows the frame, so without timing this
    // returns 0 at once.
    auto pass = [&f, &mark]() {
        if (!f.options.timePasses)
            return 0.0;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
        return ms;
    };
    // Result unused: it waits out GPU work left from before, so that the scene is not charged for
    // it.
    pass();
    glBindFramebuffer(GL_FRAMEBUFFER, f.sceneSeparate ? f.sceneTarget.framebuffer.get()
                                                      : f.frame.framebuffer.get());
    glViewport(0, 0, scene.width, scene.height);
    // glClear obeys the scissor box and the depth mask, so either one left over from earlier
    // drawing would leave part of the old picture or depth in place.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f.scene->Draw(world, scene.width, scene.height);
    f.stats.passMs.shadow = f.scene->stats().shadowMs;
    // The shadows are drawn inside Draw, so their time is taken out: 5 ms in all with 2 ms of
    // shadows leaves 3 for the scene.
    f.stats.passMs.scene = pass() - f.stats.passMs.shadow;

    if (f.sceneSeparate) {
        // Scaled up with bilinear filtering, or resolved sample by sample at the same size.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, f.sceneTarget.framebuffer.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, f.frame.framebuffer.get());
        // GL resolves a multisampled buffer only between rectangles of equal size, so
        // SceneBufferFor must not ask for samples and a different size together.
        const bool sameSize = scene.width == f.width && scene.height == f.height;
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, f.width, f.height,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    }
    f.stats.passMs.upscale = pass();
    // The UI goes on after the scaling, so text stays sharp at the window's full resolution even
    // when the scene is drawn smaller.
    glBindFramebuffer(GL_FRAMEBUFFER, f.frame.framebuffer.get());
    const AdLayerLayout ads = LayoutAdLayer(CurrentAdScreen(), f.width, f.height);
    f.ui->Draw(*f.scene, f.width, f.height, uiSeconds, f.Language(), &ads);
    f.stats.passMs.ui = pass();
    // Has to be set before the screenshot below, since CaptureFrame returns nothing until a frame
    // counts as rendered.
    f.rendered = true;
    f.stats.cameras = f.scene->stats().cameras;
    f.stats.drawCalls = f.scene->stats().drawCalls;
    f.stats.culled = f.scene->stats().culled;
    f.stats.uiDrawCalls = f.ui->drawCalls();
    f.stats.sceneWidth = scene.width;
    f.stats.sceneHeight = scene.height;
    f.stats.sceneSamples = scene.samples;
    const RenderStats& rs = f.scene->stats();
    f.stats.shadowCasters = rs.shadowCasters;
    f.stats.shadowMapsKept = rs.shadowMapsKept;
    f.stats.particles = rs.particles;
    f.stats.triangles = rs.triangles;
    f.stats.shadowTriangles = rs.shadowTriangles;
    f.stats.gpuBytes = rs.meshBytes + rs.textureBytes + rs.shadowBytes + f.ui->gpuBytes() +
                       TargetBytes(f.frame) + TargetBytes(f.sceneTarget);

    if (f.screenshotPending) {
        // Cleared before the attempt, so a picture that cannot be written is not tried again every
        // frame.
        f.screenshotPending = false;
        const std::filesystem::path path =
            std::filesystem::path(f.options.screenshotDirectory) / ScreenshotName();
        if (Screenshot(path.string()))
            Debug::Log("[frontend] screenshot " + path.string());
    }

    // Both sides have the same size, so this is a plain pixel copy into the window's back buffer,
    // which the swap then shows.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.frame.framebuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(f.window);
    // With vsync on, this can include the wait for the display.
    f.stats.passMs.present = pass();
    if (!f.warmed) {
        // The first picture (the splash) is up: build the scene's shader code for the quality
        // level now, so the menu's first frame does not.
        // Drawn into a target of the scene's own formats, so no picture gets a speck.
        f.warmed = true;
        RenderTarget speck;
        // Uses the scene's sample count and goes away at the end of this block. If it cannot be
        // made, the warm-up is skipped and not tried again, because warmed is already set.
        if (speck.Make(4, 4, f.sceneSize.samples)) {
            glBindFramebuffer(GL_FRAMEBUFFER, speck.framebuffer.get());
            f.scene->Warm(SceneQualityFor(QualitySettings::GetQualityLevel()));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // Then the textures, a few milliseconds a frame while the splash shows, and the meshes
    // made since (the menu's, made ahead) while the splash still shows.
    if (!f.startedWithSplash)
        f.startedWithSplash = SceneManager::activeBuildIndex() == kSplashBuildIndex;
    // Textures continue each frame until WarmTextures reports it is done, whichever scene is
    // active. Meshes wait for that, and are only warmed in a run that began on the splash and is
    // still showing it.
    if (!f.texturesWarmed) {
        f.texturesWarmed = f.scene->WarmTextures(kTextureWarmMsPerFrame);
    } else if (*f.startedWithSplash && SceneManager::activeBuildIndex() == kSplashBuildIndex) {
        f.scene->WarmMeshes(kMeshWarmMsPerFrame);
    }
}

// Reads the last finished frame back from the GPU with its top row first. The image is empty when
// the window is closed, or when nothing was drawn since the frame buffer was made.
RgbaImage Frontend::CaptureFrame() {
    Impl& f = *impl_;
    RgbaImage image;
    if (!isOpen() || !f.frame.framebuffer || !f.rendered)
        return image;
    image.width = f.frame.width;
    image.height = f.frame.height;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.frame.framebuffer.get());
    // Rows are packed without padding, to match `row`: 1280 pixels take 5120 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    // GL gives the bottom row first, so the rows are copied in reverse: at 720 lines, row 0 comes
    // from row 719.
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)),
                    row, image.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    // Blending leaves varying alpha in the frame; made opaque, the saved picture has no
    // see-through parts.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

// Saves the last drawn frame without drawing a new one; false when there is no frame yet or when
// WritePng fails.
bool Frontend::Screenshot(const std::string& path) {
    const RgbaImage image = CaptureFrame();
    if (image.empty()) {
        Debug::LogError("[frontend] no frame has been drawn yet; no screenshot " + path);
        return false;
    }
    return WritePng(path, image);
}

void Frontend::WaitForGpu() {
    if (isOpen())
        glFinish();
}

// Fullscreen here keeps the desktop's own video mode. The sizes are read again even after a
// failure, and the buffers follow at the next Render.
void Frontend::SetFullscreen(bool on) {
    if (!isOpen())
        return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("[frontend] fullscreen: ") + SDL_GetError());
    }
    impl_->UpdateSizes();
}

bool Frontend::fullscreen() const {
    return isOpen() && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// In window units, not pixels, and 0 by 0 when closed; use drawableWidth and drawableHeight for
// pixels.
void Frontend::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (isOpen())
        SDL_GetWindowSize(impl_->window, &width, &height);
}

// As last read by UpdateSizes; Close does not reset it.
int Frontend::drawableWidth() const {
    return impl_->width;
}
int Frontend::drawableHeight() const {
    return impl_->height;
}
// Refers to the live figures, which the next Render overwrites; copy them to compare frames.
const FrontendStats& Frontend::stats() const {
    return impl_->stats;
}

// Each step checks its own handle or flag, so this works after a partial Open and does nothing the
// second time.
void Frontend::Close() {
    Impl& f = *impl_;
    if (f.audio) {
        // The backend goes before the audio subsystem it was opened on; from here the borrowed
        // pointer would dangle.
        Audio::SetBackend(nullptr);
        f.audio = nullptr;
    }
    if (f.audioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        f.audioInitialised = false;
    }
    if (f.context) {
        // GL objects go while their context is still current.
        f.ui.reset();
        f.scene.reset();
        f.frame.Release();
        f.sceneTarget.Release();
        SDL_GL_DeleteContext(f.context);
        f.context = nullptr;
    }
    f.ui.reset();
    f.scene.reset();
    for (auto& [id, pad] : f.controllers)
        SDL_GameControllerClose(pad);
    f.controllers.clear();
    if (f.accelerometer) {
        SDL_SensorClose(f.accelerometer);
        f.accelerometer = nullptr;
    }
    if (f.window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(f.window);
        f.window = nullptr;
    }
    if (f.videoInitialised) {
        // Comes last, because SDL_Quit shuts down every subsystem and the handles above must be
        // closed before it.
        SDL_Quit();
        f.videoInitialised = false;
    }
    // Reset so that a later Open, with a new context, warms its shaders, textures and meshes again
    // and offers no screenshot before its first frame.
    f.rendered = false;
    f.sceneSeparate = false;
    f.warmed = false;
    f.texturesWarmed = false;
    f.startedWithSplash.reset();
}

}  // namespace kestrel::frontend
