/*
 * Builds the objects for two kinds of mission, breaking boulders with a hydraulic breaker and
 * hauling loads of rock, and runs two small behaviours for them. For breaking, BuildRockBreaker
 * comes first, because BuildBreakSite fills the boulder slots of the drill that it created and
 * moves the finished machine to its working pose. BuildRockDelivery sets up a hauling mission by
 * itself: base, scenery, excavator, arm buttons, pit and drop holes, and then BuildRockRun, which
 * wires all of these to one StoneDrop. Results travel between the builders as raw pointers in the
 * returned structs, and many objects are left inactive for the mission's components to show later.
 * At run time BreakerControls switches the breaker between driving and arm work, while DustPuff
 * animates the dust.
 */
#include "scenes/builders/rock_work.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_trigger.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/StoneCrushPoint1.h"
#include "game/mechanics/ExcuvatorPart1Move.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/SandDropsOnHolePoint1.h"
#include "game/mechanics/StoneCrusher.h"
#include "game/mechanics/StoneDrop.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/dialogues.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rock_strings.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

namespace {

Material* RockMaterial() {
    return models::SharedMaterial("rock_load", {0.50f, 0.49f, 0.47f, 1.0f});
}
Material* ConcreteMaterial() {
    return models::SharedMaterial("rock_concrete", {0.72f, 0.71f, 0.68f, 1.0f});
}
// The alpha of 0.45 needs the transparent shader kind passed here.
Material* DustMaterial() {
    return models::SharedMaterial("rock_dust", {0.78f, 0.72f, 0.62f, 0.45f},
                                  ShaderKind::Transparent);
}

/// Sets a marker arrow bobbing (`ArrowAnim`) between where it stands and 1.5 m below it; the two
/// ends sit beside it under its parent, so they go with the station it marks.
void Bob(World& world, GameObject* marker) {
    // Reads the marker's parent and local position once, so both must be final before the call. A
    // marker moved or given a new parent afterwards would still travel between the old ends.
    Transform* t = marker->transform();
    const Vector3 top = t->localPosition();
    GameObject* high = models::Pivot(world, marker->name + "Top", t->parent(), top);
    // The drop is in the parent's local units: a marker at local height 4.5 gets its low end at
    // 3.0.
    GameObject* low =
        models::Pivot(world, marker->name + "Bottom", t->parent(), top - Vector3(0, 1.5f, 0));
    // The two ends are siblings of the marker and not its children, since children would move
    // along with it and the arrow could never reach them.
    auto* bob = marker->AddComponent<ArrowAnim>();
    bob->Target1 = high->transform();
    bob->Target2 = low->transform();
    bob->speed = 1.5f;
}

// Turns an offset in the heading's own frame (`aside` to the right, `along` forward) into a world
// point. With yaw 90, along 10 and aside 2 the offset is (10, 0, -2). The height of `from` is
// kept.
Vector3 Along(Vector3 from, float yaw, float along, float aside) {
    return from + Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3(aside, 0.0f, along);
}

/// A dust burst: a few soft spheres round the origin.
GameObject* DustCloud(World& world, const std::string& name, Transform* parent, Vector3 at,
                      float size, bool loop) {
    // `size` scales both the spacing and the spheres, so the cloud keeps its shape: at 1.6 each
    // sphere gets scale 1.28. The cloud is returned active, so a caller that wants it hidden must
    // switch off the cloud or its parent.
    GameObject* cloud = models::Pivot(world, name, parent, at);
    const Vector3 spots[] = {
        {0, 0, 0}, {0.5f, 0.2f, 0.3f}, {-0.45f, 0.1f, -0.2f}, {0.1f, 0.45f, -0.4f}};
    for (const Vector3& p : spots) {
        models::Part(world, "Dust", cloud->transform(), models::UnitSphere(), p * size,
                     Vector3::one() * (0.8f * size), DustMaterial());
    }
    // The behaviour sits on the pivot, so one scale change swells all the spheres together.
    // Setting `loop` after adding the component is fine, as DustPuff::Awake does not read it.
    auto* puff = cloud->AddComponent<DustPuff>();
    puff->loop = loop;
    return cloud;
}

/// The breaker in the third joint's frame: the hammer's housing, and the bit at its tip with the
/// chisel along the bit's own z axis, so the drill's spin turns the chisel about its length.
GameObject* BuildBreakerTool(World& world, Transform* joint, GameObject*& dust) {
    // Returns the bit, which carries the drill's trigger, and hands the dust cloud back through
    // `dust`. Both hang under the tool pivot on the joint, so they follow the arm.
    Material* hammer = models::SharedMaterial("breaker_hammer", {0.20f, 0.21f, 0.24f, 1.0f});
    Material* band = models::SharedMaterial("breaker_band", {0.80f, 0.16f, 0.12f, 1.0f});
    Material* steel = models::SharedMaterial("excavator_steel", {0.55f, 0.57f, 0.60f, 1.0f});
    GameObject* tool = models::Pivot(world, "BreakerTool", joint, Vector3::zero());
    Transform* t = tool->transform();
    // The parts from the breaker's model (data/models/rock_breaker.glb), on the tool's pivot
    // and on the bit's.
    models::Parts(world, t, "rock_breaker", "BreakerTool", [&] {
        models::Box(world, "BreakerMount", t, {0, -0.15f, 0.3f}, {0.7f, 0.3f, 0.7f}, hammer);
        models::Box(world, "BreakerHousing", t, {0, -0.85f, 0.3f}, {0.55f, 1.2f, 0.55f}, hammer);
        models::Box(world, "BreakerBand", t, {0, -0.6f, 0.3f}, {0.58f, 0.18f, 0.58f}, band);
    });
    // The quarter turn about x points the bit's z axis down the tool. Offsets along z below
    // therefore run towards the chisel's tip.
    GameObject* bit = models::Pivot(world, "DrillBit", t, {0, -1.55f, 0.3f}, {90.0f, 0, 0});
    models::Parts(world, bit->transform(), "rock_breaker", "DrillBit", [&] {
        // The cylinder's length lies on its y axis (scale 0.7), so it needs its own quarter turn
        // to lie along the bit's z.
        models::Part(world, "Chisel", bit->transform(), models::UnitCylinder(), {0, 0, 0.3f},
                     {0.2f, 0.7f, 0.2f}, steel, {90.0f, 0, 0});
        models::Box(world, "ChiselFlute", bit->transform(), {0.09f, 0, 0.3f}, {0.05f, 0.05f, 0.6f},
                    band);
    });
    auto* box = bit->AddComponent<BoxCollider>();
    // A trigger detects the boulder's volume without pushing against it. The box runs from -0.1 to
    // 0.7 along the bit and is 0.5 wide, against 0.2 for the chisel, so contact does not need an
    // exact aim.
    box->isTrigger = true;
    box->size = {0.5f, 0.5f, 0.8f};
    box->center = {0, 0, 0.3f};
    // No body of its own: the trigger is part of the machine's body and goes where it drives.
    dust = DustCloud(world, "RockDrillingEffect", t, {0, -2.4f, 0.3f}, 0.9f, true);
    dust->SetActive(false);
    return bit;
}

/// The drill button at the left of the screen: press and release call the drill's handlers; the
/// ON and OFF pictures are its lamp, the hint pointer bobs above it.
GameObject* BuildDrillButton(World& world, const HudParts& hud, StoneCrusher* drill,
                             RockBreaker& b) {
    using namespace ui;
    // Returns the button and also fills OFFImage, ONImage and Fingeringimg in `b`, which the
    // caller then copies to the drill.
    GameObject* go = Element(world, "DrillingBtn", hud.root, anchor::kLeft, {240, 120}, {150, 70});
    AddImage(go, Color(0.80f, 0.30f, 0.10f, 1.0f), ButtonSprite());
    auto* trigger = go->AddComponent<EventTrigger>();
    // The handlers are bound by name, so renaming them in StoneCrusher means changing these
    // strings as well. BreakerControls calls the same two methods for the F key, so button and key
    // act alike.
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(drill, "DownBtnClick"));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(drill, "UpBtnClick"));
    GameObject* text = Element(world, "Label", go, anchor::kCenter, {160, 100}, {34, 0});
    Localize(AddText(text, RockStrings::Get("hold_drill").english, 24, colors::kText,
                     TextAnchor::MiddleCenter, true),
             RockStrings::Get("hold_drill"));
    // Both lamp pictures have the same place and size, and exactly one is meant to show. The lamp
    // starts as OFF because ONImage is hidden below.
    b.OFFImage = Element(world, "OFFImage", go, anchor::kLeft, {56, 56}, {40, 0});
    AddImage(b.OFFImage, Color(0.35f, 0.35f, 0.38f, 1.0f), CircleSprite())->raycastTarget = false;
    b.ONImage = Element(world, "ONImage", go, anchor::kLeft, {56, 56}, {40, 0});
    AddImage(b.ONImage, Color(1.0f, 0.85f, 0.20f, 1.0f), CircleSprite())->raycastTarget = false;
    b.ONImage->SetActive(false);
    b.Fingeringimg = Element(world, "Fingeringimg", go, anchor::kTop, {70, 70}, {0, 48});
    AddImage(b.Fingeringimg, colors::kAccent, CircleSprite())->raycastTarget = false;
    GameObject* hintText = Stretched(world, "Label", b.Fingeringimg);
    AddText(hintText, "v", 40, colors::kTextDark, TextAnchor::MiddleCenter, true)->raycastTarget =
        false;
    // Hiding the button also disables the F key, since BreakerControls accepts the key only while
    // this object is active in the hierarchy.
    go->SetActive(false);
    return go;
}

}  // namespace

