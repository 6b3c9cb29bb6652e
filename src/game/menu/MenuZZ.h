#pragma once
/// The menu scene's behaviour: one screen of panels shown and hidden by its button handlers
/// (main panel, mode choice, the Off-road and City Rescue level panels, truck choice, options,
/// exit dialogue), the level buttons and level start, the truck purchase, the sound and
/// vibration preferences and the control choice. When created it applies the first-run
/// language default; on iOS its first frame pays the two milestone bonuses once.
///
/// Handlers that click play `btn_click` on the menu's own AudioSource, only while
/// "Sound Status" reads exactly "True".

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"

class MyMenu;

class MenuZZ : public kestrel::Behaviour {
    KESTREL_COMPONENT(MenuZZ)
public:
    MenuZZ() = default;
    MenuZZ(const MenuZZ&) = default;

    // Panels.
    kestrel::Ref<kestrel::GameObject> MainMenu;
    kestrel::Ref<kestrel::GameObject> SelectMode;
    kestrel::Ref<kestrel::GameObject> OffRoadRescueSelectLevel;
    kestrel::Ref<kestrel::GameObject> CityRescueSelectLevel;
    kestrel::Ref<kestrel::GameObject> SelectTruck;
    kestrel::Ref<kestrel::GameObject> Option;
    kestrel::Ref<kestrel::GameObject> ExitPanel;
    /// Information text about the modes.
    kestrel::Ref<kestrel::GameObject> modeinfotext;
    // Sound and vibration display.
    kestrel::Ref<kestrel::GameObject> SondOffBtn;
    kestrel::Ref<kestrel::GameObject> SondONBtn;
    kestrel::Ref<kestrel::GameObject> BackgroundMusic;
    kestrel::Ref<kestrel::GameObject> VibrationOffBtn;
    kestrel::Ref<kestrel::GameObject> VibrationONBtn;
    /// The loading overlay.
    kestrel::Ref<kestrel::GameObject> LoadingPanel;
    kestrel::AudioClip btn_click;
    // Truck purchase.
    kestrel::Ref<kestrel::GameObject> UnLockCarBtn;
    /// The truck browser.
    kestrel::Ref<MyMenu> myMenuScript;
    /// Hides itself 0.5 s after being shown.
    kestrel::Ref<kestrel::GameObject> NotEnoghCoinsMsg;
    /// The truck panel's cash display.
    kestrel::Ref<kestrel::Text> ScoreText;
    /// The menu's own truck counter (0–4); nothing reads it.
    int truckCounter = 0;

    /// The device language read by the first-run language default.
    static kestrel::SystemLanguage SL;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Panels.
    void PlayBtn_Click();
    void PlayBackBtn_Click();
    void OptionBackBtn_Click();
    void OffRoadRescueBtn_Click();
    void OffRoadRescueBackBtn_Click();
    void CityRescueBtn_Click();
    void CityRescueBackBtn_Click();
    void TruckSelect_Back();
    void ExitBtnClick();
    void ExitNoClick();
    void ExitYesClick();
    void modeinfo();
    void CrossPromoBtn();
    void ShowLeaderBoardBtn_Click();
    void ShareBtnClick();
    void MoreBtnClick();

    // Level buttons: each chooses its level when unlocked.
    void LevelClick_1() { LevelClick(1); }
    void LevelClick_2() { LevelClick(2); }
    void LevelClick_3() { LevelClick(3); }
    void LevelClick_4() { LevelClick(4); }
    void LevelClick_5() { LevelClick(5); }
    void LevelClick_6() { LevelClick(6); }
    void LevelClick_7() { LevelClick(7); }
    void LevelClick_8() { LevelClick(8); }
    void LevelClick_9() { LevelClick(9); }
    void LevelClick_10() { LevelClick(10); }
    void LevelClick_11() { LevelClick(11); }
    void LevelClick_12() { LevelClick(12); }
    void LevelClick_13() { LevelClick(13); }
    void LevelClick_14() { LevelClick(14); }
    void LevelClick_15() { LevelClick(15); }
    void LevelClick_16() { LevelClick(16); }
    void LevelClick_17() { LevelClick(17); }
    void LevelClick_18() { LevelClick(18); }
    void LevelClick_19() { LevelClick(19); }
    void LevelClick_20() { LevelClick(20); }
    void LevelClick_21() { LevelClick(21); }
    void LevelClick_22() { LevelClick(22); }
    void LevelClick_23() { LevelClick(23); }
    void LevelClick_24() { LevelClick(24); }
    void LevelClick_25() { LevelClick(25); }
    void LevelClick_26() { LevelClick(26); }
    void LevelClick_27() { LevelClick(27); }
    void LevelClick_28() { LevelClick(28); }
    void LevelClick_29() { LevelClick(29); }
    void LevelClick_30() { LevelClick(30); }
    void LevelClick_31() { LevelClick(31); }

    // Level start.
    void ColorNext_Click();
    void SelFinalSteeringControls();
    void SelFinalTouchControls();
    void SelFinalTiltControls();
    void SelFinalKeyboardControls();
    void laodingScreen3();
    void ColorBack_Click();
    void SeelectFinalControlsBack_Click();

    // Trucks.
    void NextTruck_Select();
    void PreviousTruck_Select();
    void UnLockCar2_Click();

    // Options.
    void SoundBtn_Click();
    void VibrationBtn_Click();
    void SelSteeringControls();
    void SelTouchControls();
    void SelTiltControls();
    void SelJoyStickControls();
    void SelKeyboardControls();

    void Reflect(kestrel::Reflector& r) override;

private:
    enum class Panel { Keep, Show, Hide };
    /// Shows or hides the six panels of the panel table, in its column order.
    void SetPanels(Panel mainMenu, Panel selectMode, Panel offRoad, Panel city, Panel selectTruck,
                   Panel option);
    void LevelClick(int level);
    /// The final control buttons: store `code`, start the chosen level 3.5 s later.
    void SelFinalControls(int code);
    void SetControlSelect(int code);
    void ClickSound();

    /// Build index of the chosen level; 0 = none.
    int LevelCounter = 0;
};
