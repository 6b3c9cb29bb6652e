#include "game/mission/GameManagerzz.h"

#include <array>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/levels/Level10Clear.h"
#include "game/levels/Level11Clear.h"
#include "game/levels/Level12Clear.h"
#include "game/levels/Level13Clear.h"
#include "game/levels/Level14Clear.h"
#include "game/levels/Level15Clear.h"
#include "game/levels/Level16Clear.h"
#include "game/levels/Level17Clear.h"
#include "game/levels/Level18Clear.h"
#include "game/levels/Level19Clear.h"
#include "game/levels/Level3Clear.h"
#include "game/levels/Level4Clear.h"
#include "game/levels/Level5Clear.h"
#include "game/levels/Level6Clear.h"
#include "game/levels/Level7Clear.h"
#include "game/levels/Level8Clear.h"
#include "game/levels/Level9Clear.h"
#include "game/levels/RescueLevel1Clear.h"
#include "game/levels/RescueLevel2LevelClear.h"
#include "game/levels/VehicleDrop.h"
#include "game/mission/ControlScheme.h"
#include "game/mission/LoadingRoutine.h"
#include "game/mission/MyGameManager.h"
#include "game/mission/PlayerPrefManager.h"
#include "services/analytics/custom_analytics.h"
#include "services/rewind/time_rewind.h"

using kestrel::GameObject;
using kestrel::PlayerPrefs;
using kestrel::Ref;
using kestrel::Time;

bool GameManagerzz::isPause = false;
bool GameManagerzz::LevelClear = false;
int GameManagerzz::MobileControlCounter = 0;
KESTREL_STATIC_FIELD(GameManagerzz, isPause);
KESTREL_STATIC_FIELD(GameManagerzz, LevelClear);
KESTREL_STATIC_FIELD(GameManagerzz, MobileControlCounter);

namespace {

// Delays, seconds of game time.
constexpr float kMobileControlsDelay = 2.0f;
constexpr float kCompletionDialogueDelay = 2.5f;
constexpr float kWorldStopAfterCompletion = 5.5f;
constexpr float kWorldStopAfterFailure = 6.5f;
constexpr float kPauseSettleDelay = 0.5f;
constexpr float kMenuDelay = 0.5f;
constexpr float kRewindLength = 5.0f;
constexpr float kFreezeAfterRewind = 1.0f;
constexpr float kReviveOfferAfter = 4.5f;

constexpr int kMenuBuildIndex = 1;
constexpr int kFirstMission = 2;
constexpr int kLastMission = 32;

/// Shows or hides a scene object; a reference the scene left empty is skipped (the required
/// ones are reported once, on the first frame).
void Show(const Ref<GameObject>& target, bool shown) {
    if (GameObject* go = target.get())
        go->SetActive(shown);
}

/// Hides an optional object only where it is present and active.
void HideIfActive(const Ref<GameObject>& target) {
    if (GameObject* go = target.get(); go && go->activeSelf())
        go->SetActive(false);
}

kestrel::TimeRewind* Rewind() {
    return kestrel::TimeRewind::Current();
}

/// Shows the text of a named part of the completion dialogue.
void SetRewardText(const char* objectName, int value) {
    GameObject* go = GameObject::Find(objectName);
    kestrel::Text* text = go ? go->GetComponent<kestrel::Text>() : nullptr;
    if (!text) {
        kestrel::Debug::LogWarning(std::string("[mission] completion dialogue has no text \"") +
                                   objectName + "\"");
        return;
    }
    text->text = ":" + std::to_string(value);
}

void EnableStar(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    kestrel::Image* image = go ? go->GetComponent<kestrel::Image>() : nullptr;
    if (!image) {
        kestrel::Debug::LogWarning(std::string("[mission] completion dialogue has no image \"") +
                                   objectName + "\"");
        return;
    }
    image->SetEnabled(true);
}

/// The goals' own flags, in the order the per-frame pass polls them.
constexpr std::array<bool*, 19> kObjectiveFlags = {
    &RescueLevel1Clear::LevelClear, &RescueLevel2LevelClear::LevelClear,
    &Level4Clear::LevelClear,       &Level3Clear::LevelClear,
    &Level5Clear::LevelClear,       &Level6Clear::LevelClear,
    &Level7Clear::LevelClear,       &Level8Clear::LevelClear,
    &Level9Clear::LevelClear,       &Level10Clear::LevelClear,
    &Level11Clear::LevelClear,      &Level12Clear::LevelClear,
    &Level13Clear::LevelClear,      &Level14Clear::LevelClear,
    &Level15Clear::LevelClear,      &Level16Clear::LevelClear,
    &Level17Clear::LevelClear,      &Level18Clear::LevelClear,
    &Level19Clear::LevelClear,
};

}  // namespace

