/*
 * Drives the main menu: which panel is visible, which level and control scheme are chosen, truck
 * purchases and the sound and vibration options. Button handlers route panel changes through
 * SetPanels and store choices in PlayerPrefs, from which Update redraws the option buttons each
 * frame. A level press only records a build index in LevelCounter; the scene is loaded later, at
 * once by ColorNext_Click or after a delay by SelFinalControls. Start must run before the
 * handlers, because it resets the counters and brings the on/off settings into the two values that
 * the other methods test for.
 */
#include "game/menu/MenuZZ.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/store/player_prefs.h"
#include "game/config/OutboundLinks.h"
#include "game/localization/GameLanguage.h"
#include "game/menu/AndroidSystem.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/menu/TruckCatalogue.h"
#include "game/mission/ControlScheme.h"
#include "game/mission/LoadingRoutine.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::PlayerPrefs;
using MenuObjects::SetShown;

// Static, so the value is shared by all instances and survives scene changes; Awake hands it to
// the first-run language default.
kestrel::SystemLanguage MenuZZ::SL = kestrel::SystemLanguage::Unknown;

// The language is listed by its enumerator value.
static_assert(sizeof(kestrel::SystemLanguage) == sizeof(int));
// The registrar takes an int pointer, hence the cast; the size check above stops the build if the
// enumeration ever has a different width.
static ::kestrel::StaticFieldRegistrar kestrel_static_MenuZZ_SL(
    "MenuZZ.SL", reinterpret_cast<int*>(&MenuZZ::SL));

