/*
 * Sets up a mission where the player backs a lone truck under a parked trailer and drives on with
 * a complete rig. `BuildHitch` is the entry: it calls `UseSoloTrucks` first, since each rig's
 * `TrailerArrival` takes its speed from the solo truck of the same index, then places the parked
 * trailer and a trigger volume whose script is given the solo truck, the rig and the parked look.
 * Later, showing a rig's root arms its `TrailerArrival`, and the next change of the root's
 * transform lines up the trailer and passes on the speed.
 */
#include "scenes/builders/hitch.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "game/mechanics/TraileChainScript.h"
#include "game/mission/MyGameManager.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

/// Puts the rig's root where its truck body is, keeping every child where it stands.
void RecentreOnTruck(const TruckRig& rig) {
    Transform* root = rig.root->transform();
    // World poses are noted before the root moves, because the move would carry the children
    // along. With no rotation, a root going from z 0 to z 5 gives a child that stood at z 3 its
    // world place back, now at local z -2.
    std::vector<std::pair<Transform*, std::pair<Vector3, Quaternion>>> poses;
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* child = root->GetChild(i);
        poses.push_back({child, {child->position(), child->rotation()}});
    }
    const Transform* body = rig.truck->transform();
    root->SetPositionAndRotation(body->position(), body->rotation());
    for (auto& [child, pose] : poses)
        child->SetPositionAndRotation(pose.first, pose.second);
}

}  // namespace

std::array<TruckRig, kTruckCount> UseSoloTrucks(World& world, MissionScene& m,
                                                const MissionSpec& spec) {
    std::array<TruckRig, kTruckCount> solos;
    // Emptied so that the loop puts the solo truck of model t at index t, in place of the trailer
    // rigs.
    m.my->truck.clear();
    for (int t = 0; t < kTruckCount; ++t) {
        TruckRig solo = BuildSoloTruckRig(world, t, "SoloTruck" + std::to_string(t),
                                          spec.truckStart, spec.truckYaw);
        const VehicleViews views = TruckViews(t);
        solo.cockpitView->SetLocalPosition(views.seat);
        solo.cockpitView->SetLocalRotation(Quaternion::Euler(views.seatEuler));
        auto* engine = solo.truck->AddComponent<AudioSource>();
        engine->clip = AudioClip::Named("engine");
        engine->loop = true;
        engine->volume = 0.55f;
        engine->spatialBlend = 0.0f;
        solo.truck->AddComponent<EngineSound>()->car = solo.car;
        solo.root->SetActive(false);
        m.my->truck.emplace_back(solo.root);
        // After the trailer rigs in the camera's list, so a rig that appears takes the camera
        // from the solo truck whose root stays active.
        if (m.truckCamera) {
            // Each truck adds one entry to all four lists, so an index keeps naming the same truck
            // in each.
            m.truckCamera->trucks.emplace_back(solo.root);
            m.truckCamera->bodies.emplace_back(solo.truck->transform());
            m.truckCamera->cockpitViews.emplace_back(solo.cockpitView);
            m.truckCamera->wheelViews.emplace_back(solo.wheelView);
        } else {
            AddPlayerVehicle(m, solo.root, solo.truck->transform());
        }
        solos[static_cast<std::size_t>(t)] = solo;
    }
    return solos;
}

// The result can index the per-model arrays without a further check: a stored -1 or `kTruckCount`
// comes back as 0.
int SelectedTruck() {
    const int stored = PlayerPrefs::GetInt("Truck");
    return stored >= 0 && stored < kTruckCount ? stored : 0;
}

