#include "scenes/builders/bulldozer.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/ScrollingTextures.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

namespace {

// Geometry in the body's own frame: x right, y up, z forward; the origin at the height of the
// wheel mounts. Settled on flat ground, the ground lies about 0.47 m below the origin.
constexpr float kWheelRadius = 0.4f;
constexpr float kSuspension = 0.25f;
constexpr float kTrackX = 1.3f;
constexpr int kWheelsPerSide = 5;
constexpr float kRideHeight = 0.62f;
// The lift pivot, and the blade's top edge from the pivot in LiftArm's frame.
const Vector3 kLiftPivot{0.0f, 0.6f, -0.2f};
const Vector3 kBladeTop{0.0f, 1.71f, 3.05f};
constexpr float kBladeHeight = 1.3f;
constexpr float kBladeWidth = 3.7f;
constexpr float kBladeThickness = 0.28f;
// The treads' texture offset per second while the tracks turn, in tread patterns (the track's
// texture repeats six times along its 4.6 m): four a second, about 3 m/s, the working speed.
constexpr float kTreadScrollSpeed = 4.0f;

struct DozerMaterials {
    Material* paint;
    Material* dark;
    Material* steel;
    Material* track;
    Material* glass;
    Material* stone;
    Material* lamp;
};

DozerMaterials Materials() {
    using models::SharedMaterial;
    DozerMaterials m;
    m.paint = SharedMaterial("dozer_paint", {0.97f, 0.68f, 0.08f, 1.0f});
    m.dark = SharedMaterial("dozer_dark", {0.16f, 0.16f, 0.17f, 1.0f});
    m.steel = SharedMaterial("dozer_steel", {0.55f, 0.56f, 0.58f, 1.0f});
    // Treads along the track, so a texture scroller can run them with the tracks.
    m.track = SharedMaterial("dozer_track", {0.55f, 0.53f, 0.50f, 1.0f}, ShaderKind::Lit,
                             "track_treads", {1.0f, 6.0f});
    m.glass = SharedMaterial("dozer_glass", {0.45f, 0.62f, 0.72f, 0.8f}, ShaderKind::Transparent);
    m.stone = SharedMaterial("dozer_load", {0.55f, 0.51f, 0.46f, 1.0f});
    m.lamp = SharedMaterial("dozer_lamp", {1.0f, 0.95f, 0.8f, 1.0f});
    m.lamp->emissionColor = Color(0.9f, 0.85f, 0.6f, 1.0f);
    return m;
}

WheelCollider* AddWheel(World& world, GameObject* body, const std::string& name, Vector3 at) {
    GameObject* w = world.CreateGameObject(name, body->transform());
    w->transform()->SetLocalPosition(at);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = kWheelRadius;
    wc->suspensionDistance = kSuspension;
    wc->suspensionSpring.spring = 220000.0f;
    wc->suspensionSpring.damper = 22000.0f;
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->mass = 90.0f;
    return wc;
}

void KitHullLook(World& world, Transform* t, const DozerMaterials& m) {
    using models::Box;
    Box(world, "Hull", t, {0.0f, 0.75f, -0.1f}, {2.3f, 1.1f, 4.2f}, m.paint);
    Box(world, "EngineHood", t, {0.0f, 1.45f, 0.9f}, {1.9f, 0.35f, 2.0f}, m.paint);
    Box(world, "Grille", t, {0.0f, 1.0f, 2.02f}, {1.7f, 0.8f, 0.06f}, m.dark);
    Box(world, "Cab", t, {0.0f, 2.15f, -0.9f}, {1.7f, 1.35f, 1.6f}, m.paint);
    Box(world, "CabGlassF", t, {0.0f, 2.25f, -0.08f}, {1.5f, 0.9f, 0.04f}, m.glass);
    Box(world, "CabGlassL", t, {-0.86f, 2.25f, -0.9f}, {0.04f, 0.9f, 1.4f}, m.glass);
    Box(world, "CabGlassR", t, {0.86f, 2.25f, -0.9f}, {0.04f, 0.9f, 1.4f}, m.glass);
    Box(world, "CabRoof", t, {0.0f, 2.87f, -0.9f}, {1.9f, 0.1f, 1.8f}, m.dark);
    Box(world, "Exhaust", t, {0.55f, 2.0f, 1.3f}, {0.14f, 0.9f, 0.14f}, m.dark);
    Box(world, "LampL", t, {-0.6f, 2.95f, -0.1f}, {0.22f, 0.14f, 0.1f}, m.lamp);
    Box(world, "LampR", t, {0.6f, 2.95f, -0.1f}, {0.22f, 0.14f, 0.1f}, m.lamp);
    Box(world, "Ripper", t, {0.0f, 0.2f, -2.45f}, {1.2f, 0.5f, 0.3f}, m.dark);
}

void BuildHullLook(World& world, Transform* t, const DozerMaterials& m) {
    models::Parts(world, t, "bulldozer", "Hull", [&] { KitHullLook(world, t, m); });
}

void KitTrack(World& world, Transform* t, const std::string& name, float x,
              const DozerMaterials& m) {
    using models::Box;
    Box(world, name, t, {x, -0.05f, 0.0f}, {0.62f, 0.85f, 4.6f}, m.track);
    Box(world, name + "Frame", t, {x, 0.0f, 0.0f}, {0.66f, 0.35f, 3.9f}, m.paint);
    for (int i = 0; i < kWheelsPerSide; ++i) {
        const float z = -1.8f + 0.9f * static_cast<float>(i);
        models::CylinderX(world, name + "Roller" + std::to_string(i + 1), t,
                          {x + (x < 0 ? -0.33f : 0.33f), -0.1f, z}, 0.5f, 0.04f, m.steel);
    }
}

/// A track's parts (the track, its frame and rollers); the track is returned.
GameObject* BuildTrack(World& world, Transform* t, const std::string& name, float x,
                       const DozerMaterials& m) {
    const std::size_t first = t->children().size();
    models::Parts(world, t, "bulldozer", name, [&] { KitTrack(world, t, name, x, m); });
    return t->children()[first]->gameObject();
}

}  // namespace

