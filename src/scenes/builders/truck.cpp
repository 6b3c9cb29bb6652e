#include "scenes/builders/truck.h"

#include <array>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/hitch_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "game/cameras/CockpitCamera.h"
#include "game/cameras/WheelCamera.h"
#include "scenes/builders/fall_history_stop.h"
#include "scenes/builders/garage.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "vehicle/anti_roll_bar.h"
#include "vehicle/car_controller.h"

namespace kestrel::scenes {

namespace {

constexpr std::array<TruckLook, kTruckCount> kLooks{{
    {"Kestrel T1", {0.98f, 0.74f, 0.10f, 1.0f}, {0.86f, 0.62f, 0.08f, 1.0f}, false, 1.0f, false},
    {"Hauler", {0.80f, 0.14f, 0.12f, 1.0f}, {0.55f, 0.56f, 0.58f, 1.0f}, true, 1.0f, false},
    {"Ranger", {0.16f, 0.40f, 0.82f, 1.0f}, {0.90f, 0.90f, 0.92f, 1.0f}, false, 1.07f, true},
    {"Mammoth", {0.18f, 0.56f, 0.26f, 1.0f}, {0.22f, 0.24f, 0.26f, 1.0f}, true, 1.12f, true},
    {"Titan", {0.96f, 0.45f, 0.08f, 1.0f}, {0.14f, 0.15f, 0.17f, 1.0f}, false, 1.18f, true},
}};

// Geometry of the first model, metres in the truck's own frame: x right, y up, z forward; the
// origin is at the height of the wheel mounts (the top of the suspension travel).
constexpr float kWheelRadius = 0.5f;
constexpr float kWheelTrack = 1.05f;  // half the distance between left and right wheels
constexpr float kFrontAxle = 2.5f;
constexpr float kRearAxles[2] = {-1.3f, -2.7f};
constexpr float kTrailerAxles[2] = {-1.2f, -2.35f};
constexpr float kTruckHitchZ = -3.85f;
constexpr float kTrailerHitchZ = 3.95f;
constexpr float kHitchY = 0.55f;
constexpr float kSuspension = 0.3f;
/// Anti-roll bar stiffness per axle (N for the whole travel of difference), first model.
constexpr float kTruckAntiRoll = 20000.0f;
constexpr float kTrailerAntiRoll = 10000.0f;
/// How far the mounts stand above the ground when the rig is placed (it settles from there).
constexpr float kRideHeight = kWheelRadius + 0.2f;

struct Materials {
    Material* paint;
    Material* tipper;
    Material* dark;
    Material* steel;
    Material* rubber;
    Material* glass;
    Material* lamp;
    Material* amber;
    Material* sand;
    Material* wood;
    Material* tarp;
    /// The model file of the truck's parts (data/models/truck_N.glb).
    std::string model;
};

Materials MaterialsFor(int index, const TruckLook& look) {
    using models::SharedMaterial;
    const std::string n = std::to_string(index);
    Material* lamp = SharedMaterial("truck_lamp", {1.0f, 0.97f, 0.85f, 1.0f});
    lamp->emissionColor = Color(0.9f, 0.86f, 0.7f, 1.0f);
    Material* amber = SharedMaterial("truck_amber", {1.0f, 0.62f, 0.1f, 1.0f});
    amber->emissionColor = Color(0.7f, 0.4f, 0.05f, 1.0f);
    models::SetSmoothness(SharedMaterial("truck_paint_" + n, look.paint), models::kPaintGloss);
    models::SetSmoothness(SharedMaterial("truck_tipper_" + n, look.tipper), models::kPaintGloss);
    models::SetSmoothness(SharedMaterial("truck_steel", {0.62f, 0.64f, 0.67f, 1.0f}),
                          models::kSteelGloss);
    models::SetSmoothness(SharedMaterial("truck_glass", {0.20f, 0.32f, 0.45f, 1.0f}),
                          models::kGlassGloss);
    return Materials{
        SharedMaterial("truck_paint_" + n, look.paint),
        SharedMaterial("truck_tipper_" + n, look.tipper),
        SharedMaterial("truck_dark", {0.16f, 0.17f, 0.19f, 1.0f}),
        SharedMaterial("truck_steel", {0.62f, 0.64f, 0.67f, 1.0f}),
        SharedMaterial("truck_rubber", {0.08f, 0.08f, 0.09f, 1.0f}),
        SharedMaterial("truck_glass", {0.20f, 0.32f, 0.45f, 1.0f}),
        lamp,
        amber,
        SharedMaterial("truck_sand", {0.84f, 0.70f, 0.45f, 1.0f}, ShaderKind::Lit, "sand",
                       {2.0f, 2.0f}),
        SharedMaterial("truck_wood", {0.60f, 0.42f, 0.24f, 1.0f}),
        SharedMaterial("truck_tarp_" + n, look.paint * 0.6f + Color(0.1f, 0.1f, 0.1f, 0.4f)),
        TruckModelName(index),
    };
}

Vector3 Scaled(Vector3 v, float s) {
    return v * s;
}

/// A wheel's model: a pivot the wheel's pose is written to, holding the tyre, the rim and a
/// bar across the rim that shows the wheel turning.
Transform* WheelModel(World& world, const std::string& name, Transform* parent, Vector3 at,
                      float radius, bool outerOnRight, const Materials& m) {
    GameObject* pivot = models::Pivot(world, name, parent, at);
    models::Parts(world, pivot->transform(), m.model, outerOnRight ? "WheelR" : "WheelL", [&] {
        const float side = outerOnRight ? 0.04f : -0.04f;
        models::CylinderX(world, "Tyre", pivot->transform(), Vector3::zero(), radius * 2.0f, 0.5f,
                          m.rubber);
        models::CylinderX(world, "Rim", pivot->transform(), {side, 0, 0}, radius * 1.15f, 0.52f,
                          m.steel);
        models::Box(world, "Spoke", pivot->transform(), {side * 1.5f, 0, 0},
                    {0.5f, radius * 0.25f, radius * 1.6f}, m.dark);
    });
    return pivot->transform();
}

/// The truck's own look: chassis, cab, tipper with a heap of sand, trim.
void KitTruckVisual(World& world, Transform* t, const TruckLook& look, const Materials& m) {
    const float s = look.scale;
    using models::Box;
    Box(world, "Chassis", t, Scaled({0, 0.45f, -0.1f}, s), Scaled({1.2f, 0.35f, 7.6f}, s), m.dark);
    Box(world, "Hitch", t, Scaled({0, kHitchY, -3.8f}, s), Scaled({0.3f, 0.25f, 0.45f}, s), m.dark);
    Box(world, "SideStepL", t, Scaled({-1.22f, 0.55f, 1.9f}, s), Scaled({0.3f, 0.12f, 0.8f}, s),
        m.steel);
    Box(world, "SideStepR", t, Scaled({1.22f, 0.55f, 1.9f}, s), Scaled({0.3f, 0.12f, 0.8f}, s),
        m.steel);
    Box(world, "FuelTank", t, Scaled({-1.05f, 0.55f, 0.4f}, s), Scaled({0.5f, 0.5f, 1.1f}, s),
        m.steel);

    float cabFront;
    float cabTop;
    if (look.bonnet) {
        Box(world, "Cab", t, Scaled({0, 1.6f, 1.45f}, s), Scaled({2.3f, 1.8f, 1.6f}, s), m.paint);
        Box(world, "Bonnet", t, Scaled({0, 1.1f, 3.05f}, s), Scaled({2.0f, 1.0f, 1.6f}, s),
            m.paint);
        Box(world, "Windscreen", t, Scaled({0, 2.0f, 2.26f}, s), Scaled({2.0f, 0.75f, 0.05f}, s),
            m.glass);
        cabFront = 3.86f;
        cabTop = 2.5f;
        Box(world, "GrilleBars", t, Scaled({0, 1.1f, cabFront + 0.01f}, s),
            Scaled({1.5f, 0.7f, 0.05f}, s), m.steel);
    } else {
        Box(world, "Cab", t, Scaled({0, 1.6f, 2.75f}, s), Scaled({2.4f, 2.0f, 1.9f}, s), m.paint);
        Box(world, "Windscreen", t, Scaled({0, 2.05f, 3.71f}, s), Scaled({2.1f, 0.8f, 0.05f}, s),
            m.glass);
        cabFront = 3.7f;
        cabTop = 2.6f;
        Box(world, "Grille", t, Scaled({0, 1.0f, cabFront + 0.02f}, s),
            Scaled({1.6f, 0.5f, 0.05f}, s), m.dark);
    }
    const float cabZ = look.bonnet ? 1.45f : 2.75f;
    Box(world, "SideWindowL", t, Scaled({-1.21f * (look.bonnet ? 0.96f : 1.0f), 2.0f, cabZ}, s),
        Scaled({0.05f, 0.7f, 1.0f}, s), m.glass);
    Box(world, "SideWindowR", t, Scaled({1.21f * (look.bonnet ? 0.96f : 1.0f), 2.0f, cabZ}, s),
        Scaled({0.05f, 0.7f, 1.0f}, s), m.glass);
    Box(world, "Bumper", t, Scaled({0, 0.55f, cabFront + 0.12f}, s), Scaled({2.5f, 0.3f, 0.25f}, s),
        m.steel);
    Box(world, "HeadlightL", t, Scaled({-0.85f, 0.95f, cabFront + 0.03f}, s),
        Scaled({0.35f, 0.2f, 0.05f}, s), m.lamp);
    Box(world, "HeadlightR", t, Scaled({0.85f, 0.95f, cabFront + 0.03f}, s),
        Scaled({0.35f, 0.2f, 0.05f}, s), m.lamp);
    Box(world, "Roof", t, Scaled({0, cabTop + 0.04f, cabZ - 0.05f}, s),
        Scaled({2.2f, 0.1f, 1.5f}, s), m.dark);
    models::Mirrors(world, t, Scaled({1.3f, 2.0f, cabZ + 0.45f}, s), s, m.dark, m.glass);

    // Exhaust stacks behind the cab, the heavy models with a roof light bar.
    const float stackZ = look.bonnet ? 0.55f : 1.7f;
    models::Part(world, "ExhaustR", t, models::UnitCylinder(), Scaled({1.3f, 2.2f, stackZ}, s),
                 Scaled({0.16f, 1.6f, 0.16f}, s), m.steel);
    if (look.heavyTrim) {
        models::Part(world, "ExhaustL", t, models::UnitCylinder(), Scaled({-1.3f, 2.2f, stackZ}, s),
                     Scaled({0.16f, 1.6f, 0.16f}, s), m.steel);
        Box(world, "LightBar", t, Scaled({0, cabTop + 0.16f, cabZ + 0.4f}, s),
            Scaled({1.6f, 0.12f, 0.22f}, s), m.amber);
    }

    // Tipper body, open at the top, with its heap of sand.
    const float tipperZ = -1.25f;
    Box(world, "TipperFloor", t, Scaled({0, 1.05f, tipperZ}, s), Scaled({2.5f, 0.15f, 4.6f}, s),
        m.tipper);
    Box(world, "TipperSideL", t, Scaled({-1.19f, 1.7f, tipperZ}, s), Scaled({0.12f, 1.2f, 4.6f}, s),
        m.tipper);
    Box(world, "TipperSideR", t, Scaled({1.19f, 1.7f, tipperZ}, s), Scaled({0.12f, 1.2f, 4.6f}, s),
        m.tipper);
    Box(world, "TipperFront", t, Scaled({0, 1.9f, tipperZ + 2.33f}, s),
        Scaled({2.5f, 1.6f, 0.14f}, s), m.tipper);
    Box(world, "TipperGate", t, Scaled({0, 1.65f, tipperZ - 2.33f}, s),
        Scaled({2.5f, 1.1f, 0.14f}, s), m.tipper);
    models::Part(world, "SandLoad", t, models::UnitSphere(), Scaled({0, 1.55f, tipperZ}, s),
                 Scaled({2.2f, 1.1f, 4.1f}, s), m.sand);
}

void TruckVisual(World& world, Transform* t, const TruckLook& look, const Materials& m) {
    models::Parts(world, t, m.model, "Truck", [&] { KitTruckVisual(world, t, look, m); });
}

/// The trailer's look: bed, rails, drawbar, mudguards and its load of crates under a tarp.
void KitTrailerVisual(World& world, Transform* t, const TruckLook& look, const Materials& m) {
    const float s = look.scale;
    using models::Box;
    Box(world, "Bed", t, Scaled({0, 0.65f, 0}, s), Scaled({2.5f, 0.22f, 5.7f}, s), m.paint);
    Box(world, "RailL", t, Scaled({-1.2f, 0.95f, 0}, s), Scaled({0.1f, 0.4f, 5.7f}, s), m.dark);
    Box(world, "RailR", t, Scaled({1.2f, 0.95f, 0}, s), Scaled({0.1f, 0.4f, 5.7f}, s), m.dark);
    Box(world, "Drawbar", t, Scaled({0, kHitchY, 3.35f}, s), Scaled({0.22f, 0.2f, 1.3f}, s),
        m.dark);
    Box(world, "MudguardL", t, Scaled({-1.05f, 1.05f, -1.77f}, s), Scaled({0.6f, 0.08f, 2.3f}, s),
        m.dark);
    Box(world, "MudguardR", t, Scaled({1.05f, 1.05f, -1.77f}, s), Scaled({0.6f, 0.08f, 2.3f}, s),
        m.dark);
    Box(world, "CrateFront", t, Scaled({0, 1.45f, 1.35f}, s), Scaled({2.2f, 1.4f, 2.4f}, s),
        m.wood);
    Box(world, "CrateBack", t, Scaled({0, 1.3f, -1.3f}, s), Scaled({2.2f, 1.1f, 2.5f}, s), m.wood);
    Box(world, "Tarp", t, Scaled({0, 2.2f, 1.35f}, s), Scaled({2.25f, 0.12f, 2.45f}, s), m.tarp);
    Box(world, "TailLightL", t, Scaled({-0.95f, 0.72f, -2.87f}, s), Scaled({0.3f, 0.14f, 0.05f}, s),
        m.amber);
    Box(world, "TailLightR", t, Scaled({0.95f, 0.72f, -2.87f}, s), Scaled({0.3f, 0.14f, 0.05f}, s),
        m.amber);
}

void TrailerVisual(World& world, Transform* t, const TruckLook& look, const Materials& m) {
    models::Parts(world, t, m.model, "Trailer", [&] { KitTrailerVisual(world, t, look, m); });
}

WheelCollider* AddWheel(World& world, GameObject* body, const std::string& name, Vector3 at,
                        float radius, float spring, float damper) {
    GameObject* w = world.CreateGameObject(name, body->transform());
    w->transform()->SetLocalPosition(at);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = radius;
    wc->suspensionDistance = kSuspension;
    wc->suspensionSpring.spring = spring;
    wc->suspensionSpring.damper = damper;
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->mass = 40.0f;
    // Off-road tyres: a little more sideways grip than the package default, and a softer rise
    // to it (peak at a slip of 0.5), so the tandem axles scrub round a tight turn instead of
    // holding the truck back.
    wc->sidewaysFriction.extremumSlip = 0.5f;
    wc->sidewaysFriction.asymptoteSlip = 0.9f;
    wc->sidewaysFriction.stiffness = 1.2f;
    return wc;
}

}  // namespace

const TruckLook& TruckLookOf(int truckIndex) {
    if (truckIndex < 0 || truckIndex >= kTruckCount)
        return kLooks[0];
    return kLooks[static_cast<std::size_t>(truckIndex)];
}

std::string TruckModelName(int truckIndex) {
    return "truck_" + std::to_string(truckIndex);
}

namespace {

TruckRig BuildRig(World& world, int truckIndex, const std::string& rootName, Vector3 position,
                  float yaw, bool withTrailer) {
    const TruckLook& look = TruckLookOf(truckIndex);
    const Materials m = MaterialsFor(truckIndex, look);
    const float s = look.scale;
    const float radius = kWheelRadius * s;
    const Quaternion facing = Quaternion::Euler(0.0f, yaw, 0.0f);

    TruckRig rig;
    rig.root = world.CreateGameObject(rootName);

    // ---- The truck.
    GameObject* truck = world.CreateGameObject(rootName + "Body", rig.root->transform());
    truck->tag = "PlayerTruck";
    const Vector3 truckAt = position + Vector3(0.0f, kRideHeight * s, 0.0f);
    truck->transform()->SetPositionAndRotation(truckAt, facing);
    auto* body = truck->AddComponent<Rigidbody>();
    body->mass = 4000.0f * s;
    body->angularDrag = 0.2f;
    body->SetCenterOfMass(Scaled({0.0f, 0.35f, 0.2f}, s));
    auto* hull = truck->AddComponent<BoxCollider>();
    hull->size = Scaled({2.3f, 1.0f, 7.4f}, s);
    hull->center = Scaled({0.0f, 0.7f, 0.05f}, s);
    auto* cab = truck->AddComponent<BoxCollider>();
    cab->size = Scaled({2.3f, 1.5f, look.bonnet ? 3.2f : 1.9f}, s);
    cab->center = Scaled({0.0f, 1.9f, look.bonnet ? 2.2f : 2.75f}, s);
    // The axles and tyres, at wheel-centre height: the wheels are rays that pass through what
    // they start inside, so without these a rock lower than the hull would go through the truck.
    for (const float axleZ : {kFrontAxle, kRearAxles[0], kRearAxles[1]}) {
        auto* axle = truck->AddComponent<BoxCollider>();
        axle->size = Scaled({2.0f * kWheelTrack + 0.5f, 0.3f, 0.9f}, s);
        axle->center = Scaled({0.0f, 0.0f, axleZ}, s);
    }
    GameObject* drop = world.CreateGameObject("DropCollider", truck->transform());
    drop->tag = "DropCollider";
    auto* dropBox = drop->AddComponent<BoxCollider>();
    dropBox->isTrigger = true;
    dropBox->size = Scaled({2.0f, 1.0f, 6.0f}, s);
    dropBox->center = Scaled({0.0f, 0.8f, 0.0f}, s);
    drop->AddComponent<FallHistoryStop>();

    const float k = 90000.0f * s, d = 8000.0f * s;
    auto* car = truck->AddComponent<CarController>();
    car->wheelDrive = WheelDrive::All;
    // The larger models have the larger engines: the same pull for their weight (which grows
    // with the size, on wheels whose radius does too).
    car->engineToWheel = 0.35f * s * s;
    // Low gears: about 0.4 g of pull for the loaded rig at a standstill, enough to start up a
    // 20-degree slope; the same torque as before from walking pace on.
    car->lowSpeedPull = 3.0f;
    car->lowSpeedPullFade = 12.0f;
    car->brakeToWheel = 0.5f;
    car->steerAngle = 32.0f;
    car->highSpeedSteerAngle = 12.0f;
    car->maxspeed = 50.0f;
    car->frontLeftWheel = AddWheel(world, truck, "WheelColliderFL",
                                   Scaled({-kWheelTrack, 0, kFrontAxle}, s), radius, k, d);
    car->frontRightWheel = AddWheel(world, truck, "WheelColliderFR",
                                    Scaled({kWheelTrack, 0, kFrontAxle}, s), radius, k, d);
    car->rearLeftWheel = AddWheel(world, truck, "WheelColliderRL",
                                  Scaled({-kWheelTrack, 0, kRearAxles[0]}, s), radius, k, d);
    car->rearRightWheel = AddWheel(world, truck, "WheelColliderRR",
                                   Scaled({kWheelTrack, 0, kRearAxles[0]}, s), radius, k, d);
    car->extraRearWheels.emplace_back(AddWheel(world, truck, "WheelColliderRL2",
                                               Scaled({-kWheelTrack, 0, kRearAxles[1]}, s), radius,
                                               k, d));
    car->extraRearWheels.emplace_back(AddWheel(world, truck, "WheelColliderRR2",
                                               Scaled({kWheelTrack, 0, kRearAxles[1]}, s), radius,
                                               k, d));
    // Anti-roll bars on every axle: the loaded body leans less in turns and on side slopes.
    auto bar = [&](GameObject* on, WheelCollider* left, WheelCollider* right, float stiffness) {
        auto* b = on->AddComponent<AntiRollBar>();
        b->leftWheel = left;
        b->rightWheel = right;
        b->stiffness = stiffness;
    };
    bar(truck, car->frontLeftWheel, car->frontRightWheel, kTruckAntiRoll * s);
    bar(truck, car->rearLeftWheel, car->rearRightWheel, kTruckAntiRoll * s);
    bar(truck, car->extraRearWheels[0], car->extraRearWheels[1], kTruckAntiRoll * s);
    Transform* tt = truck->transform();
    car->frontLeftWheelModel = WheelModel(
        world, "WheelFL", tt, Scaled({-kWheelTrack, 0, kFrontAxle}, s), radius, false, m);
    car->frontRightWheelModel =
        WheelModel(world, "WheelFR", tt, Scaled({kWheelTrack, 0, kFrontAxle}, s), radius, true, m);
    car->rearLeftWheelModel = WheelModel(
        world, "WheelRL", tt, Scaled({-kWheelTrack, 0, kRearAxles[0]}, s), radius, false, m);
    car->rearRightWheelModel = WheelModel(
        world, "WheelRR", tt, Scaled({kWheelTrack, 0, kRearAxles[0]}, s), radius, true, m);
    car->extraRearWheelModels.emplace_back(WheelModel(
        world, "WheelRL2", tt, Scaled({-kWheelTrack, 0, kRearAxles[1]}, s), radius, false, m));
    car->extraRearWheelModels.emplace_back(WheelModel(
        world, "WheelRR2", tt, Scaled({kWheelTrack, 0, kRearAxles[1]}, s), radius, true, m));
    TruckVisual(world, tt, look, m);
    rig.cockpitView =
        models::Pivot(world, "CockpitView", tt,
                      Scaled({-0.45f, 2.3f, look.bonnet ? 1.6f : 2.9f}, s), {6.0f, 0.0f, 0.0f})
            ->transform();
    rig.wheelView =
        models::Pivot(world, "WheelView", tt, Scaled({1.75f, 1.0f, 3.4f}, s), {4.0f, -4.0f, 0.0f})
            ->transform();
    // The markers the vehicle package's camera manager knows its cockpit and wheel views by.
    rig.cockpitView->gameObject()->AddComponent<CockpitCamera>();
    rig.wheelView->gameObject()->AddComponent<WheelCamera>();

    if (!withTrailer) {
        // The solo truck: tail lights on the chassis' end, where the saved look puts the plate.
        models::Parts(world, tt, m.model, "TailLights", [&] {
            models::Box(world, "TailLightL", tt, Scaled({-0.95f, 0.72f, -3.92f}, s),
                        Scaled({0.3f, 0.14f, 0.05f}, s), m.amber);
            models::Box(world, "TailLightR", tt, Scaled({0.95f, 0.72f, -3.92f}, s),
                        Scaled({0.3f, 0.14f, 0.05f}, s), m.amber);
        });
        rig.truck = truck;
        rig.car = car;
        rig.truckBody = body;
        // The look's paint and plate go on the truck itself.
        rig.trailer = truck;
        AttachSavedLook(world, rig);
        rig.trailer = nullptr;
        return rig;
    }

    // ---- The trailer, standing behind with its hitch point on the truck's.
    GameObject* trailer = world.CreateGameObject(rootName + "Trailer", rig.root->transform());
    trailer->tag = "PlayerTruckTrailer";
    const Vector3 trailerAt =
        truckAt + facing * Vector3(0.0f, 0.0f, (kTruckHitchZ - kTrailerHitchZ) * s);
    trailer->transform()->SetPositionAndRotation(trailerAt, facing);
    auto* trailerBody = trailer->AddComponent<Rigidbody>();
    trailerBody->mass = 1500.0f * s;
    trailerBody->angularDrag = 0.2f;
    // Low, as a game wants it: the truck's own limit is a side slope of about 44°, and the
    // trailer must not go over first (with its centre at 0.6 it went over at 40°).
    trailerBody->SetCenterOfMass(Scaled({0.0f, 0.3f, -0.4f}, s));
    auto* bed = trailer->AddComponent<BoxCollider>();
    bed->size = Scaled({2.4f, 1.9f, 5.6f}, s);
    bed->center = Scaled({0.0f, 1.3f, 0.0f}, s);

    const float tk = 50000.0f * s, td = 4500.0f * s;
    std::vector<Ref<WheelCollider>> trailerWheels;
    std::vector<Ref<Transform>> trailerModels;
    Transform* rt = trailer->transform();
    for (int axle = 0; axle < 2; ++axle) {
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -kWheelTrack : kWheelTrack;
            const std::string suffix = std::string(side == 0 ? "L" : "R") + std::to_string(axle);
            const Vector3 at = Scaled({x, 0.0f, kTrailerAxles[axle]}, s);
            trailerWheels.emplace_back(
                AddWheel(world, trailer, "TrailerWheelCollider" + suffix, at, radius, tk, td));
            trailerModels.emplace_back(
                WheelModel(world, "TrailerWheel" + suffix, rt, at, radius, side == 1, m));
        }
    }
    bar(trailer, trailerWheels[0], trailerWheels[1], kTrailerAntiRoll * s);
    bar(trailer, trailerWheels[2], trailerWheels[3], kTrailerAntiRoll * s);
    TrailerVisual(world, rt, look, m);
    auto* follow = trailer->AddComponent<WheelModels>();
    follow->wheels = trailerWheels;
    follow->models = trailerModels;

