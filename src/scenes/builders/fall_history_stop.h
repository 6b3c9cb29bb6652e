#pragma once
/// Ends the rewind history where the truck falls: on the truck's "DropCollider" trigger, it
/// holds the time-rewind facility's history when the trigger enters a fall zone (a volume with
/// a VehicleDrop), as the zone itself counts the fall (not while a rewind plays). The rewind
/// the game then offers, taken at once or after the revive offer, brings the truck back to the
/// drive before the fall.

#include "engine/engine.h"

namespace kestrel::scenes {

class FallHistoryStop : public Behaviour {
    KESTREL_COMPONENT(FallHistoryStop)
public:
    FallHistoryStop() = default;
    FallHistoryStop(const FallHistoryStop&) = default;

    void OnTriggerEnter(Collider* other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