Quaternion LiftJointPose(float pitch) {
    return Quaternion::AngleAxis(kLiftRoll, Vector3::forward()) *
           Quaternion::AngleAxis(pitch, Vector3::right());
}

BulldozerRig BuildBulldozerRig(World& world, const std::string& name, Vector3 position, float yaw) {
    const DozerMaterials m = Materials();
    BulldozerRig rig;
    rig.root = world.CreateGameObject(name);

    // ---- The body.
    GameObject* body = world.CreateGameObject(name + "Body", rig.root->transform());
    body->tag = "CatterpillarTag";
    body->transform()->SetPositionAndRotation(position + Vector3(0.0f, kRideHeight, 0.0f),
                                              Quaternion::Euler(0.0f, yaw, 0.0f));
    rig.body = body;
    auto* rb = body->AddComponent<Rigidbody>();
    rb->mass = 16000.0f;
    rb->angularDrag = 0.3f;
    rb->SetCenterOfMass({0.0f, 0.35f, 0.0f});
    rig.rigidbody = rb;
    auto* hull = body->AddComponent<BoxCollider>();
    hull->size = {2.4f, 1.2f, 4.4f};
    hull->center = {0.0f, 0.8f, 0.0f};
    auto* cab = body->AddComponent<BoxCollider>();
    cab->size = {1.8f, 1.4f, 1.7f};
    cab->center = {0.0f, 2.1f, -0.9f};
    // The tracks, at roller height: the wheels are rays, so without these a stone could pass
    // under the machine's sides.
    for (const float x : {-kTrackX, kTrackX}) {
        auto* side = body->AddComponent<BoxCollider>();
        side->size = {0.62f, 0.5f, 4.6f};
        side->center = {x, -0.05f, 0.0f};
    }
    GameObject* drop = world.CreateGameObject("DropCollider", body->transform());
    drop->tag = "DropCollider";
    auto* dropBox = drop->AddComponent<BoxCollider>();
    dropBox->isTrigger = true;
    dropBox->size = {2.4f, 1.0f, 4.0f};
    dropBox->center = {0.0f, 0.8f, 0.0f};

    auto* tc = body->AddComponent<TrackedController>();
    for (int i = 0; i < kWheelsPerSide; ++i) {
        const float z = -1.8f + 0.9f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        tc->leftWheels.emplace_back(AddWheel(world, body, "TrackWheelL" + n, {-kTrackX, 0, z}));
        tc->rightWheels.emplace_back(AddWheel(world, body, "TrackWheelR" + n, {kTrackX, 0, z}));
    }
    tc->engineTorque = 150000.0f;
    tc->brakeTorque = 150000.0f;
    tc->maxspeed = 12.0f;
    tc->maxReverseSpeed = 8.0f;
    tc->maxTurnRate = 36.0f;
    rig.controller = tc;
    rig.leftTrackWheel = tc->leftWheels[kWheelsPerSide / 2].get();
    rig.rightTrackWheel = tc->rightWheels[kWheelsPerSide / 2].get();

    Transform* bt = body->transform();
    BuildHullLook(world, bt, m);
    rig.leftTrack = BuildTrack(world, bt, "TrackL", -kTrackX, m);
    rig.rightTrack = BuildTrack(world, bt, "TrackR", kTrackX, m);
    // The treads run while the middle wheel of their row turns.
    for (const auto& [track, wheel] : {std::pair{rig.leftTrack, rig.leftTrackWheel},
                                       std::pair{rig.rightTrack, rig.rightTrackWheel}}) {
        auto* treads = track->AddComponent<ScrollingTextures>();
        treads->mywheelCollider = wheel;
        treads->verticalScrollSpeed = kTreadScrollSpeed;
    }

    // ---- The blade on its two joints.
    rig.liftJoint = models::Pivot(world, "LiftJoint", bt, kLiftPivot);
    rig.liftJoint->transform()->SetLocalRotation(LiftJointPose(kLiftRestPitch));
    GameObject* arm = models::Pivot(world, "LiftArm", rig.liftJoint->transform(), Vector3::zero());
    arm->transform()->SetLocalRotation(Quaternion::Inverse(LiftJointPose(kLiftRestPitch)));
    Transform* at = arm->transform();
    models::Parts(world, at, "bulldozer", "LiftArm", [&] {
        for (const float x : {-1.45f, 1.45f}) {
            // Push arms from the pivot at the tracks to the back of the blade.
            const Vector3 from{x, 0.0f, 0.0f};
            const Vector3 to{x, kBladeTop.y - 0.9f, kBladeTop.z - 0.2f};
            const Vector3 d = to - from;
            const float pitch = -std::atan2(d.y, d.z) * Mathf::Rad2Deg;
            models::Box(world, x < 0 ? "PushArmL" : "PushArmR", at, (from + to) * 0.5f,
                        {0.22f, 0.26f, d.magnitude()}, m.paint, {pitch, 0.0f, 0.0f});
        }
        models::Box(world, "TiltRam", at, {0.0f, 0.95f, 2.2f}, {0.16f, 0.16f, 1.7f}, m.steel,
                    {-8.0f, 0.0f, 0.0f});
    });
    // The blade leans back a little when raised and forward a little when lowered.
    GameObject* mount = models::Pivot(world, "TiltMount", at, kBladeTop, {-11.0f, 0.0f, 0.0f});
    rig.tiltJoint = models::Pivot(world, "TiltJoint", mount->transform(), Vector3::zero());
    Transform* tt = rig.tiltJoint->transform();

    const Vector3 bladeCentre{0.0f, -kBladeHeight * 0.5f, 0.0f};
    rig.bladeRest = models::Pivot(world, "BladeRest", tt, bladeCentre);
    rig.blade = models::Pivot(world, "Blade", tt, bladeCentre);
    auto* plate = rig.blade->AddComponent<BoxCollider>();
    plate->size = {kBladeWidth, kBladeHeight, kBladeThickness};
    Transform* blt = rig.blade->transform();
    models::Parts(world, blt, "bulldozer", "Blade", [&] {
        models::Box(world, "Plate", blt, Vector3::zero(), plate->size, m.paint);
        models::Box(world, "CuttingEdge", blt, {0.0f, -kBladeHeight * 0.5f + 0.06f, 0.12f},
                    {kBladeWidth, 0.12f, 0.1f}, m.steel);
        models::Box(world, "EndBitL", blt, {-kBladeWidth * 0.5f, 0.0f, 0.2f},
                    {0.08f, kBladeHeight, 0.5f}, m.paint);
        models::Box(world, "EndBitR", blt, {kBladeWidth * 0.5f, 0.0f, 0.2f},
                    {0.08f, kBladeHeight, 0.5f}, m.paint);
        // The load on the blade, shown by the stone load in three sizes: heaps of lumps in the
        // blade's hollow, hidden until carried.
        const auto load = [&](const char* name, int lumps) {
            GameObject* l = models::Pivot(world, name, blt, {0.0f, -0.35f, 0.45f});
            for (int i = 0; i < lumps; ++i) {
                const float fx = static_cast<float>(i % 5) - 2.0f;
                const float row = static_cast<float>(i / 5);
                const float s = 0.55f - 0.06f * static_cast<float>(i % 3);
                models::Part(world, "Lump" + std::to_string(i + 1), l->transform(),
                             models::UnitSphere(), {fx * 0.68f, -0.05f + row * 0.38f, 0.05f * fx},
                             {s * 1.2f, s, s}, m.stone,
                             {0.0f, 37.0f * static_cast<float>(i), 0.0f});
            }
            l->SetActive(false);
        };
        load("VeryHalf", 2);
        load("HalfFull", 5);
        load("StoneFull", 9);
    });
    rig.veryHalf = FindNode(blt, "VeryHalf")->gameObject();
    rig.halfFull = FindNode(blt, "HalfFull")->gameObject();
    rig.stoneFull = FindNode(blt, "StoneFull")->gameObject();

    rig.bladeTrigger = models::Pivot(world, "BladeTrigger", tt, bladeCentre);
    auto* level = rig.bladeTrigger->AddComponent<BoxCollider>();
    level->isTrigger = true;
    level->size = {kBladeWidth - 0.2f, 0.6f, 0.9f};
    level->center = {0.0f, -kBladeHeight * 0.5f - 0.1f, 0.2f};
    rig.stonePick = models::Pivot(world, "StonePick", tt, bladeCentre);
    rig.stonePick->tag = "StonePick";
    auto* sensor = rig.stonePick->AddComponent<BoxCollider>();
    sensor->isTrigger = true;
    sensor->size = {kBladeWidth, 1.0f, 1.0f};
    sensor->center = {0.0f, -0.2f, 0.7f};

    // ---- Cameras and views. The front view hangs from a pivot turned 160° about up, so it
    // looks back at the blade from ahead and to the side; `Rotate` keeps the pivot there while
    // the view's object is shown. The view looks down from a tilt mount of its own, since
    // `Rotate` levels the camera's own rotation while it is hidden.
    GameObject* pivot =
        models::Pivot(world, "FrontCamPivot", bt, {0.0f, 1.5f, 0.6f}, {0.0f, 160.0f, 0.0f});
    GameObject* tilt = models::Pivot(world, "FrontCamTilt", pivot->transform(), {0.0f, 3.6f, -9.0f},
                                     {24.0f, 0.0f, 0.0f});
    rig.frontCam = models::Pivot(world, "FrontCam", tilt->transform(), Vector3::zero());
    rig.frontCamPivot = pivot;
    rig.frontCamera = rig.frontCam->AddComponent<Camera>();
    rig.frontCamera->depth = 1.0f;
    rig.frontCamera->fieldOfView = 55.0f;
    rig.frontCamera->nearClipPlane = 0.3f;
    rig.frontCamera->farClipPlane = 300.0f;
    rig.frontCamera->SetEnabled(false);
    rig.cockpitView =
        models::Pivot(world, "CockpitView", bt, {0.0f, 2.45f, -0.6f}, {8.0f, 0.0f, 0.0f})
            ->transform();
    rig.wheelView = models::Pivot(world, "WheelView", bt, {-2.6f, 0.6f, 2.8f}, {5.0f, 150.0f, 0.0f})
                        ->transform();

    rig.lift = rig.liftJoint->AddComponent<CatterpillarBladeMove>();
    rig.tilt = rig.tiltJoint->AddComponent<CatterpillarBladeRotation>();
    return rig;
}