RockBreaker BuildRockBreaker(World& world, MissionScene& m, ExcavatorSpec spec, bool sandBoom) {
    // Registered ahead of the AudioClip::Named calls below, which ask for these clips by the same
    // names.
    AudioClipLibrary::Register("rock_drill", 1.2f);
    AudioClipLibrary::Register("stone_crush", 1.4f);
    RockBreaker b;
    // `spec` is a copy, so the caller's own spec stays as it was. The name, boom angle and bucket
    // angle it came with are replaced here.
    spec.name = "RockBreaker";
    // The breaker starts raised high above the boulder, hanging about straight down.
    spec.boomAngle = -62.0f;
    spec.bucketAngle = 58.0f;
    b.rig = BuildExcavatorRig(world, spec);
    b.root = b.rig.drive;
    // The bucket's tools are hidden because the breaker goes on the same joint.
    for (GameObject* tool : b.rig.driveTools)
        tool->SetActive(false);

    b.bit = BuildBreakerTool(world, b.rig.driveBucket, b.RockDrillingEffect);
    auto* source = b.bit->AddComponent<AudioSource>();
    source->playOnAwake = false;
    b.crusher = b.bit->AddComponent<StoneCrusher>();
    b.crusher->StoneCrushEffect = AudioClip::Named("stone_crush");
    // The looping drill sound has its own child object, inactive at first, so the sound can be
    // switched as a whole object just like the dust. The crush clip is separate and goes to the
    // crusher.
    b.Drilling_SoundEffect =
        models::Pivot(world, "Drilling_SoundEffect", b.bit->transform(), Vector3::zero());
    auto* drilling = b.Drilling_SoundEffect->AddComponent<AudioSource>();
    drilling->clip = AudioClip::Named("rock_drill");
    drilling->loop = true;
    b.Drilling_SoundEffect->SetActive(false);

    // The arm's hold joints on the breaker's own joints.
    HoldJoint* boom = nullptr;
    auto* stick = b.rig.driveStick->gameObject()->AddComponent<ExcuvatorPartMove2>();
    if (sandBoom) {
        auto* sand = b.rig.driveBoom->gameObject()->AddComponent<ExcuvatorSandPart1Move>();
        sand->ExcavatorMove2 = stick;
        boom = sand;
    } else {
        boom = b.rig.driveBoom->gameObject()->AddComponent<ExcuvatorPart1Move>();
    }
    auto* breakerJoint = b.rig.driveBucket->gameObject()->AddComponent<ExcuvatorSandPart3>();
    // The buttons and keys work these joints; the keys live on an object under the first button
    // group, so they act only while the arm is worked.
    ExcavatorRig arm = b.rig;
    arm.boomJoint = boom;
    arm.stickJoint = stick;
    arm.bucketJoint = breakerJoint;
    arm.work = world.CreateGameObject("BreakerArmKeys");
    b.buttons = BuildArmButtons(world, m.hud, arm, false);
    // The key object can be moved only now, because GearButton1 does not exist until
    // BuildArmButtons returns.
    arm.work->transform()->SetParent(b.buttons.GearButton1->transform(), false);
    AddArmButtonGroups(world, b.buttons);

    // The work camera over the arm, on while the arm is worked.
    GameObject* view = world.CreateGameObject("BreakerCamera", b.root->transform());
    view->transform()->SetLocalPosition({-7.5f, 6.0f, -3.5f});
    view->transform()->SetLocalRotation(Quaternion::Euler(22.0f, 40.0f, 0.0f));
    b.workCamera = view->AddComponent<Camera>();
    b.workCamera->depth = 5.0f;
    b.workCamera->fieldOfView = 60.0f;
    b.workCamera->nearClipPlane = 0.3f;
    b.workCamera->farClipPlane = 300.0f;
    // Starts off; BreakerControls::Update enables it while the arm is worked.
    b.workCamera->SetEnabled(false);

    // Needs the finished crusher for its handlers and fills the pictures in `b`, so it stands
    // between the crusher's creation and the wiring below.
    b.DrillingBtn = BuildDrillButton(world, m.hud, b.crusher, b);
    // Only the button, lamp, hint, dust and sound are wired here. The boulder, piece, position,
    // volume and ring references are set by BuildBreakSite.
    StoneCrusher& d = *b.crusher;
    d.DrillingBtn = b.DrillingBtn;
    d.ONImage = b.ONImage;
    d.OFFImage = b.OFFImage;
    d.Fingeringimg = b.Fingeringimg;
    d.RockDrillingEffect = b.RockDrillingEffect;
    d.Drilling_SoundEffect = b.Drilling_SoundEffect;

    // Placed on the machine's root, so it updates only while the breaker itself is active.
    auto* controls = b.root->AddComponent<BreakerControls>();
    controls->vehicle = b.rig.tracks;
    controls->workCamera = b.workCamera;
    controls->drill = b.crusher;
    controls->drillButton = b.DrillingBtn;

    FollowExcavator(m.camera->gameObject(), b.rig);
    // The whole machine stays hidden after building. BuildBreakSite hands this root to the
    // station, which takes over from the driving excavator.
    b.root->SetActive(false);
    return b;
}

