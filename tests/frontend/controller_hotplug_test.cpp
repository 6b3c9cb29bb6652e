// Game controllers plugged in while the window is open work at once, with a layout from SDL's
// own list or from a gamecontrollerdb.txt file; unplugged, they let go of what they held.
// Virtual joysticks (SDL's) stand in for the hardware, on a private Xvfb display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "frontend/frontend.h"
#include "window_fixture.h"

namespace kestrel::frontend {
namespace {

SDL_VirtualJoystickDesc PadDesc(SDL_JoystickType type, const char* name) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = static_cast<Uint16>(type);
    d.naxes = 2;
    d.nbuttons = 4;
    d.vendor_id = 0x1234;
    d.product_id = 0x5678;
    d.name = name;
    return d;
}

class ControllerHotplugTest : public OnVirtualDisplay<320, 180> {
protected:
    void SetUp() override {
        ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
        Platform::Set(std::make_unique<FakePlatform>());
        const char* tmp = std::getenv("KESTREL_TEST_TMP");
        dir_ = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path()) /
               ("controller_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        frontend_.Close();
        std::filesystem::remove_all(dir_);
        Platform::Set(nullptr);
    }
    /// Pumps a few times: virtual joysticks report on SDL's joystick update.
    void Pump() {
        for (int i = 0; i < 3; ++i) {
            frontend_.PumpEvents(state_);
            SDL_Delay(1);
        }
        state_.NextFrame(1.0f / 60.0f);
    }
    /// Plugs in a pad, presses and releases its first button, and says whether the game saw it
    /// as the controller's A.
    bool PressA(int device) {
        SDL_Joystick* stick = SDL_JoystickOpen(device);
        if (!stick)
            return false;
        Pump();
        SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
        Pump();
        const bool held = state_.key(KeyCode::JoystickButton0);
        SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
        Pump();
        const bool released = !state_.key(KeyCode::JoystickButton0);
        SDL_JoystickClose(stick);
        return held && released;
    }

    std::filesystem::path dir_;
    InputState state_;
    Frontend frontend_;
};

TEST_F(ControllerHotplugTest, APadPluggedInWhilePlayingWorksAtOnceWithALayoutFromTheFile) {
    // The plain joystick's GUID, for a layout line of our own.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const SDL_VirtualJoystickDesc plain = PadDesc(SDL_JOYSTICK_TYPE_UNKNOWN, "Kestrel Test Stick");
    int device = SDL_JoystickAttachVirtualEx(&plain);
    ASSERT_GE(device, 0) << SDL_GetError();
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    ASSERT_FALSE(SDL_IsGameController(device)) << "SDL already knows the test stick";
    SDL_JoystickDetachVirtual(device);
    const std::filesystem::path db = dir_ / "gamecontrollerdb.txt";
    // SDL reads the lines of its own platform only, as the published database has them.
    std::ofstream(db) << "# a layout for the test stick\n"
                      << guid
                      << ",Kestrel Test Stick,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
                         "platform:Linux,\n";

    FrontendOptions options = WindowOptions();
    options.controllerMappingFiles = {(dir_ / "missing.txt").string(), db.string()};
    ASSERT_TRUE(frontend_.Open(options));
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the window's own reference stays
    Pump();

    // Plugged in after the window opened: a controller at once, by the file's layout.
    device = SDL_JoystickAttachVirtualEx(&plain);
    ASSERT_GE(device, 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(device));
    EXPECT_TRUE(PressA(device));

    // A pad SDL has a layout for itself.
    const SDL_VirtualJoystickDesc gamepad =
        PadDesc(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Kestrel Test Pad");
    const int second = SDL_JoystickAttachVirtualEx(&gamepad);
    ASSERT_GE(second, 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(second));
    EXPECT_TRUE(PressA(second));

    // Unplugged while a button is held: the game lets go of it.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(state_.key(KeyCode::JoystickButton0));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    Pump();
    EXPECT_FALSE(state_.key(KeyCode::JoystickButton0));
}

}  // namespace
}  // namespace kestrel::frontend