namespace {

constexpr float kStripDrop = 36.0f;
// The tilt strip stands in from the right edge, left of the minimap and below the speed readout,
// above the pedals, and lower than the lift strip, so its panel clears a mission's message under
// the objective; at the drop point, 328 lower, the panel still ends on the screen.
constexpr float kRightStripInset = 270.0f;
constexpr float kRightStripDrop = 73.0f;

// A lamp of the direction indicator: lit in its colour while it is shown.
GameObject* Indicator(World& world, const std::string& name, GameObject* parent, Vector2 position,
                      Color color) {
    GameObject* go = ui::Element(world, name, parent, ui::anchor::kCenter, {30, 30}, position);
    ui::AddImage(go, color, ui::CircleSprite());
    return go;
}

GameObject* HoldButton(World& world, const std::string& name, GameObject* parent, Vector2 position,
                       const LabelTexts& label, Behaviour* target, const char* downMethod,
                       const char* upMethod) {
    Button* b = ui::MakeButton(world, name, parent, ui::anchor::kCenter, {104, 80}, position, label,
                               ui::colors::kInfo, 22);
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(target, downMethod));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(target, upMethod));
    return b->gameObject();
}

// One pair of blade buttons in a strip along a screen edge; the panel sits at (x, 158) from
// the strip's left-middle point, where the blade load moves it (down to -170 at the drop
// point).
GameObject* ButtonPanel(World& world, const std::string& name, GameObject* strip, float x,
                        const LabelTexts& title) {
    GameObject* panel = ui::Element(world, name, strip, ui::anchor::kLeft, {150, 226}, {x, 158});
    ui::AddImage(panel, Color(0.08f, 0.11f, 0.17f, 0.55f), ui::PanelSprite());
    ui::Label(world, "Title", panel, ui::anchor::kTop, {150, 26}, {0, -15}, title, 18,
              ui::colors::kAccent, TextAnchor::MiddleCenter, true);
    return panel;
}

}  // namespace