void GameManagerzz::ClearObjectiveFlags() {
    for (bool* flag : kObjectiveFlags)
        *flag = false;
}

int GameManagerzz::BuildIndex() {
    return kestrel::SceneManager::activeBuildIndex();
}

void GameManagerzz::SendLevelEvent(std::string_view prefix) const {
    kestrel::CustomAnalytics::Event(std::string(prefix) + std::to_string(BuildIndex() - 1));
}

void GameManagerzz::ShowAdCallerBanner(bool shown) {
    if (AdsCallerManager* caller = AdCallerScriptComboObj.get())
        shown ? caller->ShowBanner() : caller->HideBanner();
}

void GameManagerzz::ShowBannerHolder(bool shown) {
    if (RectangleBannerAd_aa* holder = rectangleBannerAd_aa_Script.get())
        shown ? holder->ShowBanner() : holder->HideBanner();
}

void GameManagerzz::ShowPauseButtons() {
    Show(PauseBtn, true);
    if (CameraChangeBtn)
        Show(CameraChangeBtn, true);
}

void GameManagerzz::HidePauseButtons() {
    HideIfActive(PauseBtn);
    HideIfActive(CameraChangeBtn);
}

void GameManagerzz::ClickSound() {
    if (PlayerPrefs::GetString("Sound Status") != "True")
        return;
    if (kestrel::AudioSource* source = GetComponent<kestrel::AudioSource>())
        source->PlayOneShot(btn_click);
    else
        kestrel::Debug::LogWarning("[mission] GameManagerzz has no AudioSource for its click");
}

// ---------------------------------------------------------------------------------------------
// Creation, first frame

void GameManagerzz::Awake() {
    // The clock at normal speed (the last scene may have stopped it).
    Time::SetTimeScale(1.0f);
    // Banner holder, ad caller and the control-scheme manager of the scene.
    rectangleBannerAd_aa_Script = kestrel::FindObjectOfType<RectangleBannerAd_aa>();
    AdCallerScriptComboObj = kestrel::FindObjectOfType<AdsCallerManager>();
    myGameManagerScript = kestrel::FindObjectOfType<MyGameManager>();
    IsAlreadyPaused = false;
}