HitchParts BuildHitch(World& world, MissionScene& m, const MissionSpec& spec, Vector3 eye,
                      float trailerYaw) {
    HitchParts h;
    h.truck = SelectedTruck();
    h.solo = UseSoloTrucks(world, m, spec);
    for (int t = 0; t < kTruckCount; ++t) {
        // All models' rigs are prepared, not just the selected one.
        TruckRig& rig = m.trucks[static_cast<std::size_t>(t)];
        RecentreOnTruck(rig);
        auto* arrival = rig.root->AddComponent<TrailerArrival>();
        arrival->truck = rig.truckBody;
        arrival->trailer = rig.trailerBody;
        arrival->truckAnchor = TruckHitchPoint(t);
        arrival->trailerAnchor = TrailerHitchPoint(t);
        arrival->trailerYaw = trailerYaw;
        arrival->from = h.solo[static_cast<std::size_t>(t)].truckBody;
    }

    // The parked trailer: the showroom model's trailer, its drawbar eye at `eye`.
    const Quaternion facing = Quaternion::Euler(0.0f, trailerYaw, 0.0f);
    GameObject* look = BuildTruckDisplayModel(world, h.truck, "ParkedTrailer", nullptr);
    Transform* lookTrailer = look->transform()->Find("Trailer");
    if (Transform* lookTruck = look->transform()->Find("Truck"))
        lookTruck->gameObject()->SetActive(false);
    const Vector3 eyeInLook = (lookTrailer ? lookTrailer->localPosition() : Vector3::zero()) +
                              Vector3(0.0f, 0.0f, TrailerHitchPoint(h.truck).z);
    // Solves for the model's origin so that its eye lands on `eye`: at yaw 0, an eye 4 m ahead of
    // the origin puts the model 4 m behind `eye`. The height is left out, so the model's origin
    // stays at ground level.
    look->transform()->SetPositionAndRotation(eye - facing * Vector3(eyeInLook.x, 0, eyeInLook.z),
                                              facing);
    // Its landing legs under the drawbar.
    models::Box(world, "LandingLegs", lookTrailer ? lookTrailer : look->transform(),
                {0.0f, 0.25f, 2.6f}, {1.8f, 0.5f, 0.15f},
                models::SharedMaterial("trailer_legs", {0.25f, 0.25f, 0.27f, 1.0f}));
    h.parkedTrailer = look;

    // The hitch volume behind the eye: the truck's hull ends 0.2 m in front of its coupling, so
    // the hull's tail enters the volume as the coupling reaches the eye.
    const TruckRig& rig = m.trucks[static_cast<std::size_t>(h.truck)];
    // The box is 2.4 m deep and centred 1.2 m behind `hullEnd`, so its front face lies exactly at
    // `hullEnd`. At scale 1 it reaches from 2.2 m behind the eye to 0.2 m in front of it.
    const float hullEnd = 0.2f * TruckLookOf(h.truck).scale;
    h.volume = terrain::TriggerVolume(world, "HitchVolume",
                                      eye + facing * Vector3(0.0f, 1.5f, hullEnd - 1.2f),
                                      {2.6f, 3.0f, 2.4f});
    h.volume->transform()->SetRotation(facing);
    h.script = h.volume->AddComponent<TraileChainScript>();
    h.script->ChainVehicle = h.solo[static_cast<std::size_t>(h.truck)].truck;
    h.script->TrailerVehicle = rig.root;
    h.script->TempTrailerVehicle = look;
    h.script->VehicleFixedValue = trailerYaw;
    if (m.camera)
        h.script->CarMainCamera = m.camera->gameObject();
    h.script->cARcAMsCRIPT = m.chase;
    return h;
}

void TrailerArrival::OnEnable() {
    armed = true;
}

void TrailerArrival::OnTransformChanged() {
    if (!armed || !isActiveAndEnabled() || !truck || !trailer)
        return;
    // Cleared so that later moves, such as ordinary driving, don't snap the trailer again before
    // the next `OnEnable`. With a body unset, the return above leaves it armed.
    armed = false;
    Transform* t = truck->transform();
    Transform* tr = trailer->transform();
    // The trailer's heading, as parked, within `maxAngle` of the truck's.
    const float truckYaw = t->eulerAngles().y;
    // `DeltaAngle` goes the short way round: a truck at 350° and a trailer at 10° give a turn of
    // 20°, while a trailer at 30° gives 40°, cut to 30° by the default `maxAngle`.
    const float turn = Mathf::Clamp(Mathf::DeltaAngle(truckYaw, trailerYaw), -maxAngle, maxAngle);
    const Quaternion heading = t->rotation() * Quaternion::Euler(0.0f, turn, 0.0f);
    const Vector3 coupling = t->TransformPoint(truckAnchor);
    // Subtracting the turned anchor puts the trailer's coupling point on the truck's. The heading
    // builds on the truck's full rotation, so its pitch and roll carry over too.
    tr->SetPositionAndRotation(coupling - heading * trailerAnchor, heading);
    // Without `from`, both bodies keep the velocities they have.
    if (from) {
        truck->SetVelocity(from->velocity());
        truck->SetAngularVelocity(from->angularVelocity());
        trailer->SetVelocity(from->velocity());
    }
}

void TrailerArrival::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(from);
    KESTREL_FIELD(truck);
    KESTREL_FIELD(trailer);
    KESTREL_FIELD(truckAnchor);
    KESTREL_FIELD(trailerAnchor);
    KESTREL_FIELD(trailerYaw);
    KESTREL_FIELD(maxAngle);
    KESTREL_FIELD(armed);
}

}  // namespace kestrel::scenes