BladeControls BuildBladeControls(World& world, GameObject* canvas, const BulldozerRig& rig) {
    BladeControls c;
    c.root = ui::Stretched(world, "BladeControls", canvas);
    // The strips stand a little below the middle, so the panels clear the pause and camera
    // buttons in the top corner.
    GameObject* left = ui::Element(world, "BladeStripLeft", c.root, ui::anchor::kLeft, {252, 720},
                                   {126, -kStripDrop});
    GameObject* right = ui::Element(world, "BladeStripRight", c.root, ui::anchor::kRight,
                                    {252, 720}, {-kRightStripInset, -kRightStripDrop});

    c.liftPanel = ButtonPanel(world, "LiftButtons", left, 126, BladeStrings::Get("blade_lift"));
    c.LiftUpBtn =
        HoldButton(world, "LiftUpBtn", c.liftPanel, {-18, 36}, BladeStrings::Get("blade_raise"),
                   rig.lift, "NewUPBtnClickDown", "NewUpBtnClickUp");
    c.LiftDownBtn =
        HoldButton(world, "LiftDownBtn", c.liftPanel, {-18, -58}, BladeStrings::Get("blade_lower"),
                   rig.lift, "NewDownBtnClickDown", "NewDownBtnClickUp");
    rig.lift->ForwardImage =
        Indicator(world, "LiftForward", c.liftPanel, {52, 36}, ui::colors::kPrimary);
    rig.lift->NeutralImage =
        Indicator(world, "LiftNeutral", c.liftPanel, {52, -11}, ui::colors::kNeutral);
    rig.lift->ReverseImage =
        Indicator(world, "LiftReverse", c.liftPanel, {52, -58}, ui::colors::kDanger);

    c.tiltPanel = ButtonPanel(world, "TiltButtons", right, 125, BladeStrings::Get("blade_tilt"));
    c.TiltUpBtn =
        HoldButton(world, "TiltUpBtn", c.tiltPanel, {18, 36}, BladeStrings::Get("blade_upright"),
                   rig.tilt, "NewUPBtnClickDown", "NewUPBtnClickUp");
    c.TiltDownBtn =
        HoldButton(world, "TiltDownBtn", c.tiltPanel, {18, -58}, BladeStrings::Get("blade_tip"),
                   rig.tilt, "NewDownBtnClickDown", "NewDownBtnClickUp");
    rig.tilt->ForwardImage =
        Indicator(world, "TiltForward", c.tiltPanel, {-52, 36}, ui::colors::kPrimary);
    rig.tilt->NeutralImage =
        Indicator(world, "TiltNeutral", c.tiltPanel, {-52, -11}, ui::colors::kNeutral);
    rig.tilt->ReverseImage =
        Indicator(world, "TiltReverse", c.tiltPanel, {-52, -58}, ui::colors::kDanger);
    c.liftRect = c.liftPanel->GetComponent<RectTransform>();
    c.tiltRect = c.tiltPanel->GetComponent<RectTransform>();

    auto* keys = c.root->AddComponent<BladeKeys>();
    keys->lift = rig.lift;
    keys->tilt = rig.tilt;
    keys->liftButtons = c.liftPanel;
    keys->tiltButtons = c.tiltPanel;
    return c;
}

