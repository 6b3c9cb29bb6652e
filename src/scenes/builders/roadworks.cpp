/*
 * Builds a road roller and a flagman out of simple shapes and holds the two behaviours that keep
 * such a scene moving. RollerShuttle keeps its place as a distance along a strip and moves a
 * kinematic body to it in the physics step, while HoleTargets reads the level's pass counters each
 * frame and switches targets to match. Each builder registers what it refers to by name, the drum
 * texture or the arm clips, before using it. The clips find the arm by its child name "FlagArm",
 * so that name ties the flagman's shape to his animation.
 */
#include "scenes/builders/roadworks.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/texture.h"
#include "game/mechanics/AnimStepper.h"
#include "game/mechanics/BladeSurfaceStaright.h"
#include "game/mechanics/RoadRollerScrollingText.h"
#include "scenes/builders/models.h"

namespace kestrel::scenes {

namespace {

// The drum: a steel shell with six darker seams round it, so its turning shows.
constexpr const char* kDrumTexture = "roller_drum";
// Sets the drum's shape, its height above the ground and the rate its texture scrolls at, so all
// three change together.
constexpr float kDrumDiameter = 1.5f;
// Used both as the texture's repeat count round the drum and as the factor in the scroll rate; the
// two must stay equal or the seams would slip against the roller's travel.
constexpr float kDrumSeams = 6.0f;
// The wheel the drum's scroller reads: the rear tyres.
constexpr float kRearWheelRadius = 0.6f;

void RegisterDrumTexture() {
    if (TextureLibrary::Has(kDrumTexture))
        return;
    // The colour depends on x alone, which gives straight stripes: columns 0 to 3 are dark (70),
    // the rest run from 150 to 154. Column 7, for example, gives 150 + 2 = 152, with blue at 158.
    TextureLibrary::RegisterGenerator(kDrumTexture, 32, 8, [](int x, int, int, int) {
        const int v = x < 4 ? 70 : 150 + x % 5;
        return Color32(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                       static_cast<std::uint8_t>(v + 6), 255);
    });
}

// The flag arm's turn about the shoulder (degrees from hanging down, outward).
void PoseArm(GameObject& root, float degrees) {
    // Does nothing when the object has no "FlagArm" child. A positive angle lifts the arm towards
    // +x, the side it is mounted on: 0 hangs down, 90 is level.
    if (Transform* arm = root.transform()->Find("FlagArm"))
        arm->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));
}

}  // namespace

void RollerShuttle::FixedUpdate() {
    Rigidbody* rb = body.get();
    const float length = Vector3::Distance(from, to);
    // A strip shorter than a millimetre counts as no strip, which also keeps the division by
    // `length` below away from zero.
    if (!rb || length < 1e-3f)
        return;
    // While a pause runs, the step only counts it down and leaves the body where it is.
    if (waited > 0.0f) {
        waited -= Time::fixedDeltaTime();
        return;
    }
    along += static_cast<float>(direction) * speed * Time::fixedDeltaTime();
    // Clamping puts the roller exactly on the end, so the next moving step leads back inside
    // instead of turning it round again. On a 10 m strip at 1.6 m/s with 0.02 s steps, 9.99
    // becomes 10.022, is cut to 10, and after the pause the roller goes on from 9.968.
    if (along >= length || along <= 0.0f) {
        // At an end of the strip: stop a moment, then go the other way.
        along = Mathf::Clamp(along, 0.0f, length);
        direction = -direction;
        waited = pause;
    }
    // The position is worked out afresh from both ends each time, so no rounding drift builds up
    // across the strip; the rotation is left alone, which is why the roller backs up rather than
    // turns.
    rb->MovePosition(from + (to - from) * (along / length));
}

void RollerShuttle::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(body);
    KESTREL_FIELD(from);
    KESTREL_FIELD(to);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(pause);
    // The running state is listed beside the settings, so the reflector sees where in its shuttle
    // the roller is, not just how it was set up.
    KESTREL_FIELD(along);
    KESTREL_FIELD(direction);
    KESTREL_FIELD(waited);
}

