/*
 * Holds the current rewind history when a collider carrying a VehicleDrop enters this object's
 * trigger, unless a rewind is playing or no TimeRewind is current.
 */
#include "scenes/builders/fall_history_stop.h"

#include "engine/physics/collider.h"
#include "game/levels/VehicleDrop.h"
#include "services/rewind/time_rewind.h"

namespace kestrel::scenes {

void FallHistoryStop::OnTriggerEnter(Collider* other) {
    if (!other || !other->GetComponent<VehicleDrop>() || TimeRewind::IsRewinding())
        return;
    if (TimeRewind* rewind = TimeRewind::Current())
        rewind->HoldHistory();
}

void FallHistoryStop::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
}

}  // namespace kestrel::scenes