void HintPlaceholders(World& world, const BladeControls& controls, const BulldozerRig& rig) {
    const auto empty = [&](const char* name, GameObject* panel) {
        return ui::Element(world, name, panel, ui::anchor::kCenter, {0, 0});
    };
    rig.lift->Hand1 = empty("LiftHand1", controls.liftPanel);
    rig.lift->Hand2 = empty("LiftHand2", controls.liftPanel);
    rig.tilt->hand1 = empty("TiltHand1", controls.tiltPanel);
    rig.tilt->hand2 = empty("TiltHand2", controls.tiltPanel);
}

void FollowBulldozer(const MissionScene& m, const BulldozerRig& rig) {
    if (m.cameraManager) {
        m.cameraManager->cockpitView = rig.cockpitView;
        m.cameraManager->wheelView = rig.wheelView;
        m.cameraManager->SetTarget(rig.body->transform());
    }
    if (m.chase) {
        m.chase->distance = 15.0f;
        m.chase->height = 8.0f;
        m.chase->lookAtHeight = 1.5f;
    }
    auto* engine = rig.body->AddComponent<AudioSource>();
    engine->clip = AudioClip::Named("engine");
    engine->loop = true;
    engine->volume = 0.5f;
    engine->spatialBlend = 0.0f;
    engine->playOnAwake = true;
    rig.body->AddComponent<EngineSound>()->car = rig.controller;
}