void AddBreakerKeysHelp(World& world, GameObject* pauseDialogue) {
    AddPauseHelpLine(world, pauseDialogue, "BreakerKeysHelp", RockStrings::Get("breaker_keys"));
}

BreakSite BuildBreakSite(World& world, const MissionScene& m, const ExcavatorRig& x,
                         RockBreaker& breaker, const BreakSiteSpec& spec) {
    BreakSite s;
    const Quaternion facing = Quaternion::Euler(0.0f, spec.yaw, 0.0f);
    Material* look = spec.concrete ? ConcreteMaterial() : RockMaterial();
    Material* dark = models::SharedMaterial("rock_dark", {0.36f, 0.35f, 0.34f, 1.0f});
    StoneCrusher& d = *breaker.crusher;
    // These tables hold the addresses of the drill's numbered fields, so one loop can fill them by
    // index: i = 1 writes BreakableStone2, its prefab, its position and BreakableStoneCollider2.
    // The order must be the same in all four tables.
    Ref<GameObject>* stones[] = {&d.BreakableStone1, &d.BreakableStone2, &d.BreakableStone3};
    Ref<GameObject>* pieces[] = {&d.BreakableStone1_Prefab, &d.BreakableStone2_Prefab,
                                 &d.BreakableStone3_Prefab};
    Ref<GameObject>* places[] = {&d.BreakableStone1_Pos, &d.BreakableStone2_Pos,
                                 &d.BreakableStone3_Pos};
    Ref<GameObject>* volumes[] = {&d.BreakableStoneCollider, &d.BreakableStoneCollider2,
                                  &d.BreakableStoneCollider3};
    const Vector3 size = spec.size;

    // Capped at the drill's three slots, so asking for five boulders builds three. Slots past the
    // requested number are left untouched.
    for (int i = 0; i < spec.boulders && i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // With a spacing of 15 the boulders stand 0, 15 and 30 along the heading. Each is also
        // turned 17 degrees further than the one before.
        const Vector3 ground = Along(spec.first, spec.yaw, spec.spacing * static_cast<float>(i), 0);
        // The boulder: its look, a solid core, and its work volume (the "stone" the drill
        // feels), all under one object that the break removes.
        GameObject* boulder = models::Pivot(world, "Boulder" + n, nullptr, ground,
                                            {0.0f, spec.yaw + 17.0f * static_cast<float>(i), 0});
        Transform* bt = boulder->transform();
        if (spec.concrete) {
            models::Box(world, "Block", bt, {0, size.y * 0.5f, 0}, size, look);
            // The stripe is 0.02 larger than the block in x and z, so it stands out 0.01 on each
            // side. Faces in the same plane would flicker.
            models::Box(world, "BlockStripe", bt, {0, size.y * 0.8f, 0},
                        {size.x + 0.02f, 0.25f, size.z + 0.02f},
                        models::SharedMaterial("rock_stripe", {0.95f, 0.65f, 0.10f, 1.0f}));
        } else {
            // Centred a little below half its height, so the rock looks sunk in the ground: a
            // height of 2.4 puts the centre at 1.08 and the bottom at -0.12.
            models::Part(world, "Rock", bt, models::UnitSphere(), {0, size.y * 0.45f, 0}, size,
                         look);
            models::Part(world, "RockKnob", bt, models::UnitSphere(),
                         {size.x * 0.25f, size.y * 0.7f, -size.z * 0.15f}, size * 0.55f, dark);
        }
        // The solid part is smaller than the visible rock and starts at ground level. A size of
        // 2.6 x 2.4 x 2.6 gives a core of 2.08 x 2.16 x 2.08.
        GameObject* core = world.CreateGameObject("BoulderCore", bt);
        auto* solid = core->AddComponent<BoxCollider>();
        solid->size = {size.x * 0.8f, size.y * 0.9f, size.z * 0.8f};
        solid->center = {0, size.y * 0.45f, 0};
        // The volume ends a little above the boulder: the lowered breaker reaches it.
        const float reachHeight = size.y + 0.3f;
        // Reaches 0.8 past the boulder on each side, so a width of 2.6 becomes 4.2. Its centre is
        // at half of reachHeight, which puts its base on the ground.
        GameObject* volume = terrain::TriggerVolume(
            world, "Boulder" + n + "Volume", ground + Vector3(0, reachHeight * 0.5f, 0),
            {size.x + 1.6f, reachHeight, size.z + 1.6f}, bt);
        volume->tag = "stone";
        // Its arrow a little smaller than a goal's, over the boulder's right edge (clear of the
        // breaker, which works its near side from the left) and low enough to stay in the work
        // camera's view, bobbing down to just above the boulder.
        GameObject* arrow =
            BuildGoalArrow(world, "Boulder" + n + "Arrow", volume->transform(),
                           {size.x * 0.5f + 0.2f, size.y + 2.9f - reachHeight * 0.5f, 0.3f});
        arrow->transform()->SetLocalScale(Vector3::one() * 0.65f);
        // Hides the arrow as well, since it hangs under the volume.
        volume->SetActive(false);

        // The pieces: rubble fallen to the sides, and a burst of dust.
        GameObject* rubble =
            models::Pivot(world, "Boulder" + n + "Pieces", nullptr, Vector3::zero());
        Transform* rt = rubble->transform();
        const Vector3 spots[] = {{-1.9f, 0.3f, 0.4f},  {-2.6f, 0.25f, -0.6f}, {2.0f, 0.3f, -0.2f},
                                 {2.7f, 0.2f, 0.7f},   {-1.4f, 0.2f, 1.5f},   {1.5f, 0.2f, 1.4f},
                                 {0.2f, 0.12f, -1.8f}, {-0.3f, 0.1f, 2.0f}};
        int k = 0;
        for (const Vector3& p : spots) {
            // Sizes cycle through 0.45, 0.57 and 0.69. A chunk's height comes from its size so
            // that it rests on the ground: a concrete one of 0.57 is centred at 0.285.
            const float sz = 0.45f + 0.12f * static_cast<float>(k % 3);
            if (spec.concrete) {
                models::Box(world, "Chunk", rt, {p.x, sz * 0.5f, p.z}, {sz * 1.3f, sz, sz},
                            k % 2 ? look : dark, {0.0f, 23.0f * static_cast<float>(k), 8.0f});
            } else {
                models::Part(world, "Chunk", rt, models::UnitSphere(), {p.x, sz * 0.4f, p.z},
                             {sz * 1.3f, sz, sz * 1.1f}, k % 2 ? look : dark,
                             {0.0f, 31.0f * static_cast<float>(k), 0});
            }
            ++k;
        }
        // A single burst: when it ends, DustPuff switches off its own object. Showing the same
        // rubble again would not replay it unless the dust object is switched on too.
        DustCloud(world, "BreakDust", rt, {0, 1.2f, 0}, 1.6f, false);
        rubble->SetActive(false);
        // Uses the site's heading without the boulder's extra turn, so the rubble's left and right
        // match those of the breaker driving through.
        GameObject* place = models::Pivot(world, "Boulder" + n + "PiecesPos", nullptr, ground,
                                          {0.0f, spec.yaw, 0.0f});
        *stones[i] = boulder;
        *pieces[i] = rubble;
        *places[i] = place;
        *volumes[i] = volume;
        s.boulders[static_cast<std::size_t>(i)] = boulder;
        s.volumes[static_cast<std::size_t>(i)] = volume;
    }

    // The breaker's working pose: boulder 1 within reach of the lowered arm; the places it
    // drives on to for the next boulders.
    constexpr float kReach = 6.6f;
    constexpr float kArmAside = 0.6f;
    const Vector3 poseGround = Along(spec.first, spec.yaw, -kReach, -kArmAside);
    s.pose = models::Pivot(world, "BreakerWorkPose", nullptr,
                           poseGround + Vector3(0, kExcavatorRestHeight, 0), {0, spec.yaw, 0});
    // Replaces whatever place the breaker was built at.
    breaker.root->transform()->SetPositionAndRotation(s.pose->transform()->position(), facing);
    // Starts at 1 because the first boulder is worked from the pose itself, so reachPoints[0]
    // stays null. With a spacing of 15 the other points lie 8.4 and 23.4 along the heading from
    // the first boulder. They are ground points, without the rest height added to the pose.
    for (int i = 1; i < spec.boulders && i < 3; ++i) {
        s.reachPoints[static_cast<std::size_t>(i)] =
            models::Pivot(world, "Boulder" + std::to_string(i + 1) + "Reach", nullptr,
                          Along(poseGround, spec.yaw, spec.spacing * static_cast<float>(i), 0));
    }

    // The ring round boulders 2 and 3 (shown in the three-boulder mission only).
    const Vector3 ringAt = Along(spec.first, spec.yaw, spec.spacing * 1.5f, 0);
    s.ring = models::Part(
        world, "StoneDropPoint2", nullptr, models::UnitCylinder(), ringAt + Vector3(0, 0.03f, 0),
        {size.x + 6.0f, 0.04f, spec.spacing + size.z + 6.0f},
        models::SharedMaterial("rock_ring", {1.0f, 0.78f, 0.10f, 0.35f}, ShaderKind::Transparent),
        {0, spec.yaw, 0});
    d.StoneDropPoint2 = s.ring;

    // The station, just short of the working pose.
    const Vector3 stationAt = Along(poseGround, spec.yaw, -2.0f, 0);
    s.stationObject = terrain::TriggerVolume(world, "CrushStation", stationAt + Vector3(0, 2.0f, 0),
                                             {7.0f, 4.0f, 6.0f});
    s.stationObject->transform()->SetRotation(facing);
    s.stationObject->tag = "ArrowTarget";
    GameObject* marker =
        terrain::GuidanceArrow(world, "CrushStationMarker", Vector3::zero(), 0.0f, 90.0f, 2.6f);
    // The marker gets its parent and local position before Bob, which reads both. Its height of
    // 4.5 counts from the volume's centre, so it hangs 6.5 above the ground.
    marker->transform()->SetParent(s.stationObject->transform(), false);
    marker->transform()->SetLocalPosition({0.0f, 4.5f, 0.0f});
    Bob(world, marker);
    Button* button =
        BuildConfirmButton(world, m.hud, "StoneCrushBtn", RockStrings::Get("fit_breaker"));
    s.station = s.stationObject->AddComponent<StoneCrushPoint1>();
    ui::OnClick(button, s.station, "StoneCrushBtnClick");
    s.StoneCrushBtn = button->gameObject();
    StoneCrushPoint1& st = *s.station;
    st.StoneCrushBtn = s.StoneCrushBtn;
    st.ExcuvatorCarControls = x.drive;
    st.ExcuvatorStoneControls = breaker.root;
    st.ExcuvatorStoneControlsTempPosition = s.pose;
    st.GearButton1 = breaker.buttons.GearButton1;
    st.GearButton2 = breaker.buttons.GearButton2;
    st.GearButton3 = breaker.buttons.GearButton3;
    return s;
}

