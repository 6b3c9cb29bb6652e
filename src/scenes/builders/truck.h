#pragma once
/// The player's dump truck with its trailer, in the five models of the truck browser (truck
/// index 0–4): each differs in colour, cab (cab-over or long bonnet) and size.
///
/// A drivable rig is a root object (what a mission activates) holding two bodies side by side:
///   <root>Body     the truck: Rigidbody, CarController on six WheelColliders (a steered front
///                  axle, two driven rear axles), its collider tagged "PlayerTruck", a trigger
///                  child tagged "DropCollider" (what the fall zones detect), the cab, chassis
///                  and tipper models, cockpit and wheel view markers;
///   <root>Trailer  the trailer: Rigidbody on four WheelColliders, its collider tagged
///                  "PlayerTruckTrailer" (what the trailer goals detect), with its load, and
///                  the HitchJoint coupling it to the truck;
/// and a TrailerHitch on the root that brakes the trailer's wheels with the truck's (its
/// spring is off: the joint couples the two). Wheel models turn with their wheels.

#include <string>

#include "engine/engine.h"

namespace kestrel {
class CarController;
class Image;
class Text;
class Rigidbody;
}  // namespace kestrel

namespace kestrel::scenes {

inline constexpr int kTruckCount = 5;

/// What the garage and the menu show of a truck model.
struct TruckLook {
    const char* name;
    Color paint;
    Color tipper;
    /// Long-nose bonnet in front of the cab instead of a cab-over.
    bool bonnet;
    /// Overall size against the first model.
    float scale;
    /// Two exhaust stacks and a roof light bar.
    bool heavyTrim;
};

/// The look of truck index 0–4 (any other index gives the first).
const TruckLook& TruckLookOf(int truckIndex);
/// The model file of truck model `truckIndex`'s parts (data/models/truck_N.glb, without ".glb").
std::string TruckModelName(int truckIndex);

struct TruckRig {
    GameObject* root = nullptr;
    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
    CarController* car = nullptr;
    Rigidbody* truckBody = nullptr;
    Rigidbody* trailerBody = nullptr;
    Transform* cockpitView = nullptr;
    Transform* wheelView = nullptr;
    // The saved look (see garage.h): the number plate's mount on the trailer's tail, and the
    // plate drawn over it.
    Transform* plateMount = nullptr;
    Image* plate = nullptr;
    Text* plateText = nullptr;
};

/// A drivable rig of truck model `truckIndex`, named `rootName`, standing on level ground at
/// `position` (the truck's ground point under its front axle... see .cpp) and facing `yaw`
/// degrees. The rig is built active; scenes deactivate the models they do not use. It carries
/// the saved look of the selected truck (paint, plate, upgrades; AttachSavedLook in garage.h),
/// applied whenever the rig is enabled.
TruckRig BuildTruckRig(World& world, int truckIndex, const std::string& rootName, Vector3 position,
                       float yaw);

/// The same truck without a trailer (the solo truck of the hitch and the quarry missions):
/// `trailer` and `trailerBody` stay null; the saved look's paint and plate go on the truck.
TruckRig BuildSoloTruckRig(World& world, int truckIndex, const std::string& rootName,
                           Vector3 position, float yaw);

/// The coupling points of model `truckIndex`: on the truck's tow jaw (in the truck body's
/// frame) and at the trailer's drawbar eye (in the trailer's frame).
Vector3 TruckHitchPoint(int truckIndex);
Vector3 TrailerHitchPoint(int truckIndex);

/// The look of truck `truckIndex` with its trailer, no physics: the menu's showroom model.
GameObject* BuildTruckDisplayModel(World& world, int truckIndex, const std::string& name,
                                   Transform* parent);

}  // namespace kestrel::scenes
