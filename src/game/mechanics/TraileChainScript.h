#pragma once
/// The hitch volume at the parked trailer. While the player's solo truck (tagged "PlayerTruck")
/// stands in it with its heading inside ±20° of `VehicleFixedValue`, it hitches at once: the
/// truck-with-trailer vehicle takes the solo truck's place, the parked trailer
/// goes, the goal shows and the volume removes itself half a second later.
///
/// The heading window is plain numbers without a wrap at 360 (heading 0–360 from the engine),
/// so the trailer is parked facing well away from north (90° in scene 5). The hitch happens once:
/// the rig that replaces the truck also carries "PlayerTruck" and stands in the volume until it
/// is removed, and hitching again would pull it back to where the solo truck was hidden.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

class TraileChainScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(TraileChainScript)
public:
    TraileChainScript() = default;
    TraileChainScript(const TraileChainScript&) = default;

    /// The player's truck without trailer (its moving body).
    kestrel::Ref<kestrel::GameObject> ChainVehicle;
    /// The truck-with-trailer vehicle that replaces it (its truck body).
    kestrel::Ref<kestrel::GameObject> TrailerVehicle;
    /// The parked trailer, hidden at the hitch.
    kestrel::Ref<kestrel::GameObject> TempTrailerVehicle;
    /// The heading (degrees) the truck must have.
    float VehicleFixedValue = 0.0f;
    /// A hitch button (optional: the volume hitches by itself), hidden by this class.
    kestrel::Ref<kestrel::GameObject> ChainTrailerBtn;
    kestrel::Ref<kestrel::GameObject> LevelClearCollider;
    /// The vehicle camera object, detached from its parent at the hitch.
    kestrel::Ref<kestrel::GameObject> CarMainCamera;
    kestrel::Ref<kestrel::ChaseCamera> cARcAMsCRIPT;

    void Start() override;
    void Update() override;
    void OnTriggerStay(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void ChainTrailerBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The truck's heading −20 and +20.
    float val1 = 0.0f;
    float val2 = 0.0f;
    /// The hitch has been made.
    bool chained = false;
};
