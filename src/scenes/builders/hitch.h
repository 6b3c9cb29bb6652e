#pragma once
/// The trailer hitch of the hitch-and-haul mission: the player starts in a solo truck (one per
/// truck model, the one MyGameManager activates), backs it under a parked trailer and, in the
/// hitch volume with the right heading, `TraileChainScript` swaps it for the mission's rig of
/// the same model with its trailer on the hitch joint.
///
/// For a swap without a jump, each trailer rig is re-centred on its truck body (the root sits
/// where the truck body does, so putting the root at the solo truck's pose puts the truck body
/// exactly there), and `TrailerArrival` on the root swings the rig's trailer about the hitch
/// to the parked trailer's heading and hands the solo truck's speed to both bodies.

#include <array>

#include "engine/engine.h"
#include "scenes/builders/mission.h"

class TraileChainScript;

namespace kestrel::scenes {

struct HitchParts {
    /// Per truck model: the solo trucks (the mission's rigs carry the trailers).
    std::array<TruckRig, kTruckCount> solo;
    /// The parked trailer's look, hidden at the hitch.
    GameObject* parkedTrailer = nullptr;
    /// The hitch volume and its script, wired to the selected model ("Truck", 0 if out of range).
    GameObject* volume = nullptr;
    TraileChainScript* script = nullptr;
    /// The selected model.
    int truck = 0;
};

/// Builds a solo truck of each model at the mission's truck start and hands them to
/// MyGameManager (which activates the selected one) and the camera, in place of the mission's
/// trailer rigs (which stay inactive).
std::array<TruckRig, kTruckCount> UseSoloTrucks(World& world, MissionScene& m,
                                                const MissionSpec& spec);

/// The selected truck model ("Truck"; 0 when out of range).
int SelectedTruck();

/// Builds the solo trucks at the mission's truck start (and hands them to MyGameManager and the
/// camera in place of the trailer rigs), the parked trailer of the selected model standing with
/// its drawbar eye at `eye` (ground point below it) facing `trailerYaw`, and the hitch volume
/// just in front of the eye. The volume's goal (`LevelClearCollider`) is left to the scene.
HitchParts BuildHitch(World& world, MissionScene& m, const MissionSpec& spec, Vector3 eye,
                      float trailerYaw);

/// On a trailer rig's root: when the root is shown and then put at a pose (the hitch), swings
/// the trailer about the truck's coupling to `trailerYaw` (within the joint's limits) and gives
/// truck and trailer the velocity of `from`. Acts once per showing.
class TrailerArrival : public Behaviour {
    KESTREL_COMPONENT(TrailerArrival)
public:
    TrailerArrival() = default;
    TrailerArrival(const TrailerArrival&) = default;

    Ref<Rigidbody> from;
    Ref<Rigidbody> truck, trailer;
    /// The coupling points in the truck's and in the trailer's frame.
    Vector3 truckAnchor, trailerAnchor;
    float trailerYaw = 0.0f;
    /// Largest turn of the trailer against the truck it is set to.
    float maxAngle = 30.0f;

    void OnEnable() override;
    void OnTransformChanged() override;
    void Reflect(Reflector& r) override;

private:
    bool armed = false;
};

}  // namespace kestrel::scenes
