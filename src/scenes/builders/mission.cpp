/*
 * Assembles the scene a mission is played in: sky and sun, vehicle camera, managers, HUD,
 * dialogues, sound and the trucks, and gives the pieces references to one another. BuildMission
 * runs the steps and gathers the results in one MissionScene that later steps read, so the order
 * matters: managers before the HUD and dialogues that take them, canvases before what hangs on
 * them. spec.camera picks one of two camera kits; the pointers of the other stay null, and later
 * code tests for that. The other public functions add views, vehicles, work controls and goal
 * marks.
 */
#include "scenes/builders/mission.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_emitter.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/cameras/CameraFarScript.h"
#include "game/cameras/ChildCameraPosition2N.h"
#include "game/cameras/CockpitCamera.h"
#include "game/cameras/MouseFreeFly.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/cameras/RaceInputManager.h"
#include "game/cameras/WheelCamera.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowController.h"
#include "game/mechanics/BuyerController.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/DisableVideoDialogue.h"
#include "game/mechanics/GmeObjNotDesScriptt.h"
#include "game/mechanics/HUDFPS.h"
#include "game/mechanics/NewBehaviourScript.h"
#include "game/mechanics/NotEnoughMSgScript.h"
#include "game/mechanics/closedemo.h"
#include "game/mechanics/scaleThisTimed.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/MyGameManager.h"
#include "scenes/builders/minimap_follower.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/speed_readout.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::scenes {