namespace {

constexpr float kFinalControlsDelay = 3.5f;
// Cash amounts paid by Start for reaching "UnlockedLevel6" and "UnlockedLevel16".
constexpr int kAchive1Bonus = 2000;
constexpr int kAchive2Bonus = 4000;

/// "False" stays "False"; every other value becomes "True".
void NormaliseOnOff(std::string_view key) {
    // A key that was never written does not read "False", so a first run stores "True".
    // ToggleOnOff and ClickSound depend on this, since they compare with the exact words.
    PlayerPrefs::SetString(key, PlayerPrefs::GetString(key) == "False" ? "False" : "True");
    PlayerPrefs::Save();
}

/// "False" ⇄ "True"; any other value is left unchanged.
void ToggleOnOff(std::string_view key) {
    // Read once before writing, so the value just stored cannot be toggled straight back by the
    // second test.
    const std::string value = PlayerPrefs::GetString(key);
    if (value == "False") {
        PlayerPrefs::SetString(key, "True");
        PlayerPrefs::Save();
    } else if (value == "True") {
        PlayerPrefs::SetString(key, "False");
        PlayerPrefs::Save();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MenuZZ::Awake() {
    // The clock at normal speed.
    kestrel::Time::SetTimeScale(1.0f);
    // The first-run language default.
    GameLanguage::ApplyFirstRunDefault(SL);
}

// Brings the menu to a known state whichever scene was left before. Option, ExitPanel and
// LoadingPanel are not touched, so they keep the state the scene gives them.
void MenuZZ::Start() {
    // Normal speed, spinner off, sound on.
    kestrel::Time::SetTimeScale(1.0f);
    // Ends the activity indicator that may still be running from a level load.
    kestrel::Handheld::StopActivityIndicator();
    kestrel::AudioListener::SetPause(false);
    // Only the main menu shown.
    SetShown(MainMenu, true);
    SetShown(SelectMode, false);
    SetShown(OffRoadRescueSelectLevel, false);
    SetShown(CityRescueSelectLevel, false);
    SetShown(SelectTruck, false);
    // No level chosen, the first truck on display.
    LevelCounter = 0;
    truckCounter = 0;
    // Sound and vibration read "True" unless set to "False".
    NormaliseOnOff("Sound Status");
    NormaliseOnOff("Vibration");
    // iOS milestone bonuses, each paid once. Other platforms never read the keys.
    if (kestrel::Application::platform() == kestrel::RuntimePlatform::IPhonePlayer) {
        // SetCash adds to the balance, and the flag written after it keeps the next menu visit
        // from paying again. The two bonuses are independent: if both levels are unlocked and
        // neither is paid, one start adds 2000 + 4000 = 6000.
        if (PlayerPrefs::GetInt("Achive1DB") == 0 && PlayerPrefs::GetInt("UnlockedLevel6") == 1) {
            PlayerPrefManager::SetCash(kAchive1Bonus);
            PlayerPrefs::SetInt("Achive1DB", 1);
        }
        if (PlayerPrefs::GetInt("Achive2DB") == 0 && PlayerPrefs::GetInt("UnlockedLevel16") == 1) {
            PlayerPrefManager::SetCash(kAchive2Bonus);
            PlayerPrefs::SetInt("Achive2DB", 1);
        }
    }
}

// Polls the stored settings instead of being told of changes, so a toggle shows by the next frame.
// Only the exact word "False" counts as off, and each pair of buttons has one member visible at a
// time.
void MenuZZ::Update() {
    // Sound and vibration display.
    const bool soundOff = PlayerPrefs::GetString("Sound Status") == "False";
    SetShown(SondOffBtn, soundOff);
    SetShown(SondONBtn, !soundOff);
    // The music follows the setting by having its whole object switched on or off.
    SetShown(BackgroundMusic, !soundOff);
    const bool vibrationOff = PlayerPrefs::GetString("Vibration") == "False";
    SetShown(VibrationOffBtn, vibrationOff);
    SetShown(VibrationONBtn, !vibrationOff);
}

void MenuZZ::OnDisable() {
    // A pending delayed level start.
    CancelInvoke("laodingScreen3");
}

void MenuZZ::OnApplicationPause(bool paused) {
    // Resuming sets the scale to 1, not to a remembered value; this fits the menu, which Awake and
    // Start also put at 1.
    kestrel::Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

void MenuZZ::ClickSound() {
    // Needs the exact word "True", so an unset key is silent until Start has normalised it.
    if (PlayerPrefs::GetString("Sound Status") != "True")
        return;
    if (kestrel::AudioSource* source = GetComponent<kestrel::AudioSource>())
        source->PlayOneShot(btn_click);
    else
        kestrel::Debug::LogWarning("[menu] MenuZZ has no AudioSource for its click");
}

// ---------------------------------------------------------------------------------------------
// Panels

void MenuZZ::SetPanels(Panel mainMenu, Panel selectMode, Panel offRoad, Panel city,
                       Panel selectTruck, Panel option) {
    // Keep makes no call at all, so that panel stays as it was; Show and Hide become true and
    // false. Arguments are matched to panels by position only, so a swapped pair would still
    // compile.
    const auto apply = [](const kestrel::Ref<kestrel::GameObject>& panel, Panel p) {
        if (p != Panel::Keep)
            SetShown(panel, p == Panel::Show);
    };
    apply(MainMenu, mainMenu);
    apply(SelectMode, selectMode);
    apply(OffRoadRescueSelectLevel, offRoad);
    apply(CityRescueSelectLevel, city);
    apply(SelectTruck, selectTruck);
    apply(Option, option);
}

// Columns: MainMenu, SelectMode, Off-road panel, City panel, SelectTruck, Option.

void MenuZZ::PlayBtn_Click() {
    SetPanels(Panel::Hide, Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::PlayBackBtn_Click() {
    SetPanels(Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::OptionBackBtn_Click() {
    SetPanels(Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::OffRoadRescueBtn_Click() {
    // Keep is enough for the main menu, truck and option panels when this is reached through
    // PlayBtn_Click, which has already hidden them.
    SetPanels(Panel::Keep, Panel::Hide, Panel::Show, Panel::Hide, Panel::Keep, Panel::Keep);
}

void MenuZZ::OffRoadRescueBackBtn_Click() {
    SetPanels(Panel::Hide, Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::CityRescueBtn_Click() {
    // The City Rescue panel opens once level 16 has been cleared.
    if (PlayerPrefs::GetInt("UnlockedLevel17") != 1)
        return;
    SetPanels(Panel::Keep, Panel::Hide, Panel::Hide, Panel::Show, Panel::Keep, Panel::Keep);
}

void MenuZZ::CityRescueBackBtn_Click() {
    SetPanels(Panel::Hide, Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::TruckSelect_Back() {
    // Goes back to the mode selection, not to the main menu.
    SetPanels(Panel::Hide, Panel::Show, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    ClickSound();
}

void MenuZZ::ExitBtnClick() {
    // The exit dialogue is not one of the panels SetPanels handles, so it opens over whatever is
    // showing and ExitNoClick simply uncovers it.
    SetShown(ExitPanel, true);
}

void MenuZZ::ExitNoClick() {
    SetShown(ExitPanel, false);
}

void MenuZZ::ExitYesClick() {
    // On Android the exit saves the store and then ends the process directly; other platforms go
    // through the engine's own quit.
    if (kestrel::Application::platform() == kestrel::RuntimePlatform::Android)
        AndroidSystem::Exit(0);
    else
        kestrel::Application::Quit();
}

void MenuZZ::modeinfo() {
    // Nothing in the menu hides it again.
    SetShown(modeinfotext, true);
}

void MenuZZ::CrossPromoBtn() {
    // The page of the first promoted game's button.
    OutboundLinks::OpenOnAndroid(OutboundLinks::Current().promotedGame1);
}

void MenuZZ::ShowLeaderBoardBtn_Click() {}

void MenuZZ::ShareBtnClick() {}

void MenuZZ::MoreBtnClick() {}

// ---------------------------------------------------------------------------------------------
// Level buttons and level start

void MenuZZ::LevelClick(int level) {
    // Levels 1 and 17, the first of each panel, need no key; every other level's key is
    // "UnlockedLevel" + its number.
    const bool gated = level != 1 && level != 17;
    // For levels 1 and 17 the key is not even read. Level 6, for example, needs "UnlockedLevel6"
    // to be exactly 1.
    const bool unlocked =
        !gated || PlayerPrefs::GetInt("UnlockedLevel" + std::to_string(level)) == 1;
    if (unlocked) {
        // Level 1 is stored as 2 and level 31 as 32. Nothing is loaded yet, and a press on a
        // locked level leaves the earlier choice in place.
        LevelCounter = level + 1;  // its build index
        if (level == 21 || level == 23)
            kestrel::Debug::Log("New Level");
    } else if (level == 5) {
        return;  // level 5's locked button is silent
    }
    // Reached by unlocked levels and by locked ones other than 5, so a click does not mean that a
    // level was chosen.
    ClickSound();
}

void MenuZZ::ColorNext_Click() {
    // The loading overlay.
    SetShown(LoadingPanel, true);
    // Every panel hidden.
    SetPanels(Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
    // With no level chosen this loads build index 0, the splash, which comes back here.
    StartCoroutine(Load());
    // Requests the level straight away, without the wait that SelFinalControls adds.
    kestrel::SceneManager::LoadScene(LevelCounter);
    ClickSound();
}

// Common path of the four SelFinal handlers below: it stores the scheme before the level starts,
// then schedules the load. The panels are left as they are, and only the loading overlay is added.
void MenuZZ::SelFinalControls(int code) {
    // The loading overlay.
    SetShown(LoadingPanel, true);
    // The chosen control scheme, for the mission.
    PlayerPrefs::SetInt("ControlSelect", code);
    // Sound on.
    kestrel::AudioListener::SetPause(false);
    // Comes after the listener is unpaused, so the click can be heard.
    ClickSound();
    // The chosen level loads 3.5 s later.
    Invoke("laodingScreen3", kFinalControlsDelay);
    // The loading spinner meanwhile.
    StartCoroutine(Load());
}

void MenuZZ::SelFinalSteeringControls() {
    // The SelFinal handlers differ only in the code they pass. The joystick scheme has no such
    // handler and is chosen through SelJoyStickControls.
    SelFinalControls(ControlScheme::SteeringWheel);
}

void MenuZZ::SelFinalTouchControls() {
    SelFinalControls(ControlScheme::TouchButtons);
}

void MenuZZ::SelFinalTiltControls() {
    SelFinalControls(ControlScheme::Tilt);
}

void MenuZZ::SelFinalKeyboardControls() {
    SelFinalControls(ControlScheme::Keyboard);
}

// Called by name from SelFinalControls and cancelled by name in OnDisable, so the three spellings
// must agree. LevelCounter is read when the delay ends, not when the button was pressed.
void MenuZZ::laodingScreen3() {
    kestrel::SceneManager::LoadScene(LevelCounter);
}

void MenuZZ::ColorBack_Click() {
    // Drops the chosen level, so a new one must be picked before ColorNext_Click loads anything
    // but build index 0.
    LevelCounter = 0;
    SetPanels(Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Show, Panel::Hide);
    ClickSound();
}

void MenuZZ::SeelectFinalControlsBack_Click() {
    // Hides all six panels but, unlike ColorBack_Click, keeps the chosen level.
    SetPanels(Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide, Panel::Hide);
}

// ---------------------------------------------------------------------------------------------
// Trucks

void MenuZZ::NextTruck_Select() {
    // Never beyond the last truck (4).
    if (truckCounter < TruckCatalogue::Count - 1)
        truckCounter += 1;
    // Clicks even at the end of the list, where the counter stays put: at 4 the test 4 < 4 fails.
    ClickSound();
}

void MenuZZ::PreviousTruck_Select() {
    // Stops at the first truck; the list does not wrap round.
    if (truckCounter > 0)
        truckCounter -= 1;
    ClickSound();
}

// Buys the truck shown by the truck browser, using the browser's truckCounter and not the field of
// the same name here. Every refusal returns before anything is changed except the message.
// SetRemCash takes the balance that remains, not the price, whereas SetCash adds to it.
void MenuZZ::UnLockCar2_Click() {
    if (!myMenuScript) {
        kestrel::Debug::LogError("[menu] UnLockCar2_Click: no truck browser (myMenuScript)");
        return;
    }
    // The truck on display; the free truck and any index outside 1–4 buy nothing.
    const int c = myMenuScript->truckCounter;
    const TruckOffer* truck = TruckCatalogue::Find(c);
    // Must precede any use of the offer, since an index without a catalogue entry gives a null
    // pointer.
    if (c == 0 || !truck)
        return;
    // Not enough cash: say so and buy nothing.
    const int cash = PlayerPrefManager::GetCash();
    // Cash equal to the price is enough and leaves a balance of 0.
    if (cash < truck->price) {
        SetShown(NotEnoghCoinsMsg, true);
        return;
    }
    // The truck can now be customised and selected.
    SetShown(myMenuScript->customizationPanel, true);
    SetShown(myMenuScript->TruckSelectBtn, true);
    // The buy button goes away in the same press, while the two objects shown above belong to the
    // browser.
    SetShown(UnLockCarBtn, false);
    // Pay the price.
    PlayerPrefManager::SetRemCash(cash - truck->price);
    // The cash display follows.
    if (ScoreText)
        ScoreText->text = std::to_string(PlayerPrefManager::GetCash());
    // The truck is bought.
    PlayerPrefs::SetInt(truck->boughtFlag, 1);
}

// ---------------------------------------------------------------------------------------------
// Options

void MenuZZ::SoundBtn_Click() {
    // Must run before ClickSound, which reads the value stored here.
    ToggleOnOff("Sound Status");
    // Switching sound on clicks, switching it off does not.
    ClickSound();
}

void MenuZZ::VibrationBtn_Click() {
    ToggleOnOff("Vibration");
    // Whether this clicks depends on the sound setting, not on the vibration setting just changed.
    ClickSound();
}

void MenuZZ::SetControlSelect(int code) {
    // Writes the same key as SelFinalControls but starts no level; the last writer decides the
    // scheme.
    PlayerPrefs::SetInt("ControlSelect", code);
    ClickSound();
}

void MenuZZ::SelSteeringControls() {
    SetControlSelect(ControlScheme::SteeringWheel);
}

void MenuZZ::SelTouchControls() {
    SetControlSelect(ControlScheme::TouchButtons);
}

void MenuZZ::SelTiltControls() {
    SetControlSelect(ControlScheme::Tilt);
}

void MenuZZ::SelJoyStickControls() {
    SetControlSelect(ControlScheme::Joystick);
}

void MenuZZ::SelKeyboardControls() {
    SetControlSelect(ControlScheme::Keyboard);
}

// ---------------------------------------------------------------------------------------------

void MenuZZ::Reflect(kestrel::Reflector& r) {
    // Members are registered under their names exactly as spelled. Methods started through Invoke
    // are looked up by such a name, so a rename has to change the registration and the string
    // together.
    Behaviour::Reflect(r);
    KESTREL_FIELD(MainMenu);
    KESTREL_FIELD(SelectMode);
    KESTREL_FIELD(OffRoadRescueSelectLevel);
    KESTREL_FIELD(CityRescueSelectLevel);
    KESTREL_FIELD(SelectTruck);
    KESTREL_FIELD(Option);
    KESTREL_FIELD(ExitPanel);
    KESTREL_FIELD(modeinfotext);
    KESTREL_FIELD(SondOffBtn);
    KESTREL_FIELD(SondONBtn);
    KESTREL_FIELD(BackgroundMusic);
    KESTREL_FIELD(VibrationOffBtn);
    KESTREL_FIELD(VibrationONBtn);
    KESTREL_FIELD(LoadingPanel);
    r.field("btn_click", btn_click.name);  // the clip is reflected by its name
    KESTREL_FIELD(UnLockCarBtn);
    KESTREL_FIELD(myMenuScript);
    KESTREL_FIELD(NotEnoghCoinsMsg);
    KESTREL_FIELD(ScoreText);
    // Start sets both counters to 0, so values given to them in the scene last only until then.
    KESTREL_FIELD(LevelCounter);
    KESTREL_FIELD(truckCounter);

    KESTREL_METHOD(PlayBtn_Click);
    KESTREL_METHOD(PlayBackBtn_Click);
    KESTREL_METHOD(OptionBackBtn_Click);
    KESTREL_METHOD(OffRoadRescueBtn_Click);
    KESTREL_METHOD(OffRoadRescueBackBtn_Click);
    KESTREL_METHOD(CityRescueBtn_Click);
    KESTREL_METHOD(CityRescueBackBtn_Click);
    KESTREL_METHOD(TruckSelect_Back);
    KESTREL_METHOD(ExitBtnClick);
    KESTREL_METHOD(ExitNoClick);
    KESTREL_METHOD(ExitYesClick);
    KESTREL_METHOD(modeinfo);
    KESTREL_METHOD(CrossPromoBtn);
    KESTREL_METHOD(ShowLeaderBoardBtn_Click);
    KESTREL_METHOD(ShareBtnClick);
    KESTREL_METHOD(MoreBtnClick);

    // One handler name for each level from 1 to 31; a further level needs its own entry here
    // before a button can be bound to it by name.
    KESTREL_METHOD(LevelClick_1);
    KESTREL_METHOD(LevelClick_2);
    KESTREL_METHOD(LevelClick_3);
    KESTREL_METHOD(LevelClick_4);
    KESTREL_METHOD(LevelClick_5);
    KESTREL_METHOD(LevelClick_6);
    KESTREL_METHOD(LevelClick_7);
    KESTREL_METHOD(LevelClick_8);
    KESTREL_METHOD(LevelClick_9);
    KESTREL_METHOD(LevelClick_10);
    KESTREL_METHOD(LevelClick_11);
    KESTREL_METHOD(LevelClick_12);
    KESTREL_METHOD(LevelClick_13);
    KESTREL_METHOD(LevelClick_14);
    KESTREL_METHOD(LevelClick_15);
    KESTREL_METHOD(LevelClick_16);
    KESTREL_METHOD(LevelClick_17);
    KESTREL_METHOD(LevelClick_18);
    KESTREL_METHOD(LevelClick_19);
    KESTREL_METHOD(LevelClick_20);
    KESTREL_METHOD(LevelClick_21);
    KESTREL_METHOD(LevelClick_22);
    KESTREL_METHOD(LevelClick_23);
    KESTREL_METHOD(LevelClick_24);
    KESTREL_METHOD(LevelClick_25);
    KESTREL_METHOD(LevelClick_26);
    KESTREL_METHOD(LevelClick_27);
    KESTREL_METHOD(LevelClick_28);
    KESTREL_METHOD(LevelClick_29);
    KESTREL_METHOD(LevelClick_30);
    KESTREL_METHOD(LevelClick_31);

    KESTREL_METHOD(ColorNext_Click);
    KESTREL_METHOD(SelFinalSteeringControls);
    KESTREL_METHOD(SelFinalTouchControls);
    KESTREL_METHOD(SelFinalTiltControls);
    KESTREL_METHOD(SelFinalKeyboardControls);
    // Registered for the delayed call in SelFinalControls.
    KESTREL_METHOD(laodingScreen3);
    KESTREL_METHOD(ColorBack_Click);
    KESTREL_METHOD(SeelectFinalControlsBack_Click);

    KESTREL_METHOD(NextTruck_Select);
    KESTREL_METHOD(PreviousTruck_Select);
    KESTREL_METHOD(UnLockCar2_Click);

    KESTREL_METHOD(SoundBtn_Click);
    KESTREL_METHOD(VibrationBtn_Click);
    KESTREL_METHOD(SelSteeringControls);
    KESTREL_METHOD(SelTouchControls);
    KESTREL_METHOD(SelTiltControls);
    KESTREL_METHOD(SelJoyStickControls);
    KESTREL_METHOD(SelKeyboardControls);
}