RockRunParts BuildRockRun(World& world, const HudParts& hud, const ExcavatorRig& rig,
                          const SandPit& pit, const std::array<DropHole, 3>& holes) {
    RockRunParts parts;
    Material* rock = RockMaterial();
    Material* dark = models::SharedMaterial("rock_dark", {0.36f, 0.35f, 0.34f, 1.0f});
    // A stage without a MeshRenderer on its own object is skipped and keeps its look.
    for (GameObject* stage : pit.stages) {
        if (auto* r = stage->GetComponent<MeshRenderer>())
            r->SetSharedMaterial(rock);
    }
    // The pile stands on a bed of gravel, not sand.
    Transform* pile = pit.stages[0] ? pit.stages[0]->transform()->parent() : nullptr;
    if (Transform* floor = pile ? pile->Find("PitFloor") : nullptr) {
        if (auto* r = floor->GetComponent<MeshRenderer>())
            r->SetSharedMaterial(
                models::SharedMaterial("rock_gravel", {0.42f, 0.41f, 0.39f, 1.0f}));
    }
    // The rig has one load for the working machine and one for the driving machine. Both are
    // recoloured so the load looks the same after a switch.
    for (GameObject* load : {rig.workBucketSand, rig.driveBucketSand}) {
        if (auto* r = load->GetComponent<MeshRenderer>())
            r->SetSharedMaterial(rock);
    }

    // Created before the switch button, whose click needs it as a target. ButtonCheckObject is not
    // set in this function, so the caller must do it, as BuildRockDelivery does.
    StoneDrop* run = rig.sensor->AddComponent<StoneDrop>();
    parts.run = run;
    Button* drive =
        BuildConfirmButton(world, hud, "SwitchToBtn", ExcavatorStrings::Get("drive_on"));
    ui::OnClick(drive, run, "CarControlsBtnClick");
    parts.SwitchToBtn = drive->gameObject();
    // Left of the middle, clear of the arm's buttons it shows beside.
    if (auto* rect = parts.SwitchToBtn->GetComponent<RectTransform>())
        rect->anchoredPosition = {-170.0f, 150.0f};

    // A rock set at each drop point: a mound of boulders filling it, turned with its pose.
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const DropHole& h = holes[i];
        // The hole's own sand heap is hidden because the rock set below takes its place.
        h.heap->SetActive(false);
        const Vector3 at = h.target->transform()->position();
        GameObject* set = models::Pivot(world, "RockSet" + std::to_string(i + 1), nullptr,
                                        {at.x, at.y + 0.42f, at.z},
                                        h.zone->transform()->rotation().eulerAngles());
        const Vector3 spots[] = {{0, 0.35f, 0},        {-0.8f, 0.25f, 0.3f}, {0.8f, 0.25f, -0.2f},
                                 {-0.3f, 0.2f, -0.8f}, {0.4f, 0.2f, 0.8f},   {0.1f, 0.75f, 0.1f},
                                 {-1.1f, 0.15f, -0.5f}};
        int k = 0;
        for (const Vector3& p : spots) {
            // Sizes cycle through 0.6, 0.75 and 0.9, then get flattened: 0.75 becomes 0.9 wide,
            // 0.6 high and 0.75 deep.
            const float sz = 0.6f + 0.15f * static_cast<float>(k % 3);
            models::Part(world, "Riprap", set->transform(), models::UnitSphere(), p,
                         {sz * 1.2f, sz * 0.8f, sz}, k % 2 ? dark : rock,
                         {0.0f, 41.0f * static_cast<float>(k), 0.0f});
            ++k;
        }
        // Hidden after building and handed to StoneDrop below as one of the StaticRockSet
        // references.
        set->SetActive(false);
        parts.rockSets[i] = set;
    }

    // The falling-rock effect: a few stones that drop from the bucket, with some dust.
    GameObject* effect = world.CreateGameObject("RockFall");
    const Vector3 stones[] = {{0, 0, 0}, {0.3f, -0.15f, 0.2f}, {-0.25f, -0.3f, -0.1f}};
    for (const Vector3& p : stones)
        models::Part(world, "Stone", effect->transform(), models::UnitSphere(), p,
                     {0.3f, 0.26f, 0.3f}, dark);
    effect->AddComponent<FallingGrain>();
    DustCloud(world, "FallDust", effect->transform(), {0, -0.6f, 0}, 0.7f, false);
    effect->SetActive(false);

    // Slots are paired by index: holes[1] supplies the second station and zone, and rockSets[1]
    // the rocks standing there. Changing the order in one group only would show rocks at the wrong
    // drop point.
    StoneDrop& s = *run;
    s.EcuvatorHandObj = rig.bucket->gameObject();
    s.EcuvatorSandPickFillHandSand = rig.workBucketSand;
    s.EcuvatorCarFillHandSand = rig.driveBucketSand;
    s.StaticSandDumb1 = pit.stages[0];
    s.StaticSandDumb2 = pit.stages[1];
    s.StaticSandDumb3 = pit.stages[2];
    s.SwitchToBtn = parts.SwitchToBtn;
    s.ExcuvatorCarControls = rig.drive;
    s.ExcuvatorPickControls = rig.work;
    s.SandDropCollider = holes[0].stationObject;
    s.SandDropCollider2 = holes[1].stationObject;
    s.SandDropCollider3 = holes[2].stationObject;
    s.SandDropPoint1AreaCollider = holes[0].zone;
    s.SandDropPoint2AreaCollider2 = holes[1].zone;
    s.SandDropPoint3AreaCollider3 = holes[2].zone;
    s.StaticRockSet1 = parts.rockSets[0];
    s.StaticRockSet2 = parts.rockSets[1];
    s.StaticRockSet3 = parts.rockSets[2];
    s.SandPrefab = effect;
    s.SandDropPosition = rig.sensor;
    s.SandPickCollider = pit.stationObject;
    return parts;
}