void GameManagerzz::Start() {
    // A broken scene is reported once; every use below skips what is missing.
    const std::pair<const char*, const Ref<GameObject>*> required[] = {
        {"PauseBtn", &PauseBtn},
        {"Gas", &Gas},
        {"Brake", &Brake},
        {"Handbrake", &Handbrake},
        {"Left", &Left},
        {"Right", &Right},
        {"steering", &steering},
        {"joyStick", &joyStick},
        {"BustedText", &BustedText},
        {"PauseDialogue_English", &PauseDialogue_English},
        {"LevelCompleteDialogue_English", &LevelCompleteDialogue_English},
        {"LevelFailDialogue_English", &LevelFailDialogue_English},
        {"RewindClickBtn", &RewindClickBtn},
        {"RewardAdDialogue", &RewardAdDialogue},
        {"Rate_Us_Panel", &Rate_Us_Panel},
    };
    for (const auto& [name, ref] : required) {
        if (!*ref)
            kestrel::Debug::LogWarning(std::string("[mission] GameManagerzz.") + name +
                                       " is not set in this scene; it is skipped");
    }

    // Normal speed, spinner off, sound on, not paused.
    Time::SetTimeScale(1.0f);
    kestrel::Handheld::StopActivityIndicator();
    kestrel::AudioListener::SetPause(false);
    IsAlreadyPaused = false;
    // No banners while driving.
    ShowAdCallerBanner(false);
    ShowBannerHolder(false);
    // The level's full time, kept for the star thresholds.
    timeCalculated = CarBustedtimer;
    // No rewarded-video outcome carried over.
    PlayerPrefs::SetInt("RewardWacthed", 0);
    isPause = false;
    // The first fall rewinds for free; nothing won or lost yet.
    RewindCounter = 0;
    LevelClear = false;
    MissionFailed = false;
    // The completion text hidden, the pause buttons shown.
    Show(BustedText, false);
    ShowPauseButtons();
    // Driving controls on; the pause buttons again a little later.
    MobileControlCounter = 1;
    Invoke("MobileControlsTrue", kMobileControlsDelay);
    // Clicks sound in every mission, whatever the menu's setting.
    PlayerPrefs::SetString("Sound Status", "True");
    // The revive countdown from zero.
    savemeTime = 0.0f;
    // The vehicle reads the chosen control scheme.
    ControlScheme::ConfigureVehicleInput(PlayerPrefs::GetInt("ControlSelect"));
    ClearObjectiveFlags();
    // The car timer starts hidden.
    if (CarTimer && CarTimer->activeSelf())
        Show(CarTimer, false);
    // Report the level's start.
    SendLevelEvent("start_Level_");
    // The loading overlay off.
    if (LoadingPanel)
        Show(LoadingPanel, false);
}

// ---------------------------------------------------------------------------------------------
// The per-frame pass

void GameManagerzz::LateUpdate() {
    // A settled pause holds the world still.
    if (IsAlreadyPaused)
        Time::SetTimeScale(0.0f);

    // Rewarded-video outcome.
    switch (PlayerPrefs::GetInt("RewardWacthed")) {
        case 1:
            Show(RewardAdDialogue, false);
            if (!isPause)
                Show(RewindClickBtn, true);
            RewindCounter = 0;
            PlayerPrefs::SetInt("RewardWacthed", 0);
            break;
        case 2:
            Show(RewardAdDialogue, false);
            Show(RewindClickBtn, false);
            MissionFailed = true;
            PlayerPrefs::SetInt("RewardWacthed", 0);
            break;
        default:
            break;
    }

    // Revive countdown.
    if (SavemeBool) {
        savemeTime += Time::deltaTime();
        if (savemeTime > kReviveOfferAfter)
            Show(RewardAdDialogue, true);
    }

    // Fall reaction. A fall seen while paused is dropped.
    if (!kestrel::TimeRewind::IsRewinding() && VehicleDrop::VehicleDropBool) {
        if (RewindCounter == 0 && !isPause) {
            Show(RewindClickBtn, true);
            Show(RewardAdDialogue, false);
            SavemeBool = true;
        }
        if (RewindCounter == 1 && !isPause) {
            Show(RewardAdDialogue, true);
            Show(RewindClickBtn, false);
        }
        VehicleDrop::VehicleDropBool = false;
    }

    // On-screen driving controls.
    if (MobileControlCounter != 0)
        ShowDrivingControls();
    else
        HideDrivingControls();

    // Fold in the objective flags.
    for (bool* flag : kObjectiveFlags) {
        if (*flag) {
            LevelClear = true;
            *flag = false;
        }
    }

    // Completion, at most once per mission; a failure on the same frame wins.
    if (!isPause && !MissionFailed && LevelClear && LevelClearAD)
        CompleteMission();

    // Pause display.
    if (!MissionFailed && isPause) {
        Show(PauseDialogue_English, true);
        HidePauseButtons();
    }

    // Failure.
    if (!isPause && MissionFailed)
        FailMission();

    // Countdown: no lower bound; it only feeds the stars.
    if (!LevelClear) {
        CarBustedtimer -= Time::deltaTime();
        convertTimeToIn = static_cast<int>(CarBustedtimer);
    }
}