namespace {

void BuildSkyAndSun(World& world, const MissionSpec& spec) {
    // These settings are static and outlive a scene, so the reset clears what the last one left
    // and has to come before the values below.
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

/// The guidance pointer: a small arrow above the middle of the view, turning toward the active
/// "ArrowTarget" at 3 radians a second. Its model is tipped nose-up to face the eye, so it
/// reads as an arrow even while it points straight ahead into the view.
ArrowController* BuildPointer(World& world, Transform* camera) {
    Material* m =
        models::SharedMaterial("guidance_pointer", {1.0f, 0.82f, 0.1f, 1.0f}, ShaderKind::Unlit);
    // A child of the camera, 3.4 ahead and half a unit up, so it keeps its place in the view. The
    // controller goes on this pivot and the tilt on the part below it, so turning the one leaves
    // the other alone.
    GameObject* pointer = models::Pivot(world, "ArrowPointer", camera, {0.0f, 0.5f, 3.4f});
    models::Part(world, "Arrow", pointer->transform(), models::UnitArrow(), {0.0f, 0.0f, -0.3f},
                 {0.42f, 0.1f, 0.6f}, m, {-35.0f, 0.0f, 0.0f});
    auto* arrow = pointer->AddComponent<ArrowController>();
    arrow->speed = 3.0f;
    return arrow;
}

}  // namespace

namespace {

/// The rain streaks before the windscreen as one mesh: 24 thin slanted drops spread over the
/// view at 1.2 to 2.4 m.
const char* RainStreaksMesh() {
    constexpr const char* kName = "rain_streaks";
    // The mesh is asked for by name and the lambda builds it when the library has none, so several
    // rain objects can share one mesh.
    MeshLibrary::GetOrCreate(kName, [] {
        Mesh streaks;
        streaks.name = kName;
        const Quaternion slant = Quaternion::Euler(0.0f, 0.0f, 8.0f);
        const Mesh drop = MeshBuilder::Box({0.004f, 0.09f, 0.004f});
        for (int i = 0; i < 24; ++i) {
            // Scatters the drops without a random generator, so they come out the same each time.
            // The multipliers share no factor with 23 and 19, so an x value returns only after 23
            // drops and a y value after 19. For i = 1, 37 % 23 = 14 gives fx 0.136 and x 0.33; 53
            // % 19 = 15 gives fy 0.333 and y 0.43; z is 1.25.
            const float fx = static_cast<float>((i * 37) % 23) / 22.0f - 0.5f;
            const float fy = static_cast<float>((i * 53) % 19) / 18.0f - 0.5f;
            const Vector3 at{fx * 2.4f, fy * 1.3f, 1.2f + 0.05f * static_cast<float>(i)};
            // Taken before this drop's vertices go in: its triangle indices count from 0 and are
            // raised by this, so that they refer to its own copy and not to the first drop.
            const int first = streaks.vertexCount();
            for (std::size_t v = 0; v < drop.vertices.size(); ++v) {
                streaks.vertices.push_back(at + slant * drop.vertices[v]);
                if (v < drop.normals.size())
                    streaks.normals.push_back(slant * drop.normals[v]);
                if (v < drop.uv.size())
                    streaks.uv.push_back(drop.uv[v]);
            }
            for (int index : drop.triangles)
                streaks.triangles.push_back(first + index);
        }
        streaks.RecalculateBounds();
        return streaks;
    });
    return kName;
}

}  // namespace

/// Rain streaks just in front of the camera (the driver's seat in the rainy scenes).
GameObject* BuildRainCam(World& world, Transform* camera) {
    Material* m = models::SharedMaterial("rain_streak", {0.75f, 0.82f, 0.95f, 0.35f},
                                         ShaderKind::Transparent);
    GameObject* rain = models::Pivot(world, "RainCam", camera, {0.0f, 0.0f, 0.0f});
    models::Part(world, "Streaks", rain->transform(), RainStreaksMesh(), Vector3::zero(),
                 Vector3::one(), m);
    // Rain falling all around the viewer, drawn by the front-end.
    ParticleEmitter::MakeRain(*rain->AddComponent<ParticleEmitter>());
    rain->SetActive(false);
    return rain;
}

/// The helmet's visor rim over the driver's-seat view: a dark band along the top and a thin
/// one along the bottom of the screen, under the HUD.
GameObject* BuildHelmetVisor(World& world) {
    // Sort order -1 puts it under the HUD at 0, the mission's base canvas at 5 and the dialogues
    // at 10.
    GameObject* canvas = ui::MakeCanvas(world, "HelmetCanvas", -1);
    GameObject* helmet = ui::Stretched(world, "PlayerHelmet", canvas);
    const Color rim(0.03f, 0.03f, 0.04f, 0.8f);
    // A band 60 high centred 30 below the edge runs from the edge down to 60, and the 2400 width
    // reaches past the sides of narrower canvases. Neither band takes raycasts, so touches reach
    // what lies beneath.
    ui::AddImage(ui::Element(world, "VisorTop", helmet, ui::anchor::kTop, {2400, 60}, {0, -30}),
                 rim)
        ->raycastTarget = false;
    ui::AddImage(
        ui::Element(world, "VisorBottom", helmet, ui::anchor::kBottom, {2400, 36}, {0, 18}), rim)
        ->raycastTarget = false;
    helmet->SetActive(false);
    return helmet;
}

namespace {

/// A half-second message in the middle of the screen, hidden until shown.
template <class Hider>
GameObject* BuildToast(World& world, GameObject* canvas, const std::string& name,
                       const LabelTexts& text) {
    GameObject* toast = ui::Panel(world, name, canvas, ui::anchor::kCenter, {520, 76}, {0, -40},
                                  Color(0.05f, 0.07f, 0.11f, 0.85f));
    toast->GetComponent<Image>()->raycastTarget = false;
    ui::Label(world, "Text", toast, ui::anchor::kCenter, {500, 60}, {0, 0}, text, 28);
    // Hider is the script that takes the toast away again; it differs from toast to toast, hence
    // the template.
    toast->AddComponent<Hider>();
    toast->SetActive(false);
    return toast;
}

// Needs m.hud, m.dialogues and m.follow already settled: the toasts are wired to their buttons,
// and the help text depends on the camera kit.
void BuildBaseUi(World& world, const MissionSpec& spec, MissionScene& m) {
    m.baseCanvas = ui::MakeCanvas(world, "MissionBaseCanvas", 5);
    // Without an English description no card is built and m.introCard stays unset, so users of it
    // have to check.
    if (!spec.description.english.empty()) {
        m.introCard = ui::Panel(world, "IntroCard", m.baseCanvas, ui::anchor::kTop, {720, 92},
                                {40, -148}, Color(0.05f, 0.07f, 0.11f, 0.82f));
        m.introCard->GetComponent<Image>()->raycastTarget = false;
        Text* text = ui::Label(world, "Description", m.introCard, ui::anchor::kCenter, {690, 84},
                               {0, 0}, spec.description, 24);
        text->horizontalOverflow = HorizontalWrapMode::Wrap;
        m.introCard->AddComponent<DestroyObject>();
    }
    Text* fpsText =
        ui::PlainLabel(world, "FpsText", m.baseCanvas, ui::anchor::kBottomLeft, {120, 24}, {70, 16},
                       "", 16, ui::colors::kTextDim, TextAnchor::MiddleLeft);
    m.fps = fpsText->gameObject()->AddComponent<HUDFPS>();
    m.fps->_fpsText = fpsText;

    m.videoToast = BuildToast<DisableVideoDialogue>(world, m.baseCanvas, "VideoToast",
                                                    SceneStrings::Get("video_loading"));
    m.rewindToast = BuildToast<NotEnoughMSgScript>(world, m.baseCanvas, "RewindToast",
                                                   SceneStrings::Get("rewinding"));
    // The dialogue's parts are found by name: if YesBtn were renamed, the toast would quietly stay
    // unwired, and without Box below there would be no quit button.
    if (Transform* yes = m.dialogues.RewardAdDialogue->transform()->Find("YesBtn"))
        ui::OnClickShow(yes->gameObject()->GetComponent<Button>(), m.videoToast, true);
    ui::OnClickShow(m.hud.RewindClickBtn->GetComponent<Button>(), m.rewindToast, true);

    // Quitting from the pause dialogue, on desktops only.
    if (Transform* box = m.dialogues.PauseDialogue_English->transform()->Find("Box")) {
        Button* quit =
            ui::MakeButton(world, "QuitGameBtn", box->gameObject(), ui::anchor::kBottom, {190, 44},
                           {0, 30}, SceneStrings::Get("quit_game"), ui::colors::kNeutral, 20);
        auto* closer = quit->gameObject()->AddComponent<closedemo>();
        // The handler is named by text, so a renamed method in closedemo must be matched here; the
        // compiler will not notice a mismatch.
        ui::OnClick(quit, closer, "CloseDemo");
        quit->gameObject()->AddComponent<DesktopOnly>();
        m.quitButton = quit->gameObject();
    }

    // The camera keys, on a strip above the pause dialogue's box, on desktops.
    m.cameraKeysHelp =
        ui::Panel(world, "CameraKeysHelp", m.dialogues.PauseDialogue_English, ui::anchor::kTop,
                  {900, 42}, {0, -42}, Color(0.05f, 0.07f, 0.11f, 0.95f));
    // Hanging from the pause dialogue, the strip appears and goes with it and needs no showing
    // code of its own.
    m.cameraKeysHelp->GetComponent<Image>()->raycastTarget = false;
    ui::Label(world, "Text", m.cameraKeysHelp, ui::anchor::kCenter, {880, 38}, {0, 0},
              SceneStrings::Get(m.follow ? "camera_keys_follow" : "camera_keys"), 21);
    m.cameraKeysHelp->AddComponent<DesktopOnly>();
}

/// The desktop's free camera: drawn over the vehicle camera while it flies; its hint along the
/// foot of the screen says how to fly and how to get back.
void BuildFreeFly(World& world, MissionScene& m) {
    m.freeFly = world.CreateGameObject("FreeFlyCamera");
    m.freeFly->tag = "MainCamera";
    auto* camera = m.freeFly->AddComponent<Camera>();
    // Field of view and far plane are copied, so switching cameras changes neither the zoom nor
    // where the fog ends, which is the far plane.
    camera->fieldOfView = m.camera->fieldOfView;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = m.camera->farClipPlane;
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->depth = 20.0f;
    m.freeFly->AddComponent<MouseFreeFly>();
    m.freeFly->SetActive(false);

    GameObject* hint = ui::Panel(world, "FreeFlyHint", m.baseCanvas, ui::anchor::kBottom, {920, 44},
                                 {0, 34}, Color(0.05f, 0.07f, 0.11f, 0.82f));
    hint->GetComponent<Image>()->raycastTarget = false;
    ui::Label(world, "Text", hint, ui::anchor::kCenter, {900, 40}, {0, 0},
              SceneStrings::Get("free_camera_hint"), 20);
    hint->SetActive(false);
    m.freeFlyHint = hint;

    // The key listener gets its own object, which is left active; on the camera's object it would
    // not update while that is switched off, and so could not turn the camera on.
    GameObject* keys = world.CreateGameObject("FreeFlyKey");
    m.freeFlyKey = keys->AddComponent<FreeFlyKey>();
    m.freeFlyKey->freeFly = m.freeFly;
    m.freeFlyKey->hint = hint;
    m.freeFlyKey->vehicleCamera = m.camera;
    m.freeFlyKey->follow = m.follow;
    m.freeFlyKey->cameraManager = m.cameraManager;
}

}  // namespace

// Positions are in the truck body's own axes for a look of scale 1 and grow with the scale; angles
// do not. At scale 1.1 the hood view of a truck with a bonnet, (0, 3.1, 2.4), becomes (0, 3.41,
// 2.64). Without a bonnet the cab stands further forward, so the seat's z goes from 2.34 to 3.79.
VehicleViews TruckViews(int truckIndex) {
    const TruckLook& look = TruckLookOf(truckIndex);
    const float s = look.scale;
    VehicleViews v;
    // Over the front of the cab roof, looking down the road past the bonnet.
    v.hood = Vector3(0.0f, look.bonnet ? 3.1f : 3.2f, look.bonnet ? 2.4f : 3.6f) * s;
    v.hoodEuler = {9.0f, 0.0f, 0.0f};
    // Outside the front wheel on the right, looking ahead along the flank.
    v.side = Vector3(1.9f, 1.35f, look.bonnet ? 4.0f : 3.8f) * s;
    v.sideEuler = {5.0f, -6.0f, 0.0f};
    // The driver's eyes at the windscreen, on the left.
    v.seat = Vector3(-0.45f, 2.3f, look.bonnet ? 2.34f : 3.79f) * s;
    v.seatEuler = {6.0f, 0.0f, 0.0f};
    return v;
}

// The markers become children of the body, so the views ride with it, and the given positions are
// local to it.
void AddVehicleViews(World& world, Transform* body, const VehicleViews& views) {
    const struct {
        const char* name;
        Vector3 at, euler;
        CameraMode2 mode;
    } markers[] = {{"HoodView", views.hood, views.hoodEuler, CameraMode2::Fixed},
                   {"SideView", views.side, views.sideEuler, CameraMode2::Fixed},
                   {"SeatView", views.seat, views.seatEuler, CameraMode2::FirstPerson}};
    // The name test below goes through std::string because comparing two char pointers would
    // compare addresses, not text.
    for (const auto& marker : markers) {
        GameObject* view = models::Pivot(world, marker.name, body, marker.at, marker.euler);
        view->AddComponent<ChildCameraPosition2N>()->mode = marker.mode;
        // The seat is the cockpit view, the view beside the front wheel the wheel view.
        if (marker.mode == CameraMode2::FirstPerson)
            view->AddComponent<CockpitCamera>();
        else if (std::string(marker.name) == "SideView")
            view->AddComponent<WheelCamera>();
    }
}

// Does nothing in missions with the chase camera, where m.follow is null. The controls are
// appended on each call, while a key is added only if not yet listed: {Q, E} and then {E, R}
// leaves Q, E, R.
void GiveKeysToWorkControls(MissionScene& m, GameObject* workControls,
                            std::initializer_list<KeyCode> keys) {
    PlayerFollowCamN* follow = m.follow;
    if (!follow || !workControls)
        return;
    follow->workControls.emplace_back(workControls);
    for (KeyCode key : keys) {
        if (std::find(follow->workKeys.begin(), follow->workKeys.end(), key) ==
            follow->workKeys.end())
            follow->workKeys.push_back(key);
    }
}

// BuildMission creates one of the two followers, so one of the blocks runs. Each adds to all of
// its lists, with an empty entry where no driver or view is given, so that one index means the
// same vehicle in all of them.
void AddPlayerVehicle(MissionScene& m, GameObject* root, Transform* body) {
    if (m.vehicleFollower) {
        m.vehicleFollower->vehicles.emplace_back(root);
        m.vehicleFollower->bodies.emplace_back(body);
        m.vehicleFollower->drivers.emplace_back();
    }
    if (m.truckCamera) {
        m.truckCamera->trucks.emplace_back(root);
        m.truckCamera->bodies.emplace_back(body);
        m.truckCamera->cockpitViews.emplace_back();
        m.truckCamera->wheelViews.emplace_back();
    }
}

// Makes two separate things under the parent: a bare target carrying the tag the pointer seeks, at
// the parent's origin, and the visible arrow, which is returned. Hiding the returned arrow
// therefore leaves the target active; hiding the parent takes both.
GameObject* BuildGoalArrow(World& world, const std::string& name, Transform* parent, Vector3 over) {
    GameObject* target = models::Pivot(world, name + "Target", parent, Vector3::zero());
    target->tag = ArrowController::kTargetTag;
    // GuidanceArrow takes no parent and is given a world position, so the parent's local point is
    // converted first and the arrow attached afterwards.
    const Vector3 top = parent ? parent->TransformPoint(over) : over;
    GameObject* arrow = terrain::GuidanceArrow(world, name, top, 0.0f, 90.0f, 3.5f);
    if (parent)
        arrow->transform()->SetParent(parent);
    // The ends of the bob hang from the parent, not from the arrow, or they would move along with
    // it. With over at y = 6 the arrow travels between 6 and 4.5.
    GameObject* high = models::Pivot(world, name + "Top", parent, over);
    GameObject* low = models::Pivot(world, name + "Bottom", parent, over - Vector3(0, 1.5f, 0));
    auto* bob = arrow->AddComponent<ArrowAnim>();
    bob->Target1 = high->transform();
    bob->Target2 = low->transform();
    bob->speed = 1.5f;
    return arrow;
}

GameObject* BuildGoalFlag(World& world, Transform* parent, Vector3 at) {
    Material* pole = models::SharedMaterial("goal_flag_pole", {0.85f, 0.85f, 0.88f, 1.0f});
    Material* cloth = models::SharedMaterial("goal_flag", {0.95f, 0.25f, 0.15f, 1.0f});
    // The origin is the foot of the pole: 4 high and centred 2 up, the pole runs from 0 to 4, and
    // the cloth, 0.7 high around 3.55, hangs between 3.2 and 3.9. The cloth's x range of 0.05 to
    // 1.15 starts inside the pole's radius of 0.06, so no gap shows.
    GameObject* flag = models::Pivot(world, "GoalFlag", parent, at);
    models::Part(world, "Pole", flag->transform(), models::UnitCylinder(), {0.0f, 2.0f, 0.0f},
                 {0.12f, 4.0f, 0.12f}, pole);
    models::Box(world, "Cloth", flag->transform(), {0.6f, 3.55f, 0.0f}, {1.1f, 0.7f, 0.04f}, cloth);
    flag->AddComponent<scaleThisTimed>();
    return flag;
}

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
    cam->AddComponent<CameraFarScript>();
    // From here on either m.follow or the pair m.chase and m.cameraManager is set, not both. Later
    // steps mostly test these pointers instead of the spec.
    const bool followCamera = spec.camera == MissionCamera::Follow;
    if (followCamera) {
        m.follow = cam->AddComponent<PlayerFollowCamN>();
        // High and far enough behind to see the truck over its trailer and the road beyond.
        m.follow->distance = 21.0f;
        m.follow->height = 9.0f;
        // The eye is 9 up and 21 behind, aimed 3 up: a drop of 6 over 21, so it looks down by
        // about 16 degrees.
        m.follow->lookAtHeight = 3.0f;
        m.follow->heightDamping = 2.5f;
        m.follow->rotationDamping = 2.5f;
        m.follow->distanceMultiplier = 0.1f;
        m.follow->xSpeed = 60.0f;
        m.follow->ySpeed = 40.0f;
        // Look keys and mouse orbit; the camera button (and C) steps the views.
        GameObject* kit = world.CreateGameObject("RaceInputManager");
        m.raceInput = kit->AddComponent<RaceInputManager>();
        m.follow->inputManager = m.raceInput;
        m.helmet = BuildHelmetVisor(world);
        m.follow->PlayerHelmet = m.helmet;
        m.rainCam = BuildRainCam(world, cam->transform());
        m.follow->RainCam = m.rainCam;
    } else {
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
    }
    m.pointer = BuildPointer(world, cam->transform());

