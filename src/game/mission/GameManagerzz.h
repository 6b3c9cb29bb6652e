#pragma once
/// The mission manager: one per mission scene. It owns the run state of the mission (time
/// scale, pause and failure, the on-screen driving controls, the countdown the stars are taken
/// from) and turns an objective's success into completion. The other mission behaviours never
/// call it: they raise statics (`LevelClear`, the goals' own `LevelClear` flags,
/// `MobileControlCounter`, `VehicleDrop::VehicleDropBool`) that its per-frame pass polls in
/// LateUpdate, after all other per-frame work.
///
/// Levels are named by build index b (2–32); the level number is b − 1.

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

class AdsCallerManager;
class RectangleBannerAd_aa;
class MyGameManager;

class GameManagerzz : public kestrel::Behaviour {
    KESTREL_COMPONENT(GameManagerzz)
public:
    GameManagerzz() = default;
    GameManagerzz(const GameManagerzz&) = default;

    // Scene-supplied references. CameraChangeBtn, CarTimer and LoadingPanel are optional.
    kestrel::Ref<kestrel::GameObject> PauseBtn;
    kestrel::Ref<kestrel::GameObject> CameraChangeBtn;
    kestrel::Ref<kestrel::GameObject> Gas, Brake, Handbrake;
    kestrel::Ref<kestrel::GameObject> Left, Right;
    kestrel::Ref<kestrel::GameObject> steering;
    kestrel::Ref<kestrel::GameObject> joyStick;
    kestrel::Ref<kestrel::GameObject> BustedText;
    kestrel::Ref<kestrel::GameObject> PauseDialogue_English;
    kestrel::Ref<kestrel::GameObject> LevelCompleteDialogue_English;
    kestrel::Ref<kestrel::GameObject> LevelFailDialogue_English;
    kestrel::Ref<kestrel::GameObject> RewindClickBtn;
    kestrel::Ref<kestrel::GameObject> RewardAdDialogue;
    kestrel::Ref<kestrel::GameObject> Rate_Us_Panel;
    kestrel::Ref<kestrel::GameObject> CarTimer;
    kestrel::Ref<kestrel::GameObject> LoadingPanel;
    /// Played once on the manager's own AudioSource by the clicking handlers.
    kestrel::AudioClip btn_click;
    /// The mission's time allowance in seconds; from the first frame on, the time left.
    float CarBustedtimer = 0.0f;

    // Found when the object is created; each may be absent and is tested at every use.
    kestrel::Ref<AdsCallerManager> AdCallerScriptComboObj;
    kestrel::Ref<RectangleBannerAd_aa> rectangleBannerAd_aa_Script;
    kestrel::Ref<MyGameManager> myGameManagerScript;

    bool MissionFailed = false;
    /// The revive countdown runs.
    bool SavemeBool = false;

    /// The pause dialogue is up.
    static bool isPause;
    /// An objective reports success and the manager has not processed it yet.
    static bool LevelClear;
    /// 1 = the on-screen driving controls are in use, 0 = hidden.
    static int MobileControlCounter;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Completion dialogue.
    void Next();
    void DelayMissionComplete();
    void GivingCashRewardAndStars(float _3Stars, float _2Stars);

    // Pause, restart, menu.
    void PauseClick();
    void Resume();
    void RestartLevel();
    void MainMenu();
    void DelayPauseCall();
    void DelayPaused();
    void DelayMenu();

    // Fall, rewind and revive.
    void RewindBtnClick();
    void Yes_Click();
    void No_Click();
    void StopRewinding();
    void UnFreezingAll();

    // Driving controls.
    void MobileControlsTrue();
    void SteeringControlSelect();
    void TiltControlSelect();
    void TouchControlSelect();

    /// Sets every goal class's own `LevelClear` flag (the nineteen the pass polls) to false.
    /// `GameManagerzz::LevelClear` is not touched.
    static void ClearObjectiveFlags();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The one-time completion of the per-frame pass.
    void CompleteMission();
    /// The failure step of the per-frame pass (repeats every failed frame).
    void FailMission();
    /// The current scheme's set of the on-screen driving controls.
    void ShowDrivingControls();
    /// All seven: Gas, Brake, Handbrake, Left, Right, steering, joyStick.
    void HideDrivingControls();
    /// PauseBtn, and CameraChangeBtn where the scene has one.
    void ShowPauseButtons();
    /// PauseBtn and CameraChangeBtn where present and active.
    void HidePauseButtons();
    void PayReward();
    void ClickSound();
    /// "prefix" + the level number.
    void SendLevelEvent(std::string_view prefix) const;
    static int BuildIndex();
    void ShowAdCallerBanner(bool shown);
    void ShowBannerHolder(bool shown);

    float savemeTime = 0.0f;
    /// Rewinds used since the last revive: 0 = the next fall offers the free rewind.
    int RewindCounter = 0;
    /// The time allowance, copied from CarBustedtimer on the first frame.
    float timeCalculated = 0.0f;
    /// Whole seconds left (CarBustedtimer truncated toward zero).
    int convertTimeToIn = 0;
    /// Completion has not been processed yet.
    bool LevelClearAD = true;
    /// The failure's one-time actions have not run yet.
    bool GameoverAd = true;
    /// The pause has settled: the time scale is held at 0 every frame.
    bool IsAlreadyPaused = false;
    /// `MobileControlCounter` as PauseClick found it, for Resume to give back.
    int counterBeforePause = 1;
};
