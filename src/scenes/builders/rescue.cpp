/*
 * Prepares the vehicles, yard markings and station components for missions in which the player
 * changes from one machine to another. The machine to be driven later is built inactive, while a
 * parked copy or a display model stands in for a machine nobody is driving. Yard bays are trigger
 * volumes with a coloured mark on the ground. The wiring functions copy the finished objects into
 * a station's fields, so they have to run after the vehicles and the mission's camera exist.
 */
#include "scenes/builders/rescue.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "vehicle/chase_camera.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

// A kinematic body is not moved by forces or gravity, so the copy stays where it was put. Clearing
// the tags on its collider objects, inactive ones included, keeps tag checks from taking the copy
// for the player's machine.
void MakeParkedCopy(Rigidbody* body, TrackedController* tracks) {
    body->SetKinematic(true);
    tracks->SetEnabled(false);
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) {
        c->gameObject()->tag = "Untagged";
    }
}

ExcavatorRig BuildStationExcavator(World& world, const MissionScene& m, const ExcavatorSpec& spec) {
    ExcavatorRig excavator = BuildExcavatorRig(world, spec);
    // Only the drive object is switched off; it has to be activated before the player can use the
    // excavator.
    excavator.drive->SetActive(false);
    FollowExcavator(m.camera->gameObject(), excavator);
    return excavator;
}

ExcavatorRig BuildParkedExcavator(World& world, ExcavatorSpec spec) {
    // The spec is taken by value, so the caller's copy keeps its own name; whatever name it had is
    // replaced here.
    spec.name = "ExcavatorTemp";
    ExcavatorRig excavator = BuildExcavatorRig(world, spec);
    ParkExcavator(excavator);
    return excavator;
}

BulldozerRig BuildStationBulldozer(World& world, MissionScene& m, Vector3 ground, float yaw) {
    BulldozerRig dozer = BuildBulldozerRig(world, "Bulldozer", ground, yaw);
    dozer.body->SetActive(false);
    AddPlayerVehicle(m, dozer.body, dozer.body->transform());
    // back() means the entries for the vehicle just added, so this must directly follow
    // AddPlayerVehicle; adding another vehicle in between would give that one the bulldozer's
    // views.
    if (m.truckCamera) {
        m.truckCamera->cockpitViews.back() = dozer.cockpitView;
        m.truckCamera->wheelViews.back() = dozer.wheelView;
    }
    return dozer;
}

BulldozerRig BuildParkedBulldozer(World& world, Vector3 ground, float yaw) {
    BulldozerRig dozer = BuildBulldozerRig(world, "BulldozerTemp", ground, yaw);
    MakeParkedCopy(dozer.rigidbody, dozer.controller);
    // MakeParkedCopy knows only the body and the tracks, so the blade's two controls are stopped
    // separately.
    dozer.lift->SetEnabled(false);
    dozer.tilt->SetEnabled(false);
    return dozer;
}

GameObject* BuildParkedTruckLook(World& world, int truckIndex) {
    // An index outside 0 to kTruckCount - 1 gives null, which callers have to allow for.
    if (truckIndex < 0 || truckIndex >= kTruckCount)
        return nullptr;
    GameObject* look = BuildTruckDisplayModel(world, truckIndex, "TruckTemp", nullptr);
    // The trailer is switched off on its own as well as with the whole model, so it stays hidden
    // when the look is activated later.
    if (Transform* trailer = look->transform()->Find("Trailer"))
        trailer->gameObject()->SetActive(false);
    look->SetActive(false);
    return look;
}

GameObject* BuildTrailerStand(World& world, const TruckRig& rig, Vector3 parkedBody,
                              float parkedYaw, Transform* parent) {
    // The trailer's pose against the truck's as the rig was built (hitched, straight).
    Transform* body = rig.truckBody->transform();
    Transform* trailer = rig.trailer->transform();
    const Vector3 offset = body->InverseTransformPoint(trailer->position());
    const auto* bed = rig.trailer->GetComponent<BoxCollider>();
    // Without a box collider on the trailer, a standard bed is assumed; its underside then lies at
    // 1.3 - 0.95 = 0.35 above the trailer's origin.
    const Vector3 size = bed ? bed->size : Vector3(2.4f, 1.9f, 5.6f);
    const Vector3 centre = bed ? bed->center : Vector3(0.0f, 1.3f, 0.0f);
    const float underside = centre.y - size.y * 0.5f;
    // Under the bed's front, a little inside it, its top a little below the bed.
    const Vector3 local = offset + Vector3(0.0f, 0.0f, centre.z + size.z * 0.5f - 0.6f);
    // The hitched offset is turned by the parked yaw, so the stand fits a truck parked in any
    // direction. Height is left out here and set below.
    const Quaternion facing = Quaternion::Euler(0.0f, parkedYaw, 0.0f);
    Vector3 at = parkedBody + facing * Vector3(local.x, 0.0f, local.z);
    // The 0.03 gap keeps the solid stand from touching the bed. With the trailer's origin 0.2
    // above the truck body's and the assumed bed, the top comes to 0.52 and the box is centred at
    // 0.26.
    const float top = offset.y + underside - 0.03f;
    at.y = parkedBody.y + top * 0.5f;
    GameObject* stand =
        terrain::SolidBox(world, "TrailerStand", at, {size.x * 0.7f, std::max(0.1f, top), 0.6f},
                          Color(0.35f, 0.36f, 0.38f, 1.0f), parkedYaw);
    stand->transform()->SetParent(parent);
    return stand;
}