void GameManagerzz::ShowDrivingControls() {
    const int code = PlayerPrefs::GetInt("ControlSelect");
    // The keyboard scheme ends with all seven hidden; they are hidden straight away rather than
    // shown first, so the pedals do not flicker through enable and disable every frame.
    if (code == ControlScheme::Keyboard) {
        HideDrivingControls();
        return;
    }
    Show(Gas, true);
    Show(Brake, true);
    Show(Handbrake, true);
    // Only the scheme's own set is shown; nothing else is hidden here.
    switch (code) {
        case ControlScheme::TouchButtons:
            Show(Left, true);
            Show(Right, true);
            break;
        case ControlScheme::SteeringWheel:
            Show(steering, true);
            break;
        case ControlScheme::Joystick:
            Show(joyStick, true);
            break;
        default:  // tilt, and codes the game never writes
            kestrel::Debug::Log("Gyro Controls");
            break;
    }
}

void GameManagerzz::HideDrivingControls() {
    for (const Ref<GameObject>* c : {&Gas, &Brake, &Handbrake, &Left, &Right, &steering, &joyStick})
        Show(*c, false);
}

// ---------------------------------------------------------------------------------------------
// Completion

void GameManagerzz::CompleteMission() {
    const int b = BuildIndex();
    // The completion text on.
    Show(BustedText, true);
    ClearObjectiveFlags();
    // Unlock the next level: its key's number is this scene's build index.
    if (b >= kFirstMission && b <= kLastMission - 1)
        PlayerPrefs::SetInt("UnlockedLevel" + std::to_string(b), 1);
    // Level 3 opens its dialogue on the next frame.
    Invoke("DelayMissionComplete", b == 4 ? 0.0f : kCompletionDialogueDelay);
    HidePauseButtons();
    // Sound paused.
    kestrel::AudioListener::SetPause(true);
    // Driving controls off.
    MobileControlCounter = 0;
    // The world stops 5.5 s after completion.
    Invoke("DelayPaused", kWorldStopAfterCompletion);
    // No second completion in this mission.
    LevelClearAD = false;
    LevelClear = false;
    // Report the clear.
    SendLevelEvent("Clear_Level_");
}

void GameManagerzz::DelayMissionComplete() {
    const int b = BuildIndex();
    // The completion text gives way to the dialogue.
    Show(BustedText, false);
    Show(LevelCompleteDialogue_English, true);
    // The rate prompt after levels 3 and 6, until level 6 has shown it once.
    if (PlayerPrefs::GetInt("RateUsDB") == 0 && (b == 4 || b == 7)) {
        const kestrel::RuntimePlatform platform = kestrel::Application::platform();
        if (platform == kestrel::RuntimePlatform::Android) {
            Show(Rate_Us_Panel, true);
        } else if (platform == kestrel::RuntimePlatform::IPhonePlayer) {
            // The platform's in-app review prompt.
            kestrel::Application::RequestReview();
        } else {
            ShowBannerHolder(true);
            PayReward();
            return;
        }
        if (b == 7)
            PlayerPrefs::SetInt("RateUsDB", 1);
        ShowBannerHolder(false);
        PayReward();
        return;
    }
    // Otherwise the banner, then the reward.
    ShowBannerHolder(true);
    PayReward();
}

void GameManagerzz::PayReward() {
    // Single-precision products, as the thresholds are compared in float.
    const float T = timeCalculated;
    const float threeStars = 0.6f * T;
    const float twoStars = 0.4f * T;
    GivingCashRewardAndStars(threeStars, twoStars);
}

void GameManagerzz::GivingCashRewardAndStars(float _3Stars, float _2Stars) {
    // The rewards: the star thresholds in whole numbers, and their sum.
    const int a = static_cast<int>(_3Stars);
    const int b2 = static_cast<int>(_2Stars);
    const int total = a + b2;
    // The three reward texts.
    SetRewardText("RealReward", a);
    SetRewardText("BonusReward", b2);
    SetRewardText("TotalReward", total);
    // Stars from the whole seconds left when the dialogue opens.
    const float r = static_cast<float>(convertTimeToIn);
    if (r >= _3Stars) {
        EnableStar("Star1");
        EnableStar("Star2");
        EnableStar("Star3");
    } else if (r >= _2Stars) {
        EnableStar("Star1");
        EnableStar("Star2");
    } else {
        EnableStar("Star1");
    }
    // Pay the total.
    PlayerPrefManager::SetCash(total);
}