void HoleTargets::Update() {
    const BladeSurfaceStaright* l = level.get();
    if (!l)
        return;
    const int passes[3] = {l->Hole1counter, l->Hole2counter, l->Hole3counter};
    // Stays -1 when all three holes have their three passes; no index equals it, so every target
    // is then hidden. With counters 3, 1, 0 it becomes 1 and only the second target shows.
    int next = -1;
    for (int k = 0; k < 3; ++k) {
        if (passes[k] < 3) {
            next = k;
            break;
        }
    }
    for (std::size_t k = 0; k < targets.size(); ++k) {
        GameObject* target = targets[k].get();
        const bool shown = static_cast<int>(k) == next;
        // Calls SetActive only on a change, and skips targets that are gone. Entries past the
        // third would be hidden, as `next` never exceeds 2.
        if (target && target->activeSelf() != shown)
            target->SetActive(shown);
    }
}

void HoleTargets::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(level);
    KESTREL_FIELD(targets);
}

GameObject* BuildRoadRoller(World& world, Vector3 from, Vector3 to) {
    RegisterDrumTexture();
    const Vector3 d = to - from;
    // Measured from +z towards +x, the way yaw turns: a strip along +x gives 90 degrees. The
    // height difference is ignored, so the roller stays upright on a sloping strip.
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    GameObject* roller = models::Pivot(world, "RoadRoller", nullptr, from, {0, yaw, 0});
    Transform* t = roller->transform();
    Material* paint = models::SharedMaterial("roller_paint", {0.95f, 0.75f, 0.10f, 1.0f});
    Material* dark = models::SharedMaterial("roller_dark", {0.16f, 0.16f, 0.17f, 1.0f});
    Material* glass = models::SharedMaterial("roller_glass", {0.45f, 0.62f, 0.72f, 0.8f},
                                             ShaderKind::Transparent);
    Material* drum = models::SharedMaterial("roller_drum", {0.72f, 0.74f, 0.78f, 1.0f},
                                            ShaderKind::Lit, kDrumTexture, {kDrumSeams, 1.0f});
    models::Box(world, "Frame", t, {0, 1.2f, -0.6f}, {1.8f, 1.0f, 2.6f}, paint);
    models::Box(world, "DrumYoke", t, {0, 1.55f, 1.2f}, {2.1f, 0.3f, 1.0f}, paint);
    models::Box(world, "Cab", t, {0, 2.25f, -0.9f}, {1.4f, 1.1f, 1.3f}, glass);
    models::Box(world, "CabRoof", t, {0, 2.85f, -0.9f}, {1.6f, 0.1f, 1.5f}, dark);
    // The centre sits one radius up, so the drum just touches the ground; the rear tyres below
    // follow the same rule.
    models::CylinderX(world, "Drum", t, {0, kDrumDiameter * 0.5f, 1.2f}, kDrumDiameter, 1.9f, drum);
    models::CylinderX(world, "RearTyres", t, {0, kRearWheelRadius, -1.6f}, kRearWheelRadius * 2.0f,
                      1.9f, dark);

    auto* rb = roller->AddComponent<Rigidbody>();
    rb->mass = 9000.0f;
    // Kinematic, so that the shuttle alone decides the motion and neither gravity nor a collision
    // pushes the roller off its strip.
    rb->SetKinematic(true);
    auto* box = roller->AddComponent<BoxCollider>();
    box->size = {2.1f, 2.2f, 4.6f};
    // Spans 0.2 m to 2.4 m in height, so the box clears the ground, and -2.5 m to 2.1 m in length,
    // which covers both the drum and the rear tyres.
    box->center = {0.0f, 1.3f, -0.2f};
    // Shares the centre and radius of the visible rear tyres, but is an object of its own without
    // a mesh.
    GameObject* wheel = models::Pivot(world, "RearWheel", t, {0, kRearWheelRadius, -1.6f});
    auto* wc = wheel->AddComponent<WheelCollider>();
    wc->radius = kRearWheelRadius;
    wc->suspensionDistance = 0.05f;

    auto* shuttle = roller->AddComponent<RollerShuttle>();
    shuttle->body = rb;
    shuttle->from = from;
    shuttle->to = to;

    // The drum's texture turns one seam on for every sixth of a turn: at the shuttle's speed,
    // speed / (π × diameter) turns a second.
    auto* rolling = t->Find("Drum")->gameObject()->AddComponent<RoadRollerScrollingText>();
    // The drum is looked up by the name given to it above and used without a null test, so the two
    // names must change together.
    rolling->mywheelCollider = wc;
    // Worked out once from the shuttle's default speed: 1.6 / (π × 1.5) is about 0.34 turns a
    // second, or 2.04 seams. Changing the shuttle's speed later does not update it.
    rolling->verticalScrollSpeed = shuttle->speed / (Mathf::PI * kDrumDiameter) * kDrumSeams;
    return roller;
}