    // The mission manager and the control-scheme manager.
    GameObject* gmObject = world.CreateGameObject("GameManager");
    auto* click = gmObject->AddComponent<AudioSource>();
    click->playOnAwake = false;
    click->ignoreListenerPause = true;  // dialogue buttons click over a paused game
    // Both managers are made before the HUD and dialogues, because BuildHud and BuildDialogues
    // take them as arguments.
    m.manager = gmObject->AddComponent<GameManagerzz>();
    m.manager->btn_click = AudioClip::Named("button_click");
    m.manager->CarBustedtimer = spec.timeAllowance;
    GameObject* myObject = world.CreateGameObject("MyGameManager");
    m.my = myObject->AddComponent<MyGameManager>();

    // UI: the HUD below, the dialogues above.
    m.hudCanvas = ui::MakeCanvas(world, "HudCanvas", 0);
    // In missions with the follow camera m.cameraManager is null here, so the camera button, the
    // speed and the map are connected to m.follow just below.
    m.hud = BuildHud(world, m.hudCanvas, m.manager, m.cameraManager, spec.objective);
    if (m.follow) {
        ui::OnClick(m.hud.CameraChangeBtn->GetComponent<Button>(), m.follow, "SwitchCameras");
        // The speed and the map show whichever vehicle the follow camera follows.
        m.hud.Speedometer->GetComponent<SpeedReadout>()->follow = m.follow;
        m.hud.Minimap->GetComponent<MinimapFollower>()->follow = m.follow;
    }
    m.dialogueCanvas = ui::MakeCanvas(world, "DialogueCanvas", 10);
    m.dialogues = BuildDialogues(world, m.dialogueCanvas, m.manager, m.my, spec.failReason);