    // ---- The hitch: a ball coupling on the truck's tow jaw, turning as far as the drawbar
    // clears the truck's rear corners, with the little pitch and roll a drawbar eye allows.
    auto* joint = trailer->AddComponent<HitchJoint>();
    joint->connectedBody = body;
    joint->anchor = Scaled({0.0f, kHitchY, kTrailerHitchZ}, s);
    joint->connectedAnchor = Scaled({0.0f, kHitchY, kTruckHitchZ}, s);
    joint->yawLimit = 75.0f;
    joint->pitchLimit = 45.0f;
    joint->rollLimit = 15.0f;
    // The trailer's brakes follow the truck's rear wheels; made after the car controller so it
    // sees this step's brakes. The joint couples the two, so its spring is not needed.
    auto* hitch = rig.root->AddComponent<TrailerHitch>();
    hitch->spring = 0.0f;
    hitch->damper = 0.0f;
    hitch->truck = body;
    hitch->trailer = trailerBody;
    hitch->truckAnchor = Scaled({0.0f, kHitchY, kTruckHitchZ}, s);
    hitch->trailerAnchor = Scaled({0.0f, kHitchY, kTrailerHitchZ}, s);
    hitch->trailerWheels = trailerWheels;
    hitch->brakeSource = car->rearLeftWheel;