void KeepTrafficMarksOffTheGround(const TruckRig& rig, float bottom) {
    for (GameObject* part : {rig.truck, rig.trailer}) {
        if (part == nullptr)
            continue;
        // Inactive objects are searched too. Only triggers with one of the two sensor names are
        // changed, so the solid colliders keep their shape.
        for (BoxCollider* box : part->GetComponentsInChildren<BoxCollider>(true)) {
            const std::string& name = box->gameObject()->name;
            if (!box->isTrigger || (name != "PlayerSensor" && name != "TrailerSensor"))
                continue;
            const float top = box->center.y + box->size.y * 0.5f;
            // A sensor lying wholly at or below the limit is left as it is, since its new height
            // would be zero or negative.
            if (top <= bottom)
                continue;
            // The top edge stays and the lower edge lands on bottom, measured in the box's own
            // frame. A box centred at 1 and 3 tall has its top at 2.5; with bottom at 0.4 it
            // becomes 2.1 tall, centred at 1.45.
            box->size.y = top - bottom;
            box->center.y = (top + bottom) * 0.5f;
        }
    }
}

GameObject* BuildYardBay(World& world, GameObject* yard, const std::string& name, Vector3 centre,
                         Vector3 size, Color color) {
    // Raised by 1.5 and 3 tall, the volume reaches from the ground point up to 3.
    GameObject* bay = terrain::TriggerVolume(world, name, centre + Vector3(0, 1.5f, 0),
                                             {size.x, 3.0f, size.z}, yard->transform());
    // The material is named after the bay, so bays sharing a name also share the colour given
    // last.
    Material* mark = models::SharedMaterial(name + "_mark", color, ShaderKind::Transparent);
    // The mark's underside lies 0.025 above the ground point, which keeps it from flickering
    // against the ground.
    models::Box(world, name + "Mark", bay->transform(), {0, -1.45f, 0}, {size.x, 0.05f, size.z},
                mark);
    return bay;
}

GameObject* BuildPostedYardBay(World& world, GameObject* yard, const std::string& name,
                               Vector3 centre, Vector3 size, Color color) {
    GameObject* bay = BuildYardBay(world, yard, name, centre, size, color);
    // Sets the bay's position once more, in world space, so that it does not depend on the yard's
    // own pose; this comes before the posts are added under the bay.
    bay->transform()->SetPosition(centre + Vector3(0, 1.5f, 0));
    terrain::CornerPosts(world, bay->transform(), size);
    return bay;
}

// Only pointers are copied: the station owns none of these objects, and a field left null stays
// null. The mission's camera is used without a check, so it must be set.
void WireExcavatorStation(RescueLevel2Destination& station, const MissionScene& m,
                          const ExcavatorStationFields& fields) {
    station.CarMainCamera = m.camera->gameObject();
    station.cARcAMsCRIPT = m.chase;
    station.ExcavatorChangeBtn = fields.ExcavatorChangeBtn;
    station.TruckControl = fields.TruckControl;
    station.TruckTemp = fields.TruckTemp;
    station.ExacuvatorControl = fields.ExacuvatorControl;
    station.ExacuvatorTemp = fields.ExacuvatorTemp;
    station.ExcuvatorDestinationCollider = fields.ExcuvatorDestinationCollider;
    station.DisplayMsg = fields.DisplayMsg;
}

void WireContainerPickerStation(RescueLevel2DestinationConatinerPicker& station,
                                const MissionScene& m, const ContainerPickerStationFields& fields) {
    station.CarMainCamera = m.camera->gameObject();
    station.cARcAMsCRIPT = m.chase;
    station.ExcavatorChangeBtn = fields.ExcavatorChangeBtn;
    station.TruckControl = fields.TruckControl;
    station.TruckTemp = fields.TruckTemp;
    station.TruckTempPos = fields.TruckTempPos;
    station.ExacuvatorControl = fields.ExacuvatorControl;
    station.ExacuvatorTemp = fields.ExacuvatorTemp;
    station.ExcuvatorConatinerPickDestination = fields.ExcuvatorConatinerPickDestination;
    station.MsgDisplay = fields.MsgDisplay;
    // This station also gets the excavator itself, besides the control and parked objects handed
    // over above.
    station.excavator = fields.excavator;
}

// Here the change is from excavator to bulldozer, so the fields pair those two machines and there
// are none for the truck.
void WireBulldozerStation(RescueLevel2ChangetoCatterpillar& station, const MissionScene& m,
                          const BulldozerStationFields& fields) {
    station.CarMainCamera = m.camera->gameObject();
    station.cARcAMsCRIPT = m.chase;
    station.CatterpillarChangeBtn = fields.CatterpillarChangeBtn;
    station.ExacuvatorControl = fields.ExacuvatorControl;
    station.ExacuvatorTemp = fields.ExacuvatorTemp;
    station.CatterpillarControl = fields.CatterpillarControl;
    station.CatterpillarTemp = fields.CatterpillarTemp;
    station.DestinationPoint = fields.DestinationPoint;
    station.DisplayMsg = fields.DisplayMsg;
}

}  // namespace kestrel::scenes