void GameManagerzz::Next() {
    const int b = BuildIndex();
    // Normal speed, not paused, sound on.
    Time::SetTimeScale(1.0f);
    IsAlreadyPaused = false;
    kestrel::AudioListener::SetPause(false);
    // The loading overlay.
    if (LoadingPanel)
        Show(LoadingPanel, true);
    // Report the click.
    SendLevelEvent("NextClick_Level_");
    // Ask the ad caller for its level-complete ad.
    PlayerPrefs::SetInt("LvlCompleteAdCallDB", 1);
    // Banners off.
    ShowAdCallerBanner(false);
    ShowBannerHolder(false);
    // Nothing won or lost carried into the next scene.
    ClearObjectiveFlags();
    MissionFailed = false;
    LevelClear = false;
    ClickSound();
    // The next level, or the menu after the last one; the next unlock key is not tested.
    if (b >= kFirstMission && b <= kLastMission - 1) {
        StartCoroutine(Load());
        kestrel::SceneManager::LoadScene(b + 1);
    } else if (b == kLastMission) {
        StartCoroutine(Load());
        kestrel::SceneManager::LoadScene(kMenuBuildIndex);
    }
}

// ---------------------------------------------------------------------------------------------
// Pause, restart, menu

void GameManagerzz::PauseClick() {
    // The chooser highlights the scheme in use.
    if (myGameManagerScript)
        myGameManagerScript->PauseControlsSet();
    // Report the click.
    SendLevelEvent("PauseClick_Level_");
    HidePauseButtons();
    // Ask the ad caller for its pause ad.
    PlayerPrefs::SetInt("PauseAdCallDB", 1);
    // Banners on screens of at least 1280 x 720.
    if (kestrel::Screen::width() >= 1280 && kestrel::Screen::height() >= 720) {
        ShowAdCallerBanner(true);
        ShowBannerHolder(true);
    }
    // Sound paused.
    kestrel::AudioListener::SetPause(true);
    // The counter is given back by Resume: in work mode it is 0 already and must stay so.
    if (!isPause)
        counterBeforePause = MobileControlCounter;
    isPause = true;
    MobileControlCounter = 0;
    // The world stops half a second later.
    Invoke("DelayPauseCall", kPauseSettleDelay);
}

void GameManagerzz::DelayPauseCall() {
    IsAlreadyPaused = true;
    Time::SetTimeScale(0.0f);
}

void GameManagerzz::Resume() {
    // A pause step still pending would stop the resumed world: withdraw it.
    Time::SetTimeScale(1.0f);
    IsAlreadyPaused = false;
    isPause = false;
    CancelInvoke("DelayPauseCall");
    // Sound on.
    kestrel::AudioListener::SetPause(false);
    // Banners off.
    ShowAdCallerBanner(false);
    ShowBannerHolder(false);
    // The controls in use before the pause come back (the arm buttons in work mode).
    MobileControlCounter = counterBeforePause;
    ShowPauseButtons();
    // The pause dialogue closes.
    Show(PauseDialogue_English, false);
    ClickSound();
}

void GameManagerzz::RestartLevel() {
    // Normal speed, not paused.
    Time::SetTimeScale(1.0f);
    IsAlreadyPaused = false;
    // The loading overlay.
    if (LoadingPanel)
        Show(LoadingPanel, true);
    // Report the click.
    SendLevelEvent("RestartClick_Level_");
    // The banner holder is left as it is.
    ShowAdCallerBanner(false);
    // Nothing won or lost carried over.
    MissionFailed = false;
    LevelClear = false;
    ClearObjectiveFlags();
    // This level again.
    StartCoroutine(Load());
    kestrel::SceneManager::LoadScene(BuildIndex());
}

