// The window's own events as the app sees them, on a private Xvfb display: going to the
// background and back, F12, quitting, screenshots, and the meshes uploaded while the splash
// shows.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "frontend/frontend.h"
#include "frontend/image.h"
#include "window_fixture.h"

namespace kestrel::frontend {
namespace {

// Each test gets a window of its own on the suite's shared display. Tests push SDL events,
// PumpEvents turns them into FrameEvents and input for state_, and NextFrame is called before
// state_ is asked about keys.
class WindowTest : public OnVirtualDisplay<640, 360> {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp and gtest skips the test body, but TearDown still runs, so
        // TearDown has to cope with a window that never opened and an empty dir_.
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        auto fake = std::make_unique<FakePlatform>();
        // Taken before the move empties fake. platform_ does not own the object and must not be
        // used once TearDown has replaced the platform.
        platform_ = fake.get();
        Platform::Set(std::move(fake));
        const char* tmp = std::getenv("KESTREL_TEST_TMP");
        // The process id keeps test programs running side by side apart: process 42 uses
        // window_test_42. Tests within one process share the name, one after the other.
        dir_ = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path()) /
               ("window_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        FrontendOptions options = WindowOptions();
        options.resizable = true;  // resizing is tested here
        options.screenshotDirectory = dir_.string();
        ASSERT_TRUE(frontend_.Open(options));
        state_.Reset();
        frontend_.PumpEvents(state_);  // whatever the window system sent on opening
    }
    // Undoes SetUp in reverse order. The directory has to go because the next test in this process
    // gets the same path, and Screenshots() would count the PNG files left in it.
    void TearDown() override {
        frontend_.Close();
        std::filesystem::remove_all(dir_);
        Platform::Set(nullptr);
    }
    // windowEvent matters for SDL_WINDOWEVENT only. SDL_PushEvent returns 1 when the event was
    // queued and 0 when a filter dropped it, so both a drop and an error fail here.
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Fills in the scancode but leaves the key code at 0, so a key that arrives was recognised by
    // its scancode.
    static void PushKey(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    int Screenshots() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            if (entry.path().extension() == ".png")
                ++n;
        }
        return n;
    }

    FakePlatform* platform_ = nullptr;
    std::filesystem::path dir_;
    InputState state_;
    Frontend frontend_;
    World world_;
};

TEST_F(WindowTest, TellsTheScreenSizeToThePlatform) {
    EXPECT_EQ(platform_->screenWidth(), 640);
    EXPECT_EQ(platform_->screenHeight(), 360);
}

TEST_F(WindowTest, FocusLostAndMinimisedSendTheAppToTheBackgroundOnce) {
    PushKey(SDL_SCANCODE_W, true);
    FrameEvents ev = frontend_.PumpEvents(state_);
    state_.NextFrame(0.016f);
    EXPECT_TRUE(state_.key(KeyCode::W));
    EXPECT_FALSE(ev.wentToBackground);

    // Both events wait for the same pump and make one change, from foreground to background.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    ev = frontend_.PumpEvents(state_);
    state_.NextFrame(0.016f);
    EXPECT_TRUE(ev.wentToBackground);
    EXPECT_TRUE(ev.inBackground);
    EXPECT_FALSE(state_.key(KeyCode::W)) << "a key held when focus went must not stay held";

    // With no new event the flag for the change falls back to false, while inBackground, the
    // lasting state, stays true.
    ev = frontend_.PumpEvents(state_);
    EXPECT_FALSE(ev.wentToBackground);
    EXPECT_TRUE(ev.inBackground);

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    ev = frontend_.PumpEvents(state_);
    EXPECT_TRUE(ev.cameToForeground);
    EXPECT_FALSE(ev.inBackground);
}