RockDelivery BuildRockDelivery(World& world, const RockDeliverySpec& spec) {
    RockDelivery d;
    // The number becomes part of the text keys: level 17 asks for "objective_level17",
    // "fail_level17" and "description_level17". A new level needs all three in RockStrings.
    const std::string level = std::to_string(spec.level);
    MissionSpec ms;
    ms.timeAllowance = spec.timeAllowance;
    ms.objective = RockStrings::Get("objective_level" + level);
    ms.failReason = RockStrings::Get("fail_level" + level);
    ms.description = RockStrings::Get("description_level" + level);
    ms.truckStart = spec.start + Vector3(-40.0f, 0.0f, -40.0f);  // no truck works here
    ms.sky = spec.sky;
    ms.fogStart = spec.fogStart;
    ms.farPlane = spec.farPlane;
    d.mission = BuildMission(world, ms);
    // A reference into `d`, so whatever the scenery callback changes in the mission is part of the
    // result.
    MissionScene& m = d.mission;
    // The callback is optional, and calling an empty std::function would throw. It runs before the
    // excavator, pit and holes exist, so it cannot rely on them.
    if (spec.scenery)
        spec.scenery(world, m);

    ExcavatorSpec x;
    x.ground = spec.start;
    x.yaw = spec.startYaw;
    x.arm = spec.arm;
    d.rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), d.rig);
    d.buttons = BuildArmButtons(world, m.hud, d.rig, false);
    AddArmButtonGroups(world, d.buttons);
    // The hints are wired only for this boom type. With another one the cast gives null and this
    // block is skipped.
    if (auto* boom = dynamic_cast<ExcuvatorPart1Move*>(d.rig.boomJoint)) {
        // The boom's hint over its lowering button, until the boom is first worked.
        boom->Hand1 = d.buttons.boomDownHint;
        d.buttons.boomDownHint->SetActive(true);
        // After a container pick somewhere before, the stick's hint follows the boom's.
        boom->RightHand1 = d.buttons.stickOutHint;
    }

    SandPitSpec pitSpec;
    pitSpec.name = "RockPit";
    pitSpec.pile = spec.pile;
    pitSpec.poseYaws = spec.poseYaws;
    d.pit = BuildSandPit(world, m.hud, d.rig, pitSpec);
    for (int i = 0; i < 3; ++i) {
        DropHoleSpec h;
        h.name = "DropPoint" + std::to_string(i + 1);
        // Stations count from 1 while the arrays count from 0, so holes[0] is station 1,
        // "DropPoint1".
        h.station = i + 1;
        h.hole = spec.holes[static_cast<std::size_t>(i)];
        h.yaw = spec.holeYaw;
        h.size = spec.holeSize;
        d.holes[static_cast<std::size_t>(i)] = BuildDropHole(world, m.hud, d.rig, h);
    }
    // Comes after the pit and all three holes, since it stores pointers to their stages, stations
    // and zones and hides their heaps.
    d.run = BuildRockRun(world, m.hud, d.rig, d.pit, d.holes);
    d.run.run->ButtonCheckObject = d.buttons.GearButton1;

    // The stations' markers bob over them. After the first load the pile's own arrows take over
    // from the pit station's marker: they hang under the station, so they show only while the
    // pile is where the excavator goes next (the first drop station turns them on).
    Bob(world, d.pit.pickPoint);
    for (const DropHole& h : d.holes)
        Bob(world, h.marker);
    d.pickingArrows = terrain::GuidanceArrow(world, "pickingArrows",
                                             spec.pile + Vector3(0, 5.5f, 0), 0.0f, 90.0f, 3.0f);
    // Passing true keeps the arrow's world place above the pile while its parent changes. This has
    // to come before Bob, or the two ends would be left outside the station and would not hide
    // with it.
    d.pickingArrows->transform()->SetParent(d.pit.stationObject->transform(), true);
    Bob(world, d.pickingArrows);
    d.pickingArrows->SetActive(false);
    // If the first station is of another type, nothing receives the arrows here and they stay
    // hidden.
    if (auto* first = dynamic_cast<SandDropsOnHolePoint1*>(d.holes[0].station))
        first->pickingArrows = d.pickingArrows;

    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
    return d;
}

