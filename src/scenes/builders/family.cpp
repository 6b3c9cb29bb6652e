/*
 * Builds the family rescue: a house, a waving boy and mother on its porch, the marks they run to
 * beside the bulldozer, a camera for the scene, and the station and buttons that drive it. The
 * figures are boxes and spheres on named pivots, and the two clips find those pivots by name, so
 * the names in the builder and in the clips must agree. BuildFamilyKit makes the objects first and
 * then wires them into the rescue, running and picking behaviours, which share the same camera,
 * figures and picking object. The station, the picking object, the camera and the seated pair all
 * start inactive.
 */
#include "scenes/builders/family.h"

#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game/cameras/CameraAnim.h"
#include "game/levels/FamilyAnim.h"
#include "game/levels/RescueFamily.h"
#include "game/mechanics/PickingController.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"

namespace kestrel::scenes {

namespace {

// One figure's proportions and materials. The heights stack up: the hips are at legLength and the
// shoulders at legLength + torso, which gives 0.55 + 0.42 = 0.97 for the boy and 0.78 + 0.56 =
// 1.34 for the mother.
struct Build {
    float legLength, hipWidth, torso, torsoWidth, armLength, head;
    Material* top;
    Material* bottom;
    Material* skin;
    Material* hair;
};

// The values are given by position, so their order must follow the fields of Build; swapping two
// of the floats would still compile and only misshape the figure.
Build BuildOf(FamilyMember member) {
    Material* skin = models::SharedMaterial("family_skin", {0.86f, 0.66f, 0.52f, 1.0f});
    if (member == FamilyMember::Boy) {
        return Build{0.55f,
                     0.10f,
                     0.42f,
                     0.34f,
                     0.42f,
                     0.24f,
                     models::SharedMaterial("family_boy_jumper", {0.88f, 0.16f, 0.12f, 1.0f}),
                     models::SharedMaterial("family_boy_shorts", {0.16f, 0.30f, 0.70f, 1.0f}),
                     skin,
                     models::SharedMaterial("family_boy_hair", {0.28f, 0.18f, 0.10f, 1.0f})};
    }
    // Top and bottom name the same material, so bodice and skirt look like one dress.
    return Build{0.78f,
                 0.11f,
                 0.56f,
                 0.40f,
                 0.58f,
                 0.26f,
                 models::SharedMaterial("family_mother_dress", {0.16f, 0.62f, 0.36f, 1.0f}),
                 models::SharedMaterial("family_mother_dress", {0.16f, 0.62f, 0.36f, 1.0f}),
                 skin,
                 models::SharedMaterial("family_mother_scarf", {0.98f, 0.80f, 0.14f, 1.0f})};
}

// Looks the pivot up by name at each call and gives null if the figure or the limb is absent, so
// the clips can run on an object that lacks a part.
Transform* Limb(const GameObject& root, const char* name) {
    Transform* figure = root.transform()->Find("Figure");
    return figure ? figure->Find(name) : nullptr;
}

// Replaces the pivot's whole local rotation instead of adding to it. That is how the run brings
// down arms that the wave had raised about z.
void SwingX(const GameObject& root, const char* name, float degrees) {
    if (Transform* t = Limb(root, name))
        t->SetLocalRotation(Quaternion::Euler(degrees, 0.0f, 0.0f));
}

void SwingZ(const GameObject& root, const char* name, float degrees) {
    if (Transform* t = Limb(root, name))
        t->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

}  // namespace

void RegisterFamilyClips() {
    // Each figure built calls this, so the clips must be registered just once. "FamilyRun" is
    // registered last, so finding it means that "FamilyWave" is there too.
    if (AnimationClipLibrary::Find("FamilyRun") != nullptr)
        return;
    // Both arms high over the head, waving to and fro: "over here!".
    AnimationClipLibrary::Register({"FamilyWave", 1.2f, WrapMode::Loop, [](GameObject& g, float s) {
                                        // One full sine per clip length, so the loop closes
                                        // without a jump. At s = 0.3 the wave is at its peak of 22
                                        // degrees, which puts the left arm at -128 and the right
                                        // at 172: both get the same sign and lean to the same side
                                        // together.
                                        const float wave =
                                            22.0f * std::sin(s / 1.2f * 2.0f * Mathf::PI);
                                        SwingZ(g, "ArmL", -150.0f + wave);
                                        SwingZ(g, "ArmR", 150.0f + wave);
                                    }});
    // Running: legs and arms swinging against each other, the body bouncing at each stride.
    AnimationClipLibrary::Register(
        {"FamilyRun", 0.6f, WrapMode::Loop, [](GameObject& g, float s) {
             // One full cycle in 0.6 s. At s = 0.15 the phase is a quarter turn: the left leg is
             // at 38 degrees, the right at -38, and the arms, a fifth wider, at -45.6 and 45.6.
             const float phase = s / 0.6f * 2.0f * Mathf::PI;
             const float swing = 38.0f * std::sin(phase);
             SwingX(g, "LegL", swing);
             SwingX(g, "LegR", -swing);
             SwingX(g, "ArmL", -swing * 1.2f);
             SwingX(g, "ArmR", swing * 1.2f);
             // The absolute value makes two bounces of 0.05 per cycle, one for each stride. The
             // bounce moves "Figure" and not the root, so it does not disturb the position of the
             // object that is being animated.
             if (Transform* figure = g.transform()->Find("Figure"))
                 figure->SetLocalPosition({0.0f, 0.05f * std::fabs(std::sin(phase)), 0.0f});
         }});
}

namespace {

/// The figure standing, with the model kit: "Figure" (what the run bounces) holding the legs
/// and arms on their pivots at the hips and shoulders, the body, and the head on its neck.
void KitFigure(World& world, Transform* root, FamilyMember member) {
    const Build b = BuildOf(member);
    Transform* f = models::Pivot(world, "Figure", root, Vector3::zero())->transform();
    // The legs hang from hip height down to zero, so the root's origin is the ground point between
    // the feet.
    const float hip = b.legLength;
    const float shoulder = hip + b.torso;
    for (const float side : {-1.0f, 1.0f}) {
        // The pivot sits at the joint and the box hangs half its length below it, so turning the
        // pivot swings the limb from the hip and not about its own middle. The arms work in the
        // same way.
        GameObject* leg =
            models::Pivot(world, side < 0 ? "LegL" : "LegR", f, {side * b.hipWidth, hip, 0.0f});
        models::Box(world, "Leg", leg->transform(), {0.0f, -b.legLength * 0.5f, 0.0f},
                    {0.13f, b.legLength, 0.14f}, b.skin);
        // Raised by half its own height, so the sole ends level with the leg at the ground, and
        // moved toward +z, the way the figure faces.
        models::Box(world, "Shoe", leg->transform(), {0.0f, -b.legLength + 0.04f, 0.05f},
                    {0.14f, 0.08f, 0.24f},
                    models::SharedMaterial("family_shoes", {0.12f, 0.10f, 0.09f, 1.0f}));
        // Set out by 0.06 beyond the torso's side, just over half the sleeve's width of 0.11, so a
        // hanging arm does not cut into the body.
        GameObject* arm =
            models::Pivot(world, side < 0 ? "ArmL" : "ArmR", f,
                          {side * (b.torsoWidth * 0.5f + 0.06f), shoulder - 0.04f, 0.0f});
        // The sleeve covers the upper 60 percent of the arm and the hand the remaining 40. For the
        // boy's arm of 0.42 the sleeve ends 0.252 below the shoulder, exactly where the hand
        // begins.
        models::Box(world, "Sleeve", arm->transform(), {0.0f, -b.armLength * 0.3f, 0.0f},
                    {0.11f, b.armLength * 0.6f, 0.11f}, b.top);
        models::Box(world, "Hand", arm->transform(), {0.0f, -b.armLength * 0.8f, 0.0f},
                    {0.09f, b.armLength * 0.4f, 0.09f}, b.skin);
    }
    Transform* body = models::Pivot(world, "Body", f, {0.0f, hip, 0.0f})->transform();
    if (member == FamilyMember::Boy) {
        models::Box(world, "Shorts", body, {0.0f, -0.02f, 0.0f}, {b.torsoWidth, 0.24f, 0.2f},
                    b.bottom);
        models::Box(world, "Jumper", body, {0.0f, b.torso * 0.5f + 0.04f, 0.0f},
                    {b.torsoWidth, b.torso, 0.2f}, b.top);
    } else {
        // The dress: a bodice over a flared skirt down to the knees.
        models::Box(world, "Bodice", body, {0.0f, b.torso * 0.5f, 0.0f},
                    {b.torsoWidth, b.torso, 0.22f}, b.top);
        models::Part(world, "Skirt", body, models::UnitCone(), {0.0f, -0.38f, 0.0f},
                     {0.62f, 0.48f, 0.5f}, b.bottom);
    }
    Transform* head = models::Pivot(world, "Head", f, {0.0f, shoulder, 0.0f})->transform();
    models::Part(world, "Neck", head, models::UnitCylinder(), {0.0f, 0.03f, 0.0f},
                 {0.08f, 0.08f, 0.08f}, b.skin);
    models::Part(world, "Face", head, models::UnitSphere(), {0.0f, b.head * 0.5f, 0.0f},
                 {b.head, b.head * 1.08f, b.head}, b.skin);
    models::Part(
        world, member == FamilyMember::Boy ? "Hair" : "Headscarf", head, models::UnitSphere(),
        {0.0f, b.head * 0.62f, -0.02f},
        member == FamilyMember::Boy ? Vector3(0.25f, 0.16f, 0.26f) : Vector3(0.29f, 0.2f, 0.3f),
        b.hair);
}

}  // namespace

// Returns the figure already set to wave. With a parent, `ground` and `yaw` are relative to it,
// which is how the riders are placed on the bulldozer's body.
GameObject* BuildFamilyFigure(World& world, const std::string& name, FamilyMember member,
                              Transform* parent, Vector3 ground, float yaw, bool seated) {
    // Comes before the Animator below, which refers to both clips by name.
    RegisterFamilyClips();
    GameObject* root = models::Pivot(world, name, parent, ground, {0.0f, yaw, 0.0f});
    Transform* r = root->transform();
    models::Parts(world, r, member == FamilyMember::Boy ? "family_boy" : "family_mother", "Look",
                  [&] { KitFigure(world, r, member); });
    // Seated, the hips rest on the ground point and the legs reach forward.
    Transform* figure = r->Find("Figure");
    // The hip height is read from the leg pivots actually found, and "Figure" is lowered by it: by
    // 0.55 for the boy. The waving clip writes only the arms, so this pose lasts while it plays;
    // the running clip would overwrite both the legs and the height.
    if (seated && figure) {
        float hip = 0.0f;
        for (const char* leg : {"LegL", "LegR"}) {
            if (Transform* t = figure->Find(leg)) {
                hip = t->localPosition().y;
                // Turning the hanging leg by -90 degrees about x points it along +z, the way the
                // figure faces.
                t->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
            }
        }
        figure->SetLocalPosition({0.0f, -hip, 0.0f});
    }

    auto* animator = root->AddComponent<Animator>();
    animator->defaultState = "FamilyWave";
    // The "Anim" parameter picks the clip: 0 waves and 1 runs.
    animator->rules = {{"Anim", 0, "FamilyWave"}, {"Anim", 1, "FamilyRun"}};
    return root;
}

namespace {

GameObject* BuildHouse(World& world, const FamilyKitSpec& spec) {
    GameObject* house =
        models::Pivot(world, spec.name + "House", nullptr, spec.house, {0.0f, spec.houseYaw, 0.0f});
    Transform* h = house->transform();
    const Quaternion turn = Quaternion::Euler(0.0f, spec.houseYaw, 0.0f);
    const Color walls{0.92f, 0.86f, 0.72f, 1.0f};
    // The walls get a world position, so the house's turn is applied to their offset and passed
    // again as their own heading; the look below is placed in the house's local space instead. The
    // offset of 1.7 is half the wall height, which stands the box on the ground.
    terrain::SolidBox(world, spec.name + "HouseWalls", spec.house + turn * Vector3(0, 1.7f, 0),
                      {7.0f, 3.4f, 6.0f}, walls, spec.houseYaw);
    // The look round the solid walls, from data/models/family_house.glb: the roof, the front's
    // windows and door, the chimney and the porch's boards the family waits on.
    models::Parts(world, h, "family_house", "House", [&] {
        Material* roof = models::SharedMaterial("family_house_roof", {0.62f, 0.20f, 0.14f, 1.0f});
        Material* frame = models::SharedMaterial("family_house_frame", {0.96f, 0.96f, 0.94f, 1.0f});
        Material* glass = models::SharedMaterial("family_house_glass", {0.30f, 0.44f, 0.56f, 1.0f});
        Material* door = models::SharedMaterial("family_house_door", {0.40f, 0.24f, 0.14f, 1.0f});
        for (const float side : {-1.0f, 1.0f}) {
            // Two mirrored slabs, each sloping down outward at 32 degrees. Tilted, a slab reaches
            // about 1.87 to either side of its centre at 1.9, so the two nearly meet over the
            // middle and overhang the walls, which end at 3.5.
            models::Box(world, "Roof", h, {side * 1.9f, 4.35f, 0.0f}, {4.4f, 0.22f, 6.8f}, roof,
                        {0.0f, 0.0f, side * -32.0f});
            // The front wall's face is at z = 3.0. The pane reaches out to 3.05 and its frame to
            // 3.03, so the glass stands in front of the frame and neither shares a plane with the
            // wall.
            models::Box(world, "Window", h, {side * 2.2f, 1.9f, 3.02f}, {1.3f, 1.1f, 0.06f}, glass);
            models::Box(world, "WindowFrame", h, {side * 2.2f, 1.9f, 3.01f}, {1.5f, 1.3f, 0.04f},
                        frame);
        }
        models::Box(world, "Door", h, {0.0f, 1.05f, 3.02f}, {1.1f, 2.1f, 0.06f}, door);
        models::Box(world, "Chimney", h, {2.0f, 4.9f, -1.2f}, {0.6f, 1.4f, 0.6f}, roof);
        models::Box(world, "Porch", h, {0.0f, 0.015f, 4.2f}, {5.0f, 0.06f, 2.4f},
                    models::SharedMaterial("family_house_porch", {0.55f, 0.42f, 0.30f, 1.0f}));
    });
    return house;
}

}  // namespace

// The bulldozer must already stand at its resting height, because the rescue pose is worked out
// from its present position. The kit comes back with its station inactive, so the station has to
// be activated before the rescue can be started.
FamilyKit BuildFamilyKit(World& world, const MissionScene& m, const BulldozerRig& dozer,
                         const FamilyKitSpec& spec, GameObject* finalGoal) {
    FamilyKit kit;
    kit.house = BuildHouse(world, spec);
    const Quaternion houseTurn = Quaternion::Euler(0.0f, spec.houseYaw, 0.0f);
    const float porch = 0.03f;

    // The family on the porch, facing out of the house, waving.
    const Vector3 boyAt = spec.house + houseTurn * Vector3(0.9f, porch, 4.3f);
    const Vector3 motherAt = spec.house + houseTurn * Vector3(-0.7f, porch, 4.1f);
    GameObject* boy =
        BuildFamilyFigure(world, "Boy", FamilyMember::Boy, nullptr, boyAt, spec.houseYaw);
    GameObject* mother =
        BuildFamilyFigure(world, "Mother", FamilyMember::Mother, nullptr, motherAt, spec.houseYaw);

    // Where they run to: beside the bulldozer's rescue pose, on the house's side, at the porch's
    // height (a straight run).
    const Quaternion dozerTurn = Quaternion::Euler(0.0f, spec.rescueYaw, 0.0f);
    // The sign of the house's offset along the bulldozer's right tells which side it is on. With
    // the rescue pose at the origin, yaw 0 and the house at x = -10, the product is -10 and the
    // targets go to x = -2.1. A house straight ahead or behind counts as right.
    const float side =
        Vector3::Dot(spec.house - spec.rescuePose, dozerTurn * Vector3::right()) < 0.0f ? -1.0f
                                                                                        : 1.0f;
    // The two marks lie 1.4 apart along the bulldozer's length, so the runners do not end on the
    // same spot.
    Vector3 boyTarget = spec.rescuePose + dozerTurn * Vector3(side * 2.1f, 0.0f, 0.7f);
    Vector3 motherTarget = spec.rescuePose + dozerTurn * Vector3(side * 2.1f, 0.0f, -0.7f);
    boyTarget.y = boyAt.y;
    motherTarget.y = motherAt.y;
    GameObject* boyMark = models::Pivot(world, "BoyTarget", nullptr, boyTarget);
    GameObject* motherMark = models::Pivot(world, "MotherTarget", nullptr, motherTarget);

    // What shows when they arrive: the OK button and the two on the bulldozer's hood.
    kit.picking = world.CreateGameObject(spec.name + "Picking");
    kit.picker = kit.picking->AddComponent<PickingController>();
    Button* ok = BuildConfirmButton(world, m.hud, "FamilyOkBtn", spec.okLabel);
    kit.okBtn = ok->gameObject();
    // The handler is named by a string, so renaming the method means changing this text as well.
    ui::OnClick(ok, kit.picker, "OkBtn_Click");
    Transform* body = dozer.body->transform();
    // The riders are figures of their own, apart from the two that run. As children of the body
    // they move and turn with it.
    kit.boyOnBoard = BuildFamilyFigure(world, "BoyOnBoard", FamilyMember::Boy, body,
                                       {0.45f, 1.64f, 0.75f}, 0.0f, true);
    kit.motherOnBoard = BuildFamilyFigure(world, "MotherOnBoard", FamilyMember::Mother, body,
                                          {-0.45f, 1.64f, 0.55f}, 0.0f, true);
    kit.boyOnBoard->SetActive(false);
    kit.motherOnBoard->SetActive(false);

    // The rescue's camera: beyond the bulldozer and well to its side, looking back at the
    // house, so the family runs toward it with the bulldozer in the foreground; it turns after
    // the boy as he runs.
    const Vector3 run = (spec.rescuePose - boyAt).normalized();
    // A sideways direction, square to the run. For a run along +z it is +x, so the camera stands
    // 7.5 beyond the rescue pose, 9 to its right and 2.6 up.
    const Vector3 across = Vector3::Cross(Vector3::up(), run);
    const Vector3 camAt = spec.rescuePose + run * 7.5f + across * 9.0f + Vector3(0.0f, 2.6f, 0.0f);
    kit.animationCam = models::Pivot(world, "RescueCamera", nullptr, camAt);
    kit.animationCam->transform()->LookAt(boyAt + Vector3(0.0f, 1.0f, 0.0f));
    auto* cam = kit.animationCam->AddComponent<Camera>();
    cam->depth = 4.0f;
    cam->fieldOfView = 55.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 300.0f;
    kit.animationCam->AddComponent<CameraAnim>()->Target1 = boy->transform();
    kit.animationCam->SetActive(false);

    // Captures the kit by reference and reads kit.picking when called, so that object has to be
    // set first.
    auto member = [&](GameObject* figure, GameObject* target, float speed) {
        auto* anim = figure->AddComponent<FamilyAnim>();
        anim->Target1 = target->transform();
        anim->speed = speed;
        anim->ModelAnim = figure->GetComponent<Animator>();
        anim->PickingControllerObj = kit.picking;
        return anim;
    };
    // Both arrive together: the boy's speed is scaled to his longer or shorter way.
    const float motherRun = Vector3::Distance(motherAt, motherTarget);
    const float boyRun = Vector3::Distance(boyAt, boyTarget);
    kit.mother = member(mother, motherMark, spec.runSpeed);
    // For runs of 12 and 10 at a runSpeed of 3, the boy gets 3 × 12 / 10 = 3.6 and both need 3.33
    // s. If the mother has almost no way to go, the ratio is dropped to avoid dividing by about
    // zero, and the boy keeps runSpeed.
    kit.boy = member(boy, boyMark, spec.runSpeed * (motherRun > 0.01f ? boyRun / motherRun : 1.0f));

    kit.picker->okBtn = kit.okBtn;
    kit.picker->CaterPillar = dozer.body;
    kit.picker->AnimationCam = kit.animationCam;
    kit.picker->VehicleCamera = m.camera;
    // BoyAnim and FemaleAnim are the figures that run; the two child objects below are the seated
    // ones on the bulldozer.
    kit.picker->BoyAnim = boy;
    kit.picker->FemaleAnim = mother;
    kit.picker->BoyChildObj = kit.boyOnBoard;
    kit.picker->FemaleChidlObj = kit.motherOnBoard;
    kit.picker->LevelClearCollider = finalGoal;
    kit.picking->SetActive(false);

    // The station the bulldozer drives into, with its arrow and the rescue pose.
    kit.station = terrain::TriggerVolume(
        world, spec.name + "Station", spec.station + Vector3(0.0f, spec.stationSize.y * 0.5f, 0.0f),
        spec.stationSize);
    kit.station->tag = "ArrowTarget";
    BuildGoalArrow(world, spec.name + "Arrow", kit.station->transform(), {0.0f, 6.0f, 0.0f});
    // The spec gives a ground point, but the pose is meant for the body, so it is raised by the
    // body's height above the bulldozer's root: with the root at 0 and the body at 0.8, by 0.8.
    // Without this the body would be set too low by that amount.
    kit.rescuePose = models::Pivot(
        world, spec.name + "RescuePose", nullptr,
        spec.rescuePose +
            Vector3(0.0f,
                    dozer.body->transform()->position().y - dozer.root->transform()->position().y,
                    0.0f),
        {0.0f, spec.rescueYaw, 0.0f});
    kit.rescue = kit.station->AddComponent<RescueFamily>();
    Button* rescue = BuildConfirmButton(world, m.hud, "RescueBtn", spec.rescueLabel);
    kit.rescueBtn = rescue->gameObject();
    ui::OnClick(rescue, kit.rescue, "RescueBtn_Click");
    kit.rescue->RescueBtn = kit.rescueBtn;
    // The body goes with the pose above, which was raised for it; the root here would end up too
    // high.
    kit.rescue->CaterPillarPos = dozer.body;
    kit.rescue->CaterPillarTempPos = kit.rescuePose;
    kit.rescue->AnimationCam = kit.animationCam;
    kit.rescue->VehicleCamera = m.camera;
    kit.rescue->BoyScript = kit.boy;
    kit.rescue->FemaleScript = kit.mother;
    kit.station->SetActive(false);
    return kit;
}

}  // namespace kestrel::scenes
