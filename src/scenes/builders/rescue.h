#pragma once
/// Pieces the flood-rescue and hand-over missions share: the parked copy of a drivable machine
/// (what a station shows where the machine waits), the station's excavator and bulldozer with
/// their parked copies, the parked look of the player's truck, the stations' wiring, and a
/// marked bay of a goal yard.

#include <string>

#include "engine/engine.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/excavator.h"

class RescueLevel2ChangetoCatterpillar;
class RescueLevel2Destination;
class RescueLevel2DestinationConatinerPicker;

namespace kestrel {
class Rigidbody;
class TrackedController;
}  // namespace kestrel

namespace kestrel::scenes {

struct MissionScene;
struct TruckRig;

/// Makes a drivable machine a parked copy: no engine, a body moved only by code, no tag any
/// station or goal reads.
void MakeParkedCopy(Rigidbody* body, TrackedController* tracks);

/// The drivable excavator a station hands over to, built from `spec`: inactive, the mission's
/// vehicle camera following it.
ExcavatorRig BuildStationExcavator(World& world, const MissionScene& m, const ExcavatorSpec& spec);

/// The parked copy ("ExcavatorTemp") of a station's excavator, built from `spec` otherwise.
ExcavatorRig BuildParkedExcavator(World& world, ExcavatorSpec spec);

/// The drivable bulldozer ("Bulldozer") a station hands over to: inactive at `ground` facing `yaw`
/// degrees, one of the player's vehicles, its cockpit and wheel views the truck camera's last.
BulldozerRig BuildStationBulldozer(World& world, MissionScene& m, Vector3 ground, float yaw);

/// The parked copy ("BulldozerTemp") of a station's bulldozer, its blade's lift and tilt off.
BulldozerRig BuildParkedBulldozer(World& world, Vector3 ground, float yaw);

/// The parked look of truck model `truckIndex` for a station's `TruckTemp` (inactive, named
/// "TruckTemp"; its trailer hidden, as the real trailer stays where it stands); null for a
/// model outside the five, of which the mission activates none.
GameObject* BuildParkedTruckLook(World& world, int truckIndex);

/// A stand under the front of `rig`'s trailer for while its truck is parked as a static copy
/// (the truck body hidden, the trailer left where it stands): a solid block just under the bed's
/// front end, for the truck body parked at `parkedBody` facing `parkedYaw` degrees. Built under
/// `parent` (the scene shows it with the parked copy and hides it when the truck drives again).
GameObject* BuildTrailerStand(World& world, const TruckRig& rig, Vector3 parkedBody,
                              float parkedYaw, Transform* parent);

/// Over terrain (a heightfield rather than the city's flat road slabs), the traffic's sensor
/// marks round a truck rig ("PlayerSensor", "TrailerSensor") reaching under the road make the
/// physics test them against the ground's triangles every step: raises their lower side to
/// `bottom` over the body's origin, still below the cars' sensor rays.
void KeepTrafficMarksOffTheGround(const TruckRig& rig, float bottom);

/// What a truck-to-excavator station switches between, by the station's own field names.
struct ExcavatorStationFields {
    GameObject* ExcavatorChangeBtn = nullptr;
    GameObject* TruckControl = nullptr;
    GameObject* TruckTemp = nullptr;
    GameObject* ExacuvatorControl = nullptr;
    GameObject* ExacuvatorTemp = nullptr;
    GameObject* ExcuvatorDestinationCollider = nullptr;
    GameObject* DisplayMsg = nullptr;
};

/// Fills a truck-to-excavator station's fields: the mission's vehicle camera and `fields`.
void WireExcavatorStation(RescueLevel2Destination& station, const MissionScene& m,
                          const ExcavatorStationFields& fields);

/// What a truck-to-container-excavator station switches between, by the station's own field
/// names.
struct ContainerPickerStationFields {
    GameObject* ExcavatorChangeBtn = nullptr;
    GameObject* TruckControl = nullptr;
    GameObject* TruckTemp = nullptr;
    GameObject* TruckTempPos = nullptr;
    GameObject* ExacuvatorControl = nullptr;
    GameObject* ExacuvatorTemp = nullptr;
    GameObject* ExcuvatorConatinerPickDestination = nullptr;
    GameObject* MsgDisplay = nullptr;
    GameObject* excavator = nullptr;
};

/// Fills a truck-to-container-excavator station's fields: the mission's vehicle camera and
/// `fields`.
void WireContainerPickerStation(RescueLevel2DestinationConatinerPicker& station,
                                const MissionScene& m, const ContainerPickerStationFields& fields);

/// What an excavator-to-bulldozer station switches between, by the station's own field names.
struct BulldozerStationFields {
    GameObject* CatterpillarChangeBtn = nullptr;
    GameObject* ExacuvatorControl = nullptr;
    GameObject* ExacuvatorTemp = nullptr;
    GameObject* CatterpillarControl = nullptr;
    GameObject* CatterpillarTemp = nullptr;
    GameObject* DestinationPoint = nullptr;
    GameObject* DisplayMsg = nullptr;
};

/// Fills an excavator-to-bulldozer station's fields: the mission's vehicle camera and `fields`.
void WireBulldozerStation(RescueLevel2ChangetoCatterpillar& station, const MissionScene& m,
                          const BulldozerStationFields& fields);

/// One bay of a goal yard: a trigger of `size` (x, z; 3 m high) at the ground point `centre`
/// under `yard`, with a see-through mark of `color` on the ground.
GameObject* BuildYardBay(World& world, GameObject* yard, const std::string& name, Vector3 centre,
                         Vector3 size, Color color);

/// A yard bay as BuildYardBay's, but at the world point `centre` and with a post at each corner.
GameObject* BuildPostedYardBay(World& world, GameObject* yard, const std::string& name,
                               Vector3 centre, Vector3 size, Color color);

}  // namespace kestrel::scenes