void RegisterFlagmanClips() {
    // Waving the flag overhead, to and fro.
    AnimationClipLibrary::Register(
        {"FlagmanWave", 1.6f, WrapMode::Loop, [](GameObject& g, float s) {
             // Swings between 105 and 165 degrees. One full sine period fits the clip's 1.6 s, so
             // the loop closes without a jump.
             PoseArm(g, 135.0f + 30.0f * std::sin(s / 1.6f * 2.0f * Mathf::PI));
         }});
    // Holding the flag out level, then lowering it: stop, then go slowly.
    AnimationClipLibrary::Register(
        {"FlagmanStop", 2.0f, WrapMode::Loop, [](GameObject& g, float s) {
             // Level for the first second, then down by 60 degrees over the next: 60 degrees at
             // 1.5 s and 30 at the end, before the loop starts again at 90.
             PoseArm(g, s < 1.0f ? 90.0f : 90.0f - 60.0f * (s - 1.0f));
         }});
}

GameObject* BuildFlagman(World& world, Vector3 at, float yaw) {
    RegisterFlagmanClips();
    GameObject* flagman = models::Pivot(world, "Flagman", nullptr, at, {0, yaw, 0});
    Transform* t = flagman->transform();
    Material* vest = models::SharedMaterial("flagman_vest", {1.0f, 0.55f, 0.05f, 1.0f});
    Material* skin = models::SharedMaterial("flagman_skin", {0.85f, 0.68f, 0.55f, 1.0f});
    Material* trousers = models::SharedMaterial("flagman_trousers", {0.18f, 0.2f, 0.3f, 1.0f});
    Material* helmet = models::SharedMaterial("flagman_helmet", {0.98f, 0.92f, 0.2f, 1.0f});
    Material* pole = models::SharedMaterial("flagman_pole", {0.5f, 0.52f, 0.55f, 1.0f});
    Material* cloth = models::SharedMaterial("flagman_flag", {0.92f, 0.16f, 0.1f, 1.0f});
    models::Box(world, "Legs", t, {0, 0.45f, 0}, {0.35f, 0.9f, 0.25f}, trousers);
    models::Box(world, "Body", t, {0, 1.2f, 0}, {0.45f, 0.6f, 0.28f}, vest);
    models::Box(world, "LeftArm", t, {-0.29f, 1.16f, 0}, {0.11f, 0.55f, 0.11f}, vest);
    models::Part(world, "Head", t, models::UnitSphere(), {0, 1.65f, 0}, {0.26f, 0.28f, 0.26f},
                 skin);
    models::Part(world, "Helmet", t, models::UnitSphere(), {0, 1.73f, 0}, {0.3f, 0.16f, 0.3f},
                 helmet);
    // The right arm hangs from the shoulder; the clips swing it outward about the forward axis.
    GameObject* arm = models::Pivot(world, "FlagArm", t, {0.29f, 1.45f, 0});
    Transform* at2 = arm->transform();
    // The box's centre lies half its length below the pivot, so its top end is at the shoulder and
    // stays there as the arm turns. The pole starts 0.4 m down and overlaps the hand.
    models::Box(world, "Arm", at2, {0, -0.28f, 0}, {0.11f, 0.56f, 0.11f}, vest);
    models::Box(world, "FlagPole", at2, {0, -0.75f, 0}, {0.04f, 0.7f, 0.04f}, pole);
    models::Box(world, "FlagCloth", at2, {0.2f, -0.95f, 0}, {0.36f, 0.28f, 0.02f}, cloth);

    auto* anim = flagman->AddComponent<Animation>();
    anim->AddClip("FlagmanWave");
    anim->AddClip("FlagmanStop");
    anim->clip = "FlagmanWave";
    anim->playAutomatically = true;
    flagman->AddComponent<AnimStepper>()->target = flagman;
    // The wave's own angle at time zero, so the arm is already in place before the animation first
    // poses it.
    PoseArm(*flagman, 135.0f);
    return flagman;
}

}  // namespace kestrel::scenes