    rig.truck = truck;
    rig.trailer = trailer;
    rig.car = car;
    rig.truckBody = body;
    rig.trailerBody = trailerBody;
    AttachSavedLook(world, rig);
    return rig;
}

}  // namespace

TruckRig BuildTruckRig(World& world, int truckIndex, const std::string& rootName, Vector3 position,
                       float yaw) {
    return BuildRig(world, truckIndex, rootName, position, yaw, true);
}

TruckRig BuildSoloTruckRig(World& world, int truckIndex, const std::string& rootName,
                           Vector3 position, float yaw) {
    return BuildRig(world, truckIndex, rootName, position, yaw, false);
}

Vector3 TruckHitchPoint(int truckIndex) {
    return Scaled({0.0f, kHitchY, kTruckHitchZ}, TruckLookOf(truckIndex).scale);
}

Vector3 TrailerHitchPoint(int truckIndex) {
    return Scaled({0.0f, kHitchY, kTrailerHitchZ}, TruckLookOf(truckIndex).scale);
}

GameObject* BuildTruckDisplayModel(World& world, int truckIndex, const std::string& name,
                                   Transform* parent) {
    const TruckLook& look = TruckLookOf(truckIndex);
    const Materials m = MaterialsFor(truckIndex, look);
    const float s = look.scale;
    const float radius = kWheelRadius * s;
    GameObject* root = world.CreateGameObject(name, parent);
    // The rig's ground sits at the model's origin; the truck's front half faces +z.
    GameObject* truck =
        models::Pivot(world, "Truck", root->transform(), {0.0f, radius + 0.05f * s, 2.2f * s});
    Transform* tt = truck->transform();
    TruckVisual(world, tt, look, m);
    const float truckAxles[3] = {kFrontAxle, kRearAxles[0], kRearAxles[1]};
    for (float z : truckAxles) {
        WheelModel(world, "WheelL", tt, Scaled({-kWheelTrack, 0, z}, s), radius, false, m);
        WheelModel(world, "WheelR", tt, Scaled({kWheelTrack, 0, z}, s), radius, true, m);
    }
    GameObject* trailer = models::Pivot(
        world, "Trailer", root->transform(),
        tt->localPosition() + Vector3(0.0f, 0.0f, (kTruckHitchZ - kTrailerHitchZ) * s));
    TrailerVisual(world, trailer->transform(), look, m);
    for (float z : kTrailerAxles) {
        WheelModel(world, "WheelL", trailer->transform(), Scaled({-kWheelTrack, 0, z}, s), radius,
                   false, m);
        WheelModel(world, "WheelR", trailer->transform(), Scaled({kWheelTrack, 0, z}, s), radius,
                   true, m);
    }
    return root;
}

}  // namespace kestrel::scenes