void GameManagerzz::MainMenu() {
    // A pending world stop (pause, completion or failure) would hold the time scale at 0
    // before the delayed menu load comes due and leave the game on the loading overlay:
    // withdraw it.
    Time::SetTimeScale(1.0f);
    IsAlreadyPaused = false;
    CancelInvoke("DelayPauseCall");
    CancelInvoke("DelayPaused");
    // The loading overlay.
    if (LoadingPanel)
        Show(LoadingPanel, true);
    // Report the click.
    SendLevelEvent("MenuClick_Level_");
    // Banners off.
    ShowAdCallerBanner(false);
    ShowBannerHolder(false);
    // Nothing won or lost carried over.
    MissionFailed = false;
    LevelClear = false;
    ClearObjectiveFlags();
    // The menu half a second later.
    StartCoroutine(Load());
    Invoke("DelayMenu", kMenuDelay);
}

void GameManagerzz::DelayPaused() {
    Time::SetTimeScale(0.0f);
}

void GameManagerzz::DelayMenu() {
    kestrel::SceneManager::LoadScene(kMenuBuildIndex);
}

// ---------------------------------------------------------------------------------------------
// Fall, rewind, revive, failure

void GameManagerzz::RewindBtnClick() {
    kestrel::TimeRewind* rewind = Rewind();
    // A click during a rewind stops it; otherwise rewind for 5 s, then stop.
    if (kestrel::TimeRewind::IsRewinding()) {
        if (rewind)
            rewind->StopRewind();
    } else {
        if (rewind)
            rewind->StartRewind();
        VehicleDrop::VehicleDropBool = false;
        Invoke("StopRewinding", kRewindLength);
    }
    // The revive countdown and the fall are cleared.
    savemeTime = 0.0f;
    SavemeBool = false;
    VehicleDrop::VehicleDropBool = false;
    // The rewind button goes.
    Show(RewindClickBtn, false);
}

void GameManagerzz::StopRewinding() {
    // A fall seen during the rewind is dropped.
    VehicleDrop::VehicleDropBool = false;
    // The next fall costs a video.
    if (RewindCounter < 1)
        ++RewindCounter;
    else if (RewindCounter > 1)
        RewindCounter = 1;
    kestrel::TimeRewind* rewind = Rewind();
    if (rewind)
        rewind->StopRewind();
    // Hold still for a second, then run on.
    if (kestrel::TimeRewind::IsFrozen())
        return;
    if (rewind)
        rewind->FreezeAll();
    Invoke("UnFreezingAll", kFreezeAfterRewind);
}

void GameManagerzz::UnFreezingAll() {
    if (kestrel::TimeRewind::IsFrozen()) {
        if (kestrel::TimeRewind* rewind = Rewind())
            rewind->UnfreezeAll();
    }
}

void GameManagerzz::Yes_Click() {
    // Without a connection the offer stays up.
    if (kestrel::Application::internetReachability() != kestrel::NetworkReachability::NotReachable)
        PlayerPrefs::SetInt("RewardAdCallDB", 1);
}

void GameManagerzz::No_Click() {
    savemeTime = 0.0f;
    SavemeBool = false;
    VehicleDrop::VehicleDropBool = false;
    Show(RewardAdDialogue, false);
    Show(RewindClickBtn, false);
    MissionFailed = true;
}

void GameManagerzz::FailMission() {
    // No more falls or rewinds.
    VehicleDrop::VehicleDropBool = false;
    Show(RewindClickBtn, false);
    Show(LevelFailDialogue_English, true);
    HidePauseButtons();
    // Sound paused.
    kestrel::AudioListener::SetPause(true);
    // Once per failure.
    if (GameoverAd) {
        PlayerPrefs::SetInt("LvlFailedAdCallDB", 1);
        ShowBannerHolder(true);
        SendLevelEvent("Fail_Level_");
        GameoverAd = false;
    }
    // Driving controls off.
    MobileControlCounter = 0;
    // Keep one world stop pending: 6.5 s after the failure began, and again after any
    // return from the background.
    if (!IsInvoking("DelayPaused"))
        Invoke("DelayPaused", kWorldStopAfterFailure);
}

