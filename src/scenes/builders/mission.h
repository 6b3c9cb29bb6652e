#pragma once
/// What every mission scene holds besides its level: the mission manager (`GameManagerzz`)
/// with every reference it expects, the control-scheme manager (`MyGameManager`) with the
/// pause dialogue's chooser, the HUD and dialogues, the ad caller and the banner holder, the
/// vehicle camera (chase camera and camera manager), a sun, fog, and the five player truck
/// rigs of which the mission activates the chosen one.
///
///     MissionScene m = BuildMission(world, spec);
///     ... the level's terrain, goal, fall zones ...

#include <array>
#include <string>

#include "engine/engine.h"
#include "game/localization/MenuStrings.h"
#include "scenes/builders/dialogues.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/truck.h"

class GameManagerzz;
class MyGameManager;
class AdsCallerManager;
class RectangleBannerAd_aa;

namespace kestrel {
class Camera;
class CameraManager;
class ChaseCamera;
}  // namespace kestrel

namespace kestrel::scenes {

struct MissionSpec {
    /// The time allowance, seconds (`GameManagerzz.CarBustedtimer`).
    float timeAllowance = 120.0f;
    /// The objective line of the HUD.
    LabelTexts objective;
    /// What the failure dialogue says.
    LabelTexts failReason;
    /// Where the player's truck stands (ground point) and its heading, degrees.
    Vector3 truckStart;
    float truckYaw = 0.0f;
    /// Sky and fog.
    Color sky{0.62f, 0.76f, 0.90f, 1.0f};
    float farPlane = 320.0f;
    float fogStart = 70.0f;
};

struct MissionScene {
    GameManagerzz* manager = nullptr;
    MyGameManager* my = nullptr;
    AdsCallerManager* adCaller = nullptr;
    RectangleBannerAd_aa* bannerHolder = nullptr;
    GameObject* hudCanvas = nullptr;
    GameObject* dialogueCanvas = nullptr;
    HudParts hud;
    DialogueParts dialogues;
    Camera* camera = nullptr;
    CameraManager* cameraManager = nullptr;
    ChaseCamera* chase = nullptr;
    std::array<TruckRig, kTruckCount> trucks;
};

/// Builds the mission's common part. The five rigs stand inactive at the given truck start.
MissionScene BuildMission(World& world, const MissionSpec& spec);

}  // namespace kestrel::scenes
