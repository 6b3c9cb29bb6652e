#pragma once
/// The mission dialogues, each a full-screen dimmer holding a panel, named after the mission
/// manager's fields:
///   PauseDialogue_English          resume, restart, menu and the control chooser (the five
///                                  scheme tiles of MyGameManager: steering, arrow, tilt,
///                                  joyStick, Keyboard);
///   LevelCompleteDialogue_English  three stars ("Star1"–"Star3", images off until lit), the
///                                  reward lines ("RealReward", "BonusReward", "TotalReward"),
///                                  menu, restart and next;
///   LevelFailDialogue_English      why, restart and menu;
///   RewardAdDialogue               the revive offer: watch a video (yes) or decline (no);
///   controlsPanel                  the first-run control choice (ControlsInStart; shown by it
///                                  on the very first run only);
///   Rate_Us_Panel                  the rate prompt (RateUsAndScript);
///   LoadingPanel                   the loading overlay, shown until the first frame hides it.
/// All but the loading overlay are built hidden.

#include <string>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "game/localization/MenuStrings.h"

class GameManagerzz;
class MyGameManager;

namespace kestrel::scenes {

struct DialogueParts {
    GameObject* PauseDialogue_English = nullptr;
    GameObject* LevelCompleteDialogue_English = nullptr;
    GameObject* LevelFailDialogue_English = nullptr;
    GameObject* RewardAdDialogue = nullptr;
    GameObject* controlsPanel = nullptr;
    GameObject* Rate_Us_Panel = nullptr;
    GameObject* LoadingPanel = nullptr;
    GameObject* ResumeBtn = nullptr;
    GameObject* NextBtn = nullptr;
};

/// Builds the dialogues under `canvas`, their buttons calling `manager` and the chooser tiles
/// `chooser` (which it fills in as well).
DialogueParts BuildDialogues(World& world, GameObject* canvas, GameManagerzz* manager,
                             MyGameManager* chooser, const LabelTexts& failReason);

/// A line of help in the pause dialogue's box (a machine's keys), in the row kept for it between
/// the control chooser and the desktop's Quit button; nullptr without the dialogue.
Text* AddPauseHelpLine(World& world, GameObject* pauseDialogue, std::string name,
                       const LabelTexts& text);
/// The loading overlay (the menu has one of its own): the game's name over a dark screen.
GameObject* BuildLoadingOverlay(World& world, GameObject* canvas, const char* name);

}  // namespace kestrel::scenes
