#pragma once
/// The mission HUD: the pause and camera buttons, the seven on-screen driving controls wired to
/// the vehicle package's MobileButtons (pedals, handbrake, arrows, steering wheel, joystick),
/// the rewind button, the completion banner (`BustedText`), the clock display (`CarTimer`, which
/// the mission manager hides), the objective line, a place for a goal's confirm button, and
/// the HUD's own readouts: the time left with the two star thresholds marked, the speed in
/// km/h and a minimap of the track, the vehicle and its target.
///
/// Objects are named after the mission manager's fields ("PauseBtn", "Gas", "steering", ...).
/// The driving controls are built hidden: the mission manager shows the current scheme's set.

#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "game/localization/MenuStrings.h"

class GameManagerzz;

namespace kestrel {
class CameraManager;
class MobileButtons;
}  // namespace kestrel

namespace kestrel::scenes {

struct HudParts {
    GameObject* root = nullptr;
    GameObject* PauseBtn = nullptr;
    GameObject* CameraChangeBtn = nullptr;
    GameObject* Gas = nullptr;
    GameObject* Brake = nullptr;
    GameObject* Handbrake = nullptr;
    GameObject* Left = nullptr;
    GameObject* Right = nullptr;
    GameObject* steering = nullptr;
    GameObject* joyStick = nullptr;
    GameObject* RewindClickBtn = nullptr;
    GameObject* BustedText = nullptr;
    GameObject* CarTimer = nullptr;
    /// The HUD's own readouts: time left with the star thresholds, speed, minimap.
    GameObject* MissionClock = nullptr;
    GameObject* Speedometer = nullptr;
    GameObject* Minimap = nullptr;
    MobileButtons* mobileButtons = nullptr;
};

/// Builds the HUD under `canvas`; the buttons call `manager` (pause, rewind) and `cameras`
/// (camera change).
HudParts BuildHud(World& world, GameObject* canvas, GameManagerzz* manager, CameraManager* cameras,
                  const LabelTexts& objective);

/// A goal's confirm button (bottom centre, hidden until the goal shows it) named `name`.
Button* BuildConfirmButton(World& world, const HudParts& hud, const std::string& name,
                           const LabelTexts& label);

}  // namespace kestrel::scenes