GameObject* LooseStone(World& world, const std::string& name, Transform* parent,
                       Vector3 groundPoint, Vector3 size, float yaw, const std::string& tag) {
    Material* look = models::SharedMaterial("loose_stone", {0.58f, 0.55f, 0.50f, 1.0f});
    GameObject* stone = models::Pivot(
        world, name, parent, groundPoint + Vector3(0, size.y * 0.5f, 0), {0.0f, yaw, 0.0f});
    stone->tag = tag;
    auto* box = stone->AddComponent<BoxCollider>();
    box->size = size;
    auto* rb = stone->AddComponent<Rigidbody>();
    // Granite, about 2.4 t/m³ over the box's volume, half of it filled.
    rb->mass = 1200.0f * size.x * size.y * size.z;
    rb->drag = 0.05f;
    rb->angularDrag = 0.6f;
    models::Part(world, "Look", stone->transform(), models::UnitSphere(), Vector3::zero(),
                 size * 1.18f, look, {0.0f, 0.0f, 0.0f});
    return stone;
}

GameObject* MessagePanel(World& world, const std::string& name, GameObject* parent, Vector2 at,
                         Vector2 size, Vector2 position, const LabelTexts& text, Color color) {
    GameObject* panel = ui::Panel(world, name, parent, at, size, position, color);
    ui::Label(world, "Text", panel, ui::anchor::kCenter, {size.x - 24, size.y - 12}, {0, 0}, text,
              24);
    panel->SetActive(false);
    return panel;
}

void BladeKeys::Update() {
    const auto shown = [](const Ref<GameObject>& group) {
        return group && group->activeInHierarchy();
    };
    const auto down = [](KeyCode key, KeyCode pad) {
        return Input::GetKeyDown(key) || Input::GetKeyDown(pad);
    };
    const auto up = [](KeyCode key, KeyCode pad) {
        return Input::GetKeyUp(key) || Input::GetKeyUp(pad);
    };
    // A press needs its buttons on screen; a release always goes through, so a pair hidden
    // under a held key never keeps its joint moving.
    if (CatterpillarBladeMove* l = lift.get()) {
        if (shown(liftButtons) && down(KeyCode::R, KeyCode::JoystickButton3))
            l->NewUPBtnClickDown();
        if (up(KeyCode::R, KeyCode::JoystickButton3))
            l->NewUpBtnClickUp();
        if (shown(liftButtons) && down(KeyCode::F, KeyCode::JoystickButton0))
            l->NewDownBtnClickDown();
        if (up(KeyCode::F, KeyCode::JoystickButton0))
            l->NewDownBtnClickUp();
    }
    if (CatterpillarBladeRotation* t = tilt.get()) {
        if (shown(tiltButtons) && down(KeyCode::T, KeyCode::JoystickButton1))
            t->NewUPBtnClickDown();
        if (up(KeyCode::T, KeyCode::JoystickButton1))
            t->NewUPBtnClickUp();
        if (shown(tiltButtons) && down(KeyCode::G, KeyCode::JoystickButton2))
            t->NewDownBtnClickDown();
        if (up(KeyCode::G, KeyCode::JoystickButton2))
            t->NewDownBtnClickUp();
    }
}

void BladeKeys::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(lift);
    KESTREL_FIELD(tilt);
    KESTREL_FIELD(liftButtons);
    KESTREL_FIELD(tiltButtons);
}

}  // namespace kestrel::scenes
