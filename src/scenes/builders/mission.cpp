#include "scenes/builders/mission.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/MyGameManager.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::scenes {

namespace {

void BuildSkyAndSun(World& world, const MissionSpec& spec) {
    RenderSettings::Reset();
    RenderSettings::skyColor = spec.sky;
    RenderSettings::ambientLight = Color(0.46f, 0.48f, 0.52f, 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = spec.sky;
    RenderSettings::fogStartDistance = spec.fogStart;
    RenderSettings::fogEndDistance = 0.0f;  // ends at the far plane

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.90f, 1.0f);
    light->intensity = 1.05f;
}

}  // namespace

MissionScene BuildMission(World& world, const MissionSpec& spec) {
    ui::RegisterTextures();
    MissionScene m;
    BuildSkyAndSun(world, spec);

    // The vehicle camera: chase camera and its view cycle on one object.
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPositionAndRotation(spec.truckStart + Vector3(0.0f, 7.0f, -18.0f),
                                             Quaternion::Euler(15.0f, spec.truckYaw, 0.0f));
    m.camera = cam->AddComponent<Camera>();
    m.camera->fieldOfView = 58.0f;
    m.camera->nearClipPlane = 0.3f;
    m.camera->farClipPlane = spec.farPlane;
    m.camera->clearFlags = CameraClearFlags::Skybox;
    cam->AddComponent<AudioListener>();
    m.chase = cam->AddComponent<ChaseCamera>();
    // High and far enough behind to see the truck over its trailer.
    m.chase->distance = 21.0f;
    m.chase->height = 10.0f;
    m.chase->lookAtHeight = 2.0f;
    m.chase->heightDamping = 2.5f;
    m.chase->rotationDamping = 2.5f;
    m.cameraManager = cam->AddComponent<CameraManager>();
    m.cameraManager->chaseCamera = m.chase;
    m.cameraManager->topHeight = 30.0f;
    m.cameraManager->topDistance = 12.0f;

    // The mission manager and the control-scheme manager.
    GameObject* gmObject = world.CreateGameObject("GameManager");
    auto* click = gmObject->AddComponent<AudioSource>();
    click->playOnAwake = false;
    click->ignoreListenerPause = true;  // dialogue buttons click over a paused game
    m.manager = gmObject->AddComponent<GameManagerzz>();
    m.manager->btn_click = AudioClip::Named("button_click");
    m.manager->CarBustedtimer = spec.timeAllowance;
    GameObject* myObject = world.CreateGameObject("MyGameManager");
    m.my = myObject->AddComponent<MyGameManager>();

    // UI: the HUD below, the dialogues above.
    m.hudCanvas = ui::MakeCanvas(world, "HudCanvas", 0);
    m.hud = BuildHud(world, m.hudCanvas, m.manager, m.cameraManager, spec.objective);
    m.dialogueCanvas = ui::MakeCanvas(world, "DialogueCanvas", 10);
    m.dialogues = BuildDialogues(world, m.dialogueCanvas, m.manager, m.my, spec.failReason);

    GameManagerzz& gm = *m.manager;
    gm.PauseBtn = m.hud.PauseBtn;
    gm.CameraChangeBtn = m.hud.CameraChangeBtn;
    gm.Gas = m.hud.Gas;
    gm.Brake = m.hud.Brake;
    gm.Handbrake = m.hud.Handbrake;
    gm.Left = m.hud.Left;
    gm.Right = m.hud.Right;
    gm.steering = m.hud.steering;
    gm.joyStick = m.hud.joyStick;
    gm.BustedText = m.hud.BustedText;
    gm.CarTimer = m.hud.CarTimer;
    gm.RewindClickBtn = m.hud.RewindClickBtn;
    gm.PauseDialogue_English = m.dialogues.PauseDialogue_English;
    gm.LevelCompleteDialogue_English = m.dialogues.LevelCompleteDialogue_English;
    gm.LevelFailDialogue_English = m.dialogues.LevelFailDialogue_English;
    gm.RewardAdDialogue = m.dialogues.RewardAdDialogue;
    gm.Rate_Us_Panel = m.dialogues.Rate_Us_Panel;
    gm.LoadingPanel = m.dialogues.LoadingPanel;
    m.my->MobileButtonsScript = m.hud.mobileButtons;

    auto* keys = m.hud.root->AddComponent<MissionKeys>();
    keys->pauseButton = m.hud.PauseBtn->GetComponent<Button>();
    keys->resumeButton = m.dialogues.ResumeBtn->GetComponent<Button>();
    keys->cameraButton = m.hud.CameraChangeBtn->GetComponent<Button>();
    keys->rewindButton = m.hud.RewindClickBtn->GetComponent<Button>();

    // Ads: the game-side ad caller and the banner holder, on the stand-in service's ids.
    GameObject* adObject = world.CreateGameObject("AdCaller");
    m.adCaller = adObject->AddComponent<AdsCallerManager>();
    m.adCaller->AppId = "kestrel-stand-in-app";
    m.adCaller->BannerAdId = "kestrel-stand-in-banner";
    m.adCaller->InterstitialAdId = "kestrel-stand-in-interstitial";
    m.adCaller->RewardedVideoAdId = "kestrel-stand-in-rewarded";
    GameObject* bannerObject = world.CreateGameObject("BannerHolder");
    m.bannerHolder = bannerObject->AddComponent<RectangleBannerAd_aa>();
    m.bannerHolder->Android_AppId = "kestrel-android-app";
    m.bannerHolder->Android_BannerAdId = "kestrel-android-banner";
    m.bannerHolder->ios_AppId = "kestrel-ios-app";
    m.bannerHolder->ios_BannerAdId = "kestrel-ios-banner";

    // The five player trucks, all waiting inactive for the mission to pick one.
    auto* follow = cam->AddComponent<ActiveTruckCamera>();
    follow->cameraManager = m.cameraManager;
    for (int t = 0; t < kTruckCount; ++t) {
        TruckRig rig =
            BuildTruckRig(world, t, "Truck" + std::to_string(t), spec.truckStart, spec.truckYaw);
        auto* engine = rig.truck->AddComponent<AudioSource>();
        engine->clip = AudioClip::Named("engine");
        engine->loop = true;
        engine->volume = 0.55f;
        engine->spatialBlend = 0.0f;
        rig.truck->AddComponent<EngineSound>()->car = rig.car;
        rig.root->SetActive(false);
        m.my->truck.emplace_back(rig.root);
        follow->trucks.emplace_back(rig.root);
        follow->bodies.emplace_back(rig.truck->transform());
        follow->cockpitViews.emplace_back(rig.cockpitView);
        follow->wheelViews.emplace_back(rig.wheelView);
        m.trucks[static_cast<std::size_t>(t)] = rig;
    }
    return m;
}

}  // namespace kestrel::scenes