TEST_F(WindowTest, F12SavesTheNextFrameAndStillReachesTheGame) {
    PushKey(SDL_SCANCODE_F12, true);
    const FrameEvents ev = frontend_.PumpEvents(state_);
    state_.NextFrame(0.016f);
    EXPECT_TRUE(ev.screenshotRequested);
    EXPECT_TRUE(state_.keyDown(KeyCode::F12));
    // The key press only asks for the screenshot; the file is written by the Render that follows.
    EXPECT_EQ(Screenshots(), 0);
    frontend_.Render(world_);
    EXPECT_EQ(Screenshots(), 1);
    // The first Render used up the request, so a second frame must not save another file.
    frontend_.Render(world_);
    EXPECT_EQ(Screenshots(), 1);
}

TEST_F(WindowTest, ScreenshotNeedsADrawnFrame) {
    // Drops messages logged while the window opened, so that the count of 1 belongs to the failed
    // call alone.
    Debug::ClearCaptured();
    const std::string path = (dir_ / "shot.png").string();
    EXPECT_FALSE(frontend_.Screenshot(path));
    EXPECT_EQ(Debug::CountContaining("[frontend]"), 1u);
    frontend_.Render(world_);
    ASSERT_TRUE(frontend_.Screenshot(path));
    const std::optional<RgbaImage> shot = ReadPng(path);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 360);
    // A frame has been drawn by now, so the failure comes from the path: missing parent
    // directories are not created.
    EXPECT_FALSE(frontend_.Screenshot((dir_ / "no" / "such" / "dir.png").string()));
}

TEST_F(WindowTest, WhileTheSplashShowsNewLibraryMeshesAreUploadedAndAfterItNoLonger) {
    // Scenes are registered through static calls, not in world_, so leftovers are cleared first
    // and this test's own scenes at the end.
    SceneManager::UnregisterAll();
    SceneManager::Register(0, "Splash", [](World&) {});
    SceneManager::Register(1, "Menu", [](World&) {});
    world_.MakeCurrent();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world_.Frame(1.0f / 60.0f);
            frontend_.Render(world_, 0.0);
        }
    };
    // The splash's frames, until what is made ahead (the textures, the meshes there are) is
    // made.
    SceneManager::LoadScene(0);
    // Waits until gpuBytes has stayed the same for 10 frames in a row, at most 600 frames.
    // Readings of 300, 500, 500 give still = 0, 0, 1, and any later change sets it back to 0.
    // Without this wait, uploads still under way could pass for the new mesh.
    std::size_t held = 0;
    for (int i = 0, still = 0; i < 600 && still < 10; ++i) {
        frames(1);
        still = frontend_.stats().gpuBytes == held ? still + 1 : 0;
        held = frontend_.stats().gpuBytes;
    }
    // A mesh made while the splash shows (nothing draws it) goes to the GPU.
    MeshLibrary::Add("window_test_made_behind_the_splash", MeshBuilder::Box({1, 1, 1}));
    frames(2);
    EXPECT_GT(frontend_.stats().gpuBytes, held);
    // Once another scene shows, only what it draws is uploaded.
    SceneManager::LoadScene(1);
    frames(2);
    // Measured again, since changing the scene may itself alter the figure.
    held = frontend_.stats().gpuBytes;
    MeshLibrary::Add("window_test_made_after_the_splash", MeshBuilder::Box({2, 2, 2}));
    frames(3);
    EXPECT_EQ(frontend_.stats().gpuBytes, held);
    SceneManager::UnregisterAll();
}

TEST_F(WindowTest, CloseAsksToQuitAndClosingTwiceIsSafe) {
    Push(SDL_QUIT);
    EXPECT_TRUE(frontend_.PumpEvents(state_).quitRequested);
    frontend_.Close();
    frontend_.Close();
    EXPECT_FALSE(frontend_.isOpen());
    // No new SDL_QUIT was pushed: after Close, PumpEvents must still ask to quit, so that a loop
    // waiting for it ends.
    EXPECT_TRUE(frontend_.PumpEvents(state_).quitRequested);
}

}  // namespace
}  // namespace kestrel::frontend