// ---------------------------------------------------------------------------------------------
// Driving controls, lifecycle

void GameManagerzz::MobileControlsTrue() {
    MobileControlCounter = 1;
    ShowPauseButtons();
}

// The scheme itself is set by MyGameManager::SetControls, bound to the same buttons.
void GameManagerzz::SteeringControlSelect() {
    ClickSound();
}
void GameManagerzz::TiltControlSelect() {
    ClickSound();
}
void GameManagerzz::TouchControlSelect() {
    ClickSound();
}

void GameManagerzz::OnDisable() {
    for (const char* call : {"MobileControlsTrue", "DelayMissionComplete", "DelayPaused",
                             "DelayMenu", "StopRewinding", "UnFreezingAll"})
        CancelInvoke(call);
}

void GameManagerzz::OnApplicationPause(bool paused) {
    // Back from the background a settled pause stays stopped; anything else runs again (a
    // completion dialogue too; a failure schedules its own stop again).
    if (paused)
        Time::SetTimeScale(0.0f);
    else
        Time::SetTimeScale(IsAlreadyPaused ? 0.0f : 1.0f);
}

void GameManagerzz::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(PauseBtn);
    KESTREL_FIELD(CameraChangeBtn);
    KESTREL_FIELD(Gas);
    KESTREL_FIELD(Brake);
    KESTREL_FIELD(Handbrake);
    KESTREL_FIELD(Left);
    KESTREL_FIELD(Right);
    KESTREL_FIELD(steering);
    KESTREL_FIELD(joyStick);
    KESTREL_FIELD(BustedText);
    KESTREL_FIELD(PauseDialogue_English);
    KESTREL_FIELD(LevelCompleteDialogue_English);
    KESTREL_FIELD(LevelFailDialogue_English);
    KESTREL_FIELD(RewindClickBtn);
    KESTREL_FIELD(RewardAdDialogue);
    KESTREL_FIELD(Rate_Us_Panel);
    KESTREL_FIELD(CarTimer);
    KESTREL_FIELD(LoadingPanel);
    r.field("btn_click", btn_click.name);  // the clip is reflected by its name
    KESTREL_FIELD(CarBustedtimer);
    KESTREL_FIELD(AdCallerScriptComboObj);
    KESTREL_FIELD(rectangleBannerAd_aa_Script);
    KESTREL_FIELD(myGameManagerScript);
    KESTREL_FIELD(MissionFailed);
    KESTREL_FIELD(SavemeBool);
    KESTREL_FIELD(savemeTime);
    KESTREL_FIELD(RewindCounter);
    KESTREL_FIELD(timeCalculated);
    KESTREL_FIELD(convertTimeToIn);
    KESTREL_FIELD(LevelClearAD);
    KESTREL_FIELD(GameoverAd);
    KESTREL_FIELD(IsAlreadyPaused);
    KESTREL_FIELD(counterBeforePause);
    KESTREL_METHOD(Next);
    KESTREL_METHOD(DelayMissionComplete);
    KESTREL_METHOD(PauseClick);
    KESTREL_METHOD(Resume);
    KESTREL_METHOD(RestartLevel);
    KESTREL_METHOD(MainMenu);
    KESTREL_METHOD(DelayPauseCall);
    KESTREL_METHOD(DelayPaused);
    KESTREL_METHOD(DelayMenu);
    KESTREL_METHOD(RewindBtnClick);
    KESTREL_METHOD(Yes_Click);
    KESTREL_METHOD(No_Click);
    KESTREL_METHOD(StopRewinding);
    KESTREL_METHOD(UnFreezingAll);
    KESTREL_METHOD(MobileControlsTrue);
    KESTREL_METHOD(SteeringControlSelect);
    KESTREL_METHOD(TiltControlSelect);
    KESTREL_METHOD(TouchControlSelect);
    // GivingCashRewardAndStars takes two arguments and is called directly only.
}