// ---- BreakerControls -------------------------------------------------------------------------

void BreakerControls::Update() {
    // A counter of 0 means the arm is being worked; any other value means driving.
    const bool working = GameManagerzz::MobileControlCounter == 0;
    // Written on each update, so a canControl value set elsewhere lasts only until the next one.
    if (CarController* v = vehicle.get())
        v->canControl = !working;
    if (Camera* c = workCamera.get())
        if (c->enabled() != working)
            c->SetEnabled(working);
    // F holds the drill while the button is offered.
    const bool offered = drillButton && drillButton->activeInHierarchy();
    const bool wanted = offered && Input::GetKey(KeyCode::F);
    // Acts on changes only. If F is held for frames 1 to 3, DownBtnClick runs in frame 1 and
    // UpBtnClick in frame 4. A button that disappears while F is down also counts as a release, so
    // the drill does not run on.
    if (StoneCrusher* d = drill.get(); d != nullptr && wanted != keyHeld) {
        if (wanted)
            d->DownBtnClick();
        else
            d->UpBtnClick();
    }
    // Must follow the comparison above, which needs the previous frame's value.
    keyHeld = wanted;
}

void BreakerControls::OnDisable() {
    // Update no longer runs once the component is disabled, so a key still held would never be
    // released and the drill would stay pressed. Clearing keyHeld lets a key still down on the
    // next enable count as a new press.
    if (keyHeld) {
        if (StoneCrusher* d = drill.get())
            d->UpBtnClick();
    }
    keyHeld = false;
}

