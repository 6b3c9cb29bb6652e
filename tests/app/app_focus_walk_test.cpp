// The menu walked to level 1 with the keyboard only and with a game controller's buttons only:
// the window's events go through the front-end's input mapping into the game, whose focus
// presses the same buttons a finger would.

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/focus.h"
#include "frontend/input_mapping.h"

namespace kestrel::app {
namespace {

class FocusWalk {
public:
    FocusWalk() : host_(HostOptions{}) {
        Debug::SetEcho(false);
        host_.Launch();
        Frames(90);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host_.Frame(1.0f / 60.0f);
    }
    /// One event, a frame, its release, a frame.
    void Key(int scancode) {
        mapper_.Apply(frontend::KeyEvent{scancode, true, false}, InputState::Get());
        Frames(1);
        mapper_.Apply(frontend::KeyEvent{scancode, false, false}, InputState::Get());
        Frames(1);
    }
    void Button(int button) {
        mapper_.Apply(frontend::ControllerButtonEvent{button, true}, InputState::Get());
        Frames(1);
        mapper_.Apply(frontend::ControllerButtonEvent{button, false}, InputState::Get());
        Frames(1);
    }
    /// The control the focus is shown on, or "(hidden)".
    std::string Focused() const {
        return UiFocus::visible() ? UiFocus::focused()->name : "(hidden)";
    }
    int scene() const { return SceneManager::activeBuildIndex(); }

private:
    GameHost host_;
    frontend::InputMapper mapper_;
};

/// A step of a walk: the input, then the control the focus is on afterwards.
struct Step {
    int input;
    const char* focused;
};

/// Walks with keys (scancodes) or with controller buttons, checking the focus after each step.
void Walk(FocusWalk& w, bool controller, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (controller) {
            w.Button(s.input);
        } else {
            w.Key(s.input);
        }
        w.Frames(10);
        ASSERT_EQ(w.Focused(), s.focused) << "after input " << s.input;
    }
}

/// Frames until the scene is `index`, at most `frames` of them.
bool WaitForScene(FocusWalk& w, int index, int frames) {
    for (int i = 0; i < frames && w.scene() != index; ++i)
        w.Frames(1);
    return w.scene() == index;
}

TEST(FocusWalkTest, TheKeyboardAloneWalksTheMenuToLevel1) {
    FocusWalk w;
    ASSERT_EQ(w.scene(), 1);
    Walk(w, false,
         {
             {SDL_SCANCODE_DOWN, "ShowPrivacyBtn"},  // the first key shows the focus
             {SDL_SCANCODE_RIGHT, "AgreeBtn"},
             {SDL_SCANCODE_RETURN, "ClaimBtn"},  // the daily reward comes up
             {SDL_SCANCODE_RETURN, "PlayBtn"},
             {SDL_SCANCODE_RETURN, "ModeInfoBtn"},
             {SDL_SCANCODE_ESCAPE, "PlayBtn"},  // back to the main menu
             {SDL_SCANCODE_RETURN, "ModeInfoBtn"},
             {SDL_SCANCODE_LEFT, "CityRescueBtn"},
             {SDL_SCANCODE_LEFT, "OffRoadRescueBtn"},
             {SDL_SCANCODE_RETURN, "LevelBtn1"},
             {SDL_SCANCODE_RETURN, "FinalSteeringBtn"},
             {SDL_SCANCODE_RIGHT, "FinalTouchBtn"},
             {SDL_SCANCODE_RIGHT, "FinalTiltBtn"},
             {SDL_SCANCODE_RIGHT, "FinalKeyboardBtn"},
             {SDL_SCANCODE_KP_ENTER, "(hidden)"},  // the level loads: nothing to focus
         });
    ASSERT_TRUE(WaitForScene(w, 2, 600));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 4);

    // The mission's first-run controls panel, over a stopped world.
    w.Frames(30);
    Walk(w, false,
         {
             {SDL_SCANCODE_DOWN, "steering"},
             {SDL_SCANCODE_RIGHT, "arrow"},
             {SDL_SCANCODE_RIGHT, "tilt"},
             {SDL_SCANCODE_RIGHT, "joyStick"},
             {SDL_SCANCODE_RIGHT, "Keyboard"},
             {SDL_SCANCODE_RETURN, "Keyboard"},
             {SDL_SCANCODE_DOWN, "ControlsOkBtn"},
             {SDL_SCANCODE_RETURN, "(hidden)"},
         });
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 4);

    // Driving with the keyboard scheme: the arrows steer and the focus stays hidden.
    w.Frames(120);
    ASSERT_EQ(Time::timeScale(), 1.0f);
    w.Key(SDL_SCANCODE_UP);
    EXPECT_FALSE(UiFocus::visible());
    // Escape pauses (the mission's own key); the stopped world leaves the arrows to the
    // pause dialogue, whose Resume button the focus presses.
    w.Key(SDL_SCANCODE_ESCAPE);
    w.Frames(60);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    w.Key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(w.Focused(), "ResumeBtn");
    EXPECT_TRUE(UiFocus::visible());
    w.Key(SDL_SCANCODE_RETURN);
    w.Frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(FocusWalkTest, ControllerButtonsAloneWalkTheMenuToLevel1) {
    FocusWalk w;
    ASSERT_EQ(w.scene(), 1);
    Walk(w, true,
         {
             {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ShowPrivacyBtn"},
             {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "AgreeBtn"},
             {SDL_CONTROLLER_BUTTON_A, "ClaimBtn"},
             {SDL_CONTROLLER_BUTTON_A, "PlayBtn"},
             {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "OptionsBtn"},
             {SDL_CONTROLLER_BUTTON_DPAD_UP, "PlayBtn"},
             {SDL_CONTROLLER_BUTTON_A, "ModeInfoBtn"},
             {SDL_CONTROLLER_BUTTON_B, "PlayBtn"},  // back to the main menu
             {SDL_CONTROLLER_BUTTON_A, "ModeInfoBtn"},
             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "CityRescueBtn"},
             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "OffRoadRescueBtn"},
             {SDL_CONTROLLER_BUTTON_A, "LevelBtn1"},
             {SDL_CONTROLLER_BUTTON_A, "FinalSteeringBtn"},
             {SDL_CONTROLLER_BUTTON_A, "(hidden)"},
         });
    ASSERT_TRUE(WaitForScene(w, 2, 600));
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 0);
}

}  // namespace
}  // namespace kestrel::app
