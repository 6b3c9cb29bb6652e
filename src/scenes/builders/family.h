#pragma once
/// The family of the flood rescues and what fetches them: a mother and her boy stranded in
/// front of their house, waving for help, who run to the bulldozer once it has pulled up beside
/// them and then ride on its engine hood to the goal.
///
///     <name>House          the house with its flooded garden (scenery, solid; its look from
///                          data/models/family_house.glb)
///     <name>Station        RescueFamily: the bulldozer driving in stops and "RescueBtn" shows
///       <name>RescuePose   where the press puts the bulldozer (beside the family)
///     Boy, Mother          FamilyAnim + Animator ("Anim" 0: "FamilyWave", 1: "FamilyRun"),
///                          each running to its own marker beside the bulldozer
///     <name>Picking        PickingController, shown when the family arrives: the "FamilyOkBtn",
///                          the figures on the bulldozer ("BoyOnBoard", "MotherOnBoard")
///     RescueCamera         the rescue's own camera (`CameraAnim` turning after the boy), drawn
///                          over the vehicle camera while the family runs
///
/// The OK press gives the vehicle camera back, frees the bulldozer and shows the mission's final
/// goal (`finalGoal`).

#include <string>

#include "engine/engine.h"
#include "game/localization/MenuStrings.h"

class FamilyAnim;
class PickingController;
class RescueFamily;

namespace kestrel {
class Animator;
class Camera;
}  // namespace kestrel

namespace kestrel::scenes {

struct BulldozerRig;
struct MissionScene;

enum class FamilyMember : int { Boy, Mother };

/// One figure of the family standing on the ground at `ground` (in `parent`'s frame), facing
/// `yaw`: a child of about 1.25 m in a red jumper and blue shorts, or a woman of about 1.65 m in
/// a green dress with a yellow headscarf, from data/models/family_boy.glb or family_mother.glb
/// (the model kit's own figure when the file cannot be had). Under its "Figure" node (which the
/// run bounces) the limbs hang from "LegL", "LegR", "ArmL" and "ArmR" pivots at the hips and
/// shoulders, which the family's clips swing, beside the "Body" and the "Head". `seated` sits
/// it down (the legs forward, the hips on the ground point).
GameObject* BuildFamilyFigure(World& world, const std::string& name, FamilyMember member,
                              Transform* parent, Vector3 ground, float yaw, bool seated = false);

/// The family's two clips, registered once: "FamilyWave" (waving both arms over the head) and
/// "FamilyRun" (legs and arms swinging, a little bounce).
void RegisterFamilyClips();

struct FamilyKitSpec {
    std::string name = "Family";
    /// The house's ground point and the way its front faces (degrees about y).
    Vector3 house;
    float houseYaw = 0.0f;
    /// Where the bulldozer comes to the family: the station's centre (ground) and its size.
    Vector3 station;
    Vector3 stationSize{12.0f, 4.0f, 12.0f};
    /// The rescue pose of the bulldozer (ground point, heading).
    Vector3 rescuePose;
    float rescueYaw = 0.0f;
    /// Running speed, metres per second.
    float runSpeed = 2.2f;
    LabelTexts rescueLabel;
    LabelTexts okLabel;
};

struct FamilyKit {
    GameObject* house = nullptr;
    GameObject* station = nullptr;
    RescueFamily* rescue = nullptr;
    GameObject* rescuePose = nullptr;
    GameObject* rescueBtn = nullptr;
    FamilyAnim* boy = nullptr;
    FamilyAnim* mother = nullptr;
    GameObject* picking = nullptr;
    PickingController* picker = nullptr;
    GameObject* okBtn = nullptr;
    GameObject* boyOnBoard = nullptr;
    GameObject* motherOnBoard = nullptr;
    GameObject* animationCam = nullptr;
};

/// The whole rescue: house, family, station, buttons and camera, wired to the mission's vehicle
/// camera and the bulldozer; `finalGoal` is what the OK press shows. The station starts
/// inactive (the step before shows it); the house and the waving family stand from the start.
FamilyKit BuildFamilyKit(World& world, const MissionScene& m, const BulldozerRig& dozer,
                         const FamilyKitSpec& spec, GameObject* finalGoal);

}  // namespace kestrel::scenes