void BreakerControls::Reflect(Reflector& r) {
    // The base's fields go first, then this class's own. A field added to the class reaches the
    // Reflector only if it is listed here too.
    Behaviour::Reflect(r);
    KESTREL_FIELD(vehicle);
    KESTREL_FIELD(workCamera);
    KESTREL_FIELD(drill);
    KESTREL_FIELD(drillButton);
    KESTREL_FIELD(keyHeld);
}

// ---- DustPuff --------------------------------------------------------------------------------

void DustPuff::Awake() {
    // Keeps the scale the cloud was built with. Update multiplies this value and not the current
    // scale, so the changes do not build up from frame to frame.
    baseScale = transform()->localScale();
}

void DustPuff::OnEnable() {
    // Restarts the animation each time the dust is shown, which makes a finished puff usable
    // again.
    age = 0.0f;
}

void DustPuff::Update() {
    age += Time::deltaTime();
    if (loop) {
        // Swings between 0.6 and 1.1 times the base scale, about once every 0.57 seconds (2 pi /
        // 11), and does not end by itself.
        const float s = 0.85f + 0.25f * std::sin(age * 11.0f);
        transform()->SetLocalScale(baseScale * s);
        return;
    }
    // Runs from 0 to 1 over `life` and takes the scale from 0.5 to 1.7 times the base. With a life
    // of 1.6 it is 1.1 times at 0.8 seconds. The clamp stops a long last frame from overshooting.
    const float t = Mathf::Clamp01(age / life);
    transform()->SetLocalScale(baseScale * (0.5f + 1.2f * t));
    if (age >= life)
        gameObject()->SetActive(false);
}

void DustPuff::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(life);
    KESTREL_FIELD(loop);
    KESTREL_FIELD(age);
    KESTREL_FIELD(baseScale);
}

}  // namespace kestrel::scenes