    // The manager gets its references once the HUD and dialogues are built; copied any earlier
    // they would not be set. A new control that the manager is to handle needs a line here too.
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

    // Kept in this order: the free camera's hint hangs on the canvas that BuildBaseUi makes.
    BuildBaseUi(world, spec, m);
    BuildFreeFly(world, m);
    gmObject->AddComponent<NewBehaviourScript>();
    gmObject->AddComponent<BuyerController>();

    // The outdoors sound; the first mission's carries on across scene loads.
    m.ambience = world.CreateGameObject("Ambience");
    auto* wind = m.ambience->AddComponent<AudioSource>();
    wind->clip = AudioClip::Named("ambience");
    wind->loop = true;
    wind->volume = 0.3f;
    // A blend of zero plays the sound flat, equally loud wherever the listener is.
    wind->spatialBlend = 0.0f;
    m.ambience->AddComponent<GmeObjNotDesScriptt>();

    // The five player trucks, all waiting inactive for the mission to pick one.
    if (followCamera) {
        // Created before the truck loop, which fills its lists one truck at a time.
        m.vehicleFollower = cam->AddComponent<FollowActiveVehicle>();
        m.vehicleFollower->follow = m.follow;
    } else {
        m.truckCamera = cam->AddComponent<ActiveTruckCamera>();
        m.truckCamera->cameraManager = m.cameraManager;
    }
    for (int t = 0; t < kTruckCount; ++t) {
        // The trucks all stand on the same start spot, so no more than one should be active at a
        // time. The loop order fixes the index: truck t is entry t of m.trucks and is appended to
        // m.my->truck in the same order.
        TruckRig rig =
            BuildTruckRig(world, t, "Truck" + std::to_string(t), spec.truckStart, spec.truckYaw);
        // The cockpit view at the windscreen, outside the cab's mesh, so it shows the road.
        const VehicleViews views = TruckViews(t);
        rig.cockpitView->SetLocalPosition(views.seat);
        rig.cockpitView->SetLocalRotation(Quaternion::Euler(views.seatEuler));
        if (followCamera)
            AddVehicleViews(world, rig.truck->transform(), views);
        auto* engine = rig.truck->AddComponent<AudioSource>();
        engine->clip = AudioClip::Named("engine");
        engine->loop = true;
        engine->volume = 0.55f;
        engine->spatialBlend = 0.0f;
        rig.truck->AddComponent<EngineSound>()->car = rig.car;
        rig.root->SetActive(false);
        m.my->truck.emplace_back(rig.root);
        // Filled directly here because the rigs bring cockpit and wheel views, for which
        // AddPlayerVehicle would leave empty entries; with the follow camera the views come from
        // AddVehicleViews instead.
        if (m.truckCamera) {
            m.truckCamera->trucks.emplace_back(rig.root);
            m.truckCamera->bodies.emplace_back(rig.truck->transform());
            m.truckCamera->cockpitViews.emplace_back(rig.cockpitView);
            m.truckCamera->wheelViews.emplace_back(rig.wheelView);
        } else {
            AddPlayerVehicle(m, rig.root, rig.truck->transform());
        }
        m.trucks[static_cast<std::size_t>(t)] = rig;
    }
    return m;
}

}  // namespace kestrel::scenes
